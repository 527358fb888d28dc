/*
 * Loads and unloads scenes by running registered C++ builders, keyed by scene asset name, instead
 * of reading scene files. A load request waits in a queue until `Update` runs on a later frame,
 * which creates the scene, hands it to its builder and reports the outcome through events.
 * Unloading happens at once within the call. A builder has to be registered by the time its queued
 * load is processed, not when the load is requested.
 */
#include "engine/framework/SceneComponent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/FrameworkEvents.h"
#include "engine/framework/ReferencePool.h"

namespace vengine {

// Strips the folders, then only the last extension: "Assets/Scenes/Level.01.unity" gives
// "Level.01". Cutting the folders first keeps a dot in a folder name from being taken for the
// extension.
std::string SceneNameOf(std::string_view assetName) {
  const auto slash = assetName.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? assetName : assetName.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

std::map<std::string, SceneComponent::SceneBuilder, std::less<>>& SceneComponent::Builders() {
  // Being a function-local static, the map is built on first use, so registrations made during
  // static initialization work in any order.
  static std::map<std::string, SceneBuilder, std::less<>> builders;
  return builders;
}

void SceneComponent::RegisterSceneBuilder(std::string sceneAssetName, SceneBuilder builder) {
  // Registering a name again replaces its earlier builder.
  Builders()[std::move(sceneAssetName)] = std::move(builder);
}

bool SceneComponent::HasSceneBuilder(std::string_view sceneAssetName) {
  return Builders().find(sceneAssetName) != Builders().end();
}

void SceneComponent::LoadScene(std::string sceneAssetName, int priority, std::any userData) {
  // A duplicate request is only logged; no failure event is fired, so a caller waiting for one
  // gets nothing.
  if (SceneIsLoaded(sceneAssetName) || SceneIsLoading(sceneAssetName)) {
    Log::Errorf("Scene asset '{}' is already loaded or being loaded", sceneAssetName);
    return;
  }
  _loading.push_back({std::move(sceneAssetName), priority, std::move(userData), Time::frameCount(), Time::unscaledTime()});
}

void SceneComponent::UnloadScene(std::string_view sceneAssetName, std::any userData) {
  auto it = std::find(_loaded.begin(), _loaded.end(), sceneAssetName);
  if (it == _loaded.end()) {
    Log::Warningf("Scene asset '{}' is not loaded", sceneAssetName);
    return;
  }
  World& w = world();
  w.UnloadScene(w.GetScene(SceneNameOf(sceneAssetName)));
  _loaded.erase(it);
  if (auto* events = FrameworkComponent::Get<EventComponent>()) {
    auto* e = ReferencePool::Acquire<UnloadSceneSuccessEventArgs>();
    e->SceneAssetName = std::string(sceneAssetName);
    e->UserData = std::move(userData);
    events->Fire(this, e);
  }
}

std::vector<std::string> SceneComponent::GetLoadedSceneAssetNames() const { return _loaded; }

bool SceneComponent::SceneIsLoaded(std::string_view name) const {
  return std::find(_loaded.begin(), _loaded.end(), name) != _loaded.end();
}

bool SceneComponent::SceneIsLoading(std::string_view name) const {
  return std::any_of(_loading.begin(), _loading.end(), [&](const Pending& p) { return p.assetName == name; });
}

void SceneComponent::Update() {
  const auto frame = Time::frameCount();
  std::vector<Pending> ready;
  for (auto it = _loading.begin(); it != _loading.end();) {
    // A load queued in frame 10 is skipped in frame 10 and runs in frame 11 at the earliest. Due
    // entries move to a local list, so a builder may queue further loads without disturbing this
    // iteration.
    if (it->frame < frame) {
      ready.push_back(std::move(*it));
      it = _loading.erase(it);
    } else {
      ++it;
    }
  }
  // Highest priority first; the stable sort keeps request order among equal priorities.
  std::stable_sort(ready.begin(), ready.end(), [](const Pending& a, const Pending& b) { return a.priority > b.priority; });
  auto* events = FrameworkComponent::Get<EventComponent>();
  for (auto& p : ready) {
    std::string error;
    bool ok = false;
    auto builder = Builders().find(p.assetName);
    if (builder == Builders().end()) {
      error = fmt::format("Scene asset '{}' does not exist", p.assetName);
    } else {
      World& w = world();
      Scene* previous = w.ActiveScene();
      Scene* scene = w.CreateScene(SceneNameOf(p.assetName));
      ok = builder->second(w, *scene, error);
      if (!ok) {
        // Discards the half-built scene and makes the previously active one active again.
        w.UnloadScene(scene);
        w.SetActiveScene(previous);
        if (error.empty()) error = "the scene builder failed";
      }
    }
    if (!events) continue;
    if (ok) {
      _loaded.push_back(p.assetName);
      auto* progress = ReferencePool::Acquire<LoadSceneUpdateEventArgs>();
      progress->SceneAssetName = p.assetName;
      progress->Progress = 1.0f;
      // Copied here because the success event below still needs the value and moves it.
      progress->UserData = p.userData;
      events->Fire(this, progress);
      auto* e = ReferencePool::Acquire<LoadSceneSuccessEventArgs>();
      e->SceneAssetName = p.assetName;
      // Includes the time spent waiting in the queue, not just building.
      e->Duration = Time::unscaledTime() - p.startTime;
      e->UserData = std::move(p.userData);
      events->Fire(this, e);
    } else {
      auto* e = ReferencePool::Acquire<LoadSceneFailureEventArgs>();
      e->SceneAssetName = p.assetName;
      e->ErrorMessage = error;
      e->UserData = std::move(p.userData);
      events->Fire(this, e);
    }
  }
}

}  // namespace vengine
