#pragma once
// The sound module: named groups of pooled agents, sounds played by asset name and tracked by
// serial id.
//
//   SoundManager sound(world);
//   sound.SetSoundAgentHelperFactory([](SceneObject& o) { return o.AddComponent<MyHelper>(); });
//   sound.AddSoundGroup("Sound", 8);
//   int id = sound.PlaySound("Assets/Project/Audio/Sound/coin.ogg", "Sound");
//   sound.StopSound(id, 0.5f);
//
// PlaySound always returns a fresh serial id. The asset is requested from the loader; until it
// arrives the sound is "loading" (IsLoadingSound). When it arrives the group picks an agent and
// the sound starts, and the success handlers hear of it; every failure (unknown group, load
// error, group full of more important sounds, unplayable asset) goes to the failure handlers
// instead (or to the log when there are none). Stopping a loading sound makes its asset be
// released on arrival. Main thread only; the loader must call back on the main thread.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/framework/sound/PlaySoundParams.h"
#include "engine/framework/sound/SoundAgent.h"
#include "engine/framework/sound/SoundAssetLoader.h"
#include "engine/framework/sound/SoundGroup.h"

namespace vengine {

class World;
class SceneObject;
class SoundAgentHelperBase;
class Transform;

struct PlaySoundSuccessEventArgs {
  int serialId = 0;
  std::string soundAssetName;
  SoundAgent* soundAgent = nullptr;
  /// Seconds from the request to the start.
  float duration = 0.0f;
  std::any userData;
};

struct PlaySoundFailureEventArgs {
  int serialId = 0;
  std::string soundAssetName;
  std::string soundGroupName;
  PlaySoundErrorCode errorCode = PlaySoundErrorCode::Unknown;
  std::string errorMessage;
  std::any userData;
};

class SoundManager {
 public:
  using HelperFactory = std::function<SoundAgentHelperBase*(SceneObject& agentObject)>;
  using SuccessHandler = std::function<void(const PlaySoundSuccessEventArgs&)>;
  using FailureHandler = std::function<void(const PlaySoundFailureEventArgs&)>;

  /// Agents live as scene objects of `world` under one persistent root object.
  explicit SoundManager(World& world);
  /// Not yet in a world: call AttachToWorld before adding groups.
  SoundManager();
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // --- Set-up --------------------------------------------------------------------------------
  /// Creates the agents' root object "Sound Agents" (under `parent` if given, else persistent).
  void AttachToWorld(World& world, Transform* parent = nullptr);
  /// Creates the helper component of every new agent (required before AddSoundGroup).
  void SetSoundAgentHelperFactory(HelperFactory factory) { _helperFactory = std::move(factory); }
  /// Replaces the default FileSoundAssetLoader.
  void SetAssetLoader(SoundAssetLoader loader);
  /// Called with every asset the module lets go of (sound over, stopped while loading, refused).
  void SetAssetReleaser(SoundAgent::AssetReleaser releaser);

  // --- Groups --------------------------------------------------------------------------------
  /// False (and logged) when the name is empty or taken, or no helper factory is set.
  bool AddSoundGroup(const std::string& name, int agentCount, bool avoidBeingReplacedBySamePriority = false,
                     bool mute = false, float volume = 1.0f);
  bool HasSoundGroup(const std::string& name) const;
  SoundGroup* GetSoundGroup(const std::string& name) const;
  std::vector<SoundGroup*> GetAllSoundGroups() const;
  int SoundGroupCount() const { return static_cast<int>(_groups.size()); }

  // --- Playing -------------------------------------------------------------------------------
  /// `priority` is the asset load priority; the sound's own priority is params.priority.
  int PlaySound(const std::string& soundAssetName, const std::string& soundGroupName, int priority = 0,
                const PlaySoundParams& params = {}, std::any userData = {});
  /// Follows the entity's position while it is available; ends when the entity goes.
  int PlaySound(const std::string& soundAssetName, const std::string& soundGroupName, int priority,
                const PlaySoundParams& params, SceneObject* bindingEntity, std::any userData = {});
  int PlaySound(const std::string& soundAssetName, const std::string& soundGroupName, int priority,
                const PlaySoundParams& params, Vector3 worldPosition, std::any userData = {});

  /// Stops a playing sound (fading out) or cancels a loading one. False for an unknown id.
  bool StopSound(int serialId, float fadeOutSeconds = 0.0f);
  void StopAllLoadedSounds(float fadeOutSeconds = 0.0f);
  void StopAllLoadingSounds();
  bool PauseSound(int serialId, float fadeOutSeconds = 0.0f);
  bool ResumeSound(int serialId, float fadeInSeconds = 0.0f);
  bool IsLoadingSound(int serialId) const;
  std::vector<int> GetAllLoadingSoundSerialIds() const;
  /// The agent now playing the sound, or null.
  SoundAgent* FindSoundAgent(int serialId) const;

  // --- Notifications -------------------------------------------------------------------------
  int AddPlaySoundSuccessHandler(SuccessHandler handler);
  int AddPlaySoundFailureHandler(FailureHandler handler);
  void RemoveHandler(int token);

  // --- Application ---------------------------------------------------------------------------
  /// Background (true) pauses the audio device and tells every helper; foreground resumes.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return _applicationPaused; }

 private:
  struct PendingSound {
    std::string assetName;
    std::string groupName;
    int loadPriority = 0;
    PlaySoundParams params;
    bool hasBindingEntity = false;
    Ref<SceneObject> bindingEntity;
    bool hasWorldPosition = false;
    Vector3 worldPosition{};
    std::any userData;
    float requestedAt = 0.0f;
  };

  int Request(PendingSound pending);
  void OnLoaded(int serialId, std::any asset);
  void OnLoadFailed(int serialId, const std::string& error);
  void Fail(int serialId, const PendingSound& pending, PlaySoundErrorCode code, const std::string& message);
  void Release(const std::any& asset) const;

  World* _world = nullptr;
  Ref<SceneObject> _root;
  HelperFactory _helperFactory;
  SoundAssetLoader _loader;
  SoundAgent::AssetReleaser _releaser;
  std::vector<std::unique_ptr<SoundGroup>> _groups;
  std::unordered_map<int, PendingSound> _loading;
  std::unordered_set<int> _releaseOnLoad;
  int _serial = 0;
  std::uint64_t _order = 0;
  bool _applicationPaused = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

  int _nextToken = 1;
  std::vector<std::pair<int, SuccessHandler>> _successHandlers;
  std::vector<std::pair<int, FailureHandler>> _failureHandlers;
};

}  // namespace vengine
