#pragma once
// The build record shipped with the game and the version record the version check returns.
// Both are JSON objects whose member names are the field names; a missing member keeps its
// default, a member of the wrong type fails the parse with a message naming it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora {

struct BuildInfo {
  std::string GameVersion;
  int InternalGameVersion = 0;
  /// The version-check address as a format; {0} is the platform name.
  std::string CheckVersionUrl;
  std::string WindowsAppUrl;
  std::string MacOSAppUrl;
  std::string IOSAppUrl;
  std::string AndroidAppUrl;

  static std::optional<BuildInfo> Parse(std::string_view json, std::string& error);
};

struct VersionInfo {
  bool ForceUpdateGame = false;
  std::string LatestGameVersion;
  int InternalGameVersion = 0;
  int InternalResourceVersion = 0;
  std::string UpdatePrefixUri;
  int VersionListLength = 0;
  int VersionListHashCode = 0;
  int VersionListCompressedLength = 0;
  int VersionListCompressedHashCode = 0;

  /// Largest reply of the version-check endpoint the game reads (a record is a few hundred bytes).
  static constexpr std::size_t MaxReplyBytes = 64 * 1024;

  static std::optional<VersionInfo> Parse(std::string_view json, std::string& error);
};

}  // namespace Velmora
