#include "engine/framework/ResourceComponent.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace velmora {

std::optional<std::filesystem::path> RelativeAssetPath(std::string_view assetName) {
  constexpr std::string_view kPrefix = "Assets/Project/";
  if (assetName.starts_with(kPrefix)) assetName.remove_prefix(kPrefix.size());
  if (assetName.empty() || assetName.front() == '/' || assetName.front() == '\\') return std::nullopt;
  std::filesystem::path rel;
  std::size_t start = 0;
  while (start <= assetName.size()) {
    const std::size_t slash = assetName.find_first_of("/\\", start);
    const std::string_view part = assetName.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == ".." || part.find(':') != std::string_view::npos) return std::nullopt;
    if (!part.empty() && part != ".") rel /= std::string(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (rel.empty()) return std::nullopt;
  return rel;
}

ResourceComponent::ResourceComponent() {
#if defined(VELMORA_GENERATED_ASSETS) && defined(VELMORA_SOURCE_ASSETS)
  _roots = {VELMORA_GENERATED_ASSETS, VELMORA_SOURCE_ASSETS};
#endif
}

std::optional<std::filesystem::path> ResourceComponent::ResolvePath(std::string_view assetName) const {
  const auto rel = RelativeAssetPath(assetName);
  if (!rel) return std::nullopt;
  for (const auto& root : _roots) {
    std::error_code ec;
    const auto candidate = root / *rel;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

bool ResourceComponent::ReadAllBytes(std::string_view assetName, std::vector<std::uint8_t>& out,
                                     std::string& error) const {
  const auto path = ResolvePath(assetName);
  if (!path) {
    error = RelativeAssetPath(assetName) ? fmt::format("Asset '{}' was not found", assetName)
                                         : fmt::format("Asset name '{}' is not a valid asset path", assetName);
    return false;
  }
  std::ifstream in(*path, std::ios::binary);
  if (!in) {
    error = fmt::format("Asset '{}' could not be opened ({})", assetName, path->string());
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = fmt::format("Asset '{}' could not be read ({})", assetName, path->string());
    return false;
  }
  return true;
}

bool ResourceComponent::ReadAllText(std::string_view assetName, std::string& out, std::string& error) const {
  std::vector<std::uint8_t> bytes;
  if (!ReadAllBytes(assetName, bytes, error)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

void ResourceComponent::LoadAsset(std::string assetName, int priority, LoadCallback onDone, std::any userData) {
  _queue.push_back({std::move(assetName), priority, std::move(onDone), std::move(userData), Time::frameCount(), _order++});
}

void ResourceComponent::CancelAll() { _queue.clear(); }

void ResourceComponent::Pump() {
  const auto frame = Time::frameCount();
  std::vector<Pending> ready;
  auto it = std::stable_partition(_queue.begin(), _queue.end(), [&](const Pending& p) { return p.queuedFrame >= frame; });
  std::move(it, _queue.end(), std::back_inserter(ready));
  _queue.erase(it, _queue.end());
  std::stable_sort(ready.begin(), ready.end(), [](const Pending& a, const Pending& b) {
    return a.priority != b.priority ? a.priority > b.priority : a.order < b.order;
  });
  for (auto& p : ready) {
    AssetLoadResult result;
    result.assetName = p.assetName;
    result.userData = std::move(p.userData);
    result.success = ReadAllBytes(p.assetName, result.bytes, result.errorMessage);
    if (p.onDone) p.onDone(result);
  }
}

}  // namespace velmora
