#pragma once
// Downloads files on a worker thread. A file is written next to its target as "<name>.download"
// and renamed into place only when complete, so a killed download never leaves a half file
// under the real name. Completion callbacks run on the main thread.

#include <any>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/framework/WebRequestComponent.h"

namespace vengine {

struct DownloadResult {
  int serialId = 0;
  std::filesystem::path downloadPath;
  std::string uri;
  bool success = false;
  std::uint64_t length = 0;
  std::string errorMessage;
  std::any userData;
};

class DownloadComponent : public FrameworkComponent {
 public:
  using Callback = std::function<void(const DownloadResult&)>;

  static constexpr std::size_t DefaultMaxBytes = 16u << 20;

  /// Starts a download of `uri` into `downloadPath`; a file larger than `maxBytes` fails it.
  /// Returns the serial id, or 0 when no web request service is present.
  int AddDownload(std::filesystem::path downloadPath, std::string uri, Callback onDone, std::any userData = {},
                  std::size_t maxBytes = DefaultMaxBytes);
  int PendingCount() const { return _pending; }

 private:
  int _serial = 0;
  int _pending = 0;
};

}  // namespace vengine
