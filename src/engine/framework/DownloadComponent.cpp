/*
 * Fetches a URI through the web request component and turns the response body into a file, written
 * under a temporary name and then renamed, before reporting a DownloadResult to the caller.
 */
#include "engine/framework/DownloadComponent.h"

#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace vengine {

int DownloadComponent::AddDownload(std::filesystem::path downloadPath, std::string uri, Callback onDone,
                                   std::any userData, std::size_t maxBytes) {
  auto* web = FrameworkComponent::Get<WebRequestComponent>();
  if (!web) {
    Log::Error("Download requested but no web request service is present");
    // The counter is raised before use, so ids start at 1 and 0 is left to mean that nothing was
    // started. The callback is not called in this case.
    return 0;
  }
  const int serial = ++_serial;
  ++_pending;
  Ref<DownloadComponent> self(this);
  web->AddWebRequest(uri, {}, [self, serial, downloadPath, uri, onDone, userData](const WebResponse& r) {
    DownloadResult result;
    result.serialId = serial;
    result.downloadPath = downloadPath;
    result.uri = uri;
    result.userData = userData;
    if (!r.success) {
      result.errorMessage = r.errorMessage;
    } else {
      std::error_code ec;
      // An error here is not checked, since a folder that is really missing makes the open below
      // fail.
      std::filesystem::create_directories(downloadPath.parent_path(), ec);
      const auto temp = std::filesystem::path(downloadPath.string() + ".download");
      {
        // The inner scope closes the file before the rename, which some platforms refuse for an
        // open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(r.body.data(), static_cast<std::streamsize>(r.body.size()));
        // Flushing brings out errors from buffered writes, so the one test below covers a failed
        // open, write or flush.
        out.flush();
        if (!out) result.errorMessage = fmt::format("could not write '{}'", temp.string());
      }
      if (result.errorMessage.empty()) {
        // The rename resets ec on success, so an error left by create_directories is not mistaken
        // for its own.
        std::filesystem::rename(temp, downloadPath, ec);
        if (ec) {
          result.errorMessage = fmt::format("could not move '{}' into place: {}", downloadPath.string(), ec.message());
        } else {
          result.success = true;
          result.length = r.body.size();
        }
      }
    }
    // Only the counter needs the component; the file is written and onDone is called even when it
    // is gone.
    if (DownloadComponent* c = self.get()) --c->_pending;
    if (onDone) onDone(result);
  }, {}, false, maxBytes);
  return serial;
}

}  // namespace vengine
