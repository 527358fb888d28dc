#pragma once
// Events of the resource update, fired by the resource loader on the main thread, one set per
// file being downloaded.

#include <cstdint>
#include <string>

#include "engine/framework/FrameworkEvents.h"

namespace vengine {

struct ResourceUpdateStartEventArgs : FrameworkEventArgs<ResourceUpdateStartEventArgs> {
  std::string Name;
  std::string DownloadPath;
  std::string DownloadUri;
  std::uint64_t CurrentLength = 0;  // bytes already on disk from an earlier attempt
  std::uint64_t CompressedLength = 0;
  int RetryCount = 0;
  void Clear() override { Name.clear(); DownloadPath.clear(); DownloadUri.clear(); CurrentLength = CompressedLength = 0; RetryCount = 0; UserData.reset(); }
};
struct ResourceUpdateChangedEventArgs : FrameworkEventArgs<ResourceUpdateChangedEventArgs> {
  std::string Name;
  std::string DownloadPath;
  std::string DownloadUri;
  std::uint64_t CurrentLength = 0;
  std::uint64_t CompressedLength = 0;
  void Clear() override { Name.clear(); DownloadPath.clear(); DownloadUri.clear(); CurrentLength = CompressedLength = 0; UserData.reset(); }
};
struct ResourceUpdateSuccessEventArgs : FrameworkEventArgs<ResourceUpdateSuccessEventArgs> {
  std::string Name;
  std::string DownloadPath;
  std::string DownloadUri;
  std::uint64_t Length = 0;
  std::uint64_t CompressedLength = 0;
  void Clear() override { Name.clear(); DownloadPath.clear(); DownloadUri.clear(); Length = CompressedLength = 0; UserData.reset(); }
};
struct ResourceUpdateFailureEventArgs : FrameworkEventArgs<ResourceUpdateFailureEventArgs> {
  std::string Name;
  std::string DownloadUri;
  int RetryCount = 0;       // attempts that have failed so far
  int TotalRetryCount = 0;  // attempts allowed
  std::string ErrorMessage;
  void Clear() override { Name.clear(); DownloadUri.clear(); RetryCount = TotalRetryCount = 0; ErrorMessage.clear(); UserData.reset(); }
};

}  // namespace vengine
