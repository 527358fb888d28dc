#pragma once
// The scene loader. Scenes are composed in code: a builder registered under a scene asset
// name fills a fresh scene with its objects. A load completes on a later frame and reports
// progress, then success or failure, on the event bus with the caller's user data.

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/framework/FrameworkComponent.h"

namespace vengine {

class Scene;

class SceneComponent : public FrameworkComponent {
 public:
  /// Builds the scene's objects into `scene` (already the active scene). Returns false and sets
  /// `error` when the scene cannot be built.
  using SceneBuilder = std::function<bool(World& world, Scene& scene, std::string& error)>;

  static void RegisterSceneBuilder(std::string sceneAssetName, SceneBuilder builder);
  static bool HasSceneBuilder(std::string_view sceneAssetName);

  void LoadScene(std::string sceneAssetName, int priority = 0, std::any userData = {});
  void UnloadScene(std::string_view sceneAssetName, std::any userData = {});

  std::vector<std::string> GetLoadedSceneAssetNames() const;
  bool SceneIsLoaded(std::string_view sceneAssetName) const;
  bool SceneIsLoading(std::string_view sceneAssetName) const;

 protected:
  void Update() override;

 private:
  struct Pending {
    std::string assetName;
    int priority = 0;
    std::any userData;
    std::int64_t frame = 0;
    float startTime = 0.0f;
  };
  static std::map<std::string, SceneBuilder, std::less<>>& Builders();

  std::vector<Pending> _loading;
  std::vector<std::string> _loaded;
};

/// The scene name of an asset name: "Assets/Project/Scenes/Game.scene" -> "Game".
std::string SceneNameOf(std::string_view sceneAssetName);

}  // namespace vengine
