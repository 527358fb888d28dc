/*
 * Turns play requests by asset name into sounds running on group agents. Request issues a serial
 * id, parks the request in _loading and calls the loader; the answer returns through OnLoaded or
 * OnLoadFailed, which take the request out again and start the sound or report the failure.
 * Stopping a sound that is still loading moves its id to _releaseOnLoad, so the late asset is
 * released instead of played. A manager must be attached to a world and have a helper factory
 * before groups can be added.
 */
#include "engine/framework/sound/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/framework/sound/SoundAgentHelperBase.h"

namespace vengine {

SoundManager::SoundManager() : _loader(FileSoundAssetLoader()) {}

SoundManager::SoundManager(World& world) : SoundManager() { AttachToWorld(world); }

// The flag is cleared first so that a load answered later returns without touching this object.
// The root may already be gone, for example along with its parent, so it is checked before being
// destroyed; _root is set only after _world, so a live root implies a world pointer.
SoundManager::~SoundManager() {
  *_alive = false;
  _groups.clear();  // agents unsubscribe from their helpers
  if (SceneObject* root = _root.get(); root && !root->isDestroyed()) _world->Destroy(root);
}

// Works once per manager; a second call is logged and changes nothing. Without a parent the root
// must be marked to survive scene loads, while with one it shares the parent's life.
void SoundManager::AttachToWorld(World& world, Transform* parent) {
  if (_world) {
    Log::Error("SoundManager: already attached to a world");
    return;
  }
  _world = &world;
  SceneObject* root = world.CreateObject("Sound Agents", parent);
  if (!parent) root->DontDestroyOnLoad();
  _root = root;
}

// An empty function brings back the file loader, so Request can call _loader without checking it.
void SoundManager::SetAssetLoader(SoundAssetLoader loader) {
  _loader = loader ? std::move(loader) : SoundAssetLoader(FileSoundAssetLoader());
}

// Agents hold their own releaser, so existing ones are updated here, and AddSoundGroup passes the
// stored one to those made later.
void SoundManager::SetAssetReleaser(SoundAgent::AssetReleaser releaser) {
  _releaser = std::move(releaser);
  for (auto& g : _groups) {
    for (auto& a : g->agents()) a->SetAssetReleaser(_releaser);
  }
}

bool SoundManager::AddSoundGroup(const std::string& name, int agentCount, bool avoidBeingReplacedBySamePriority,
                                 bool mute, float volume) {
  if (name.empty()) {
    Log::Error("SoundManager: a sound group needs a name");
    return false;
  }
  if (HasSoundGroup(name)) {
    Log::Errorf("SoundManager: sound group '{}' already exists", name);
    return false;
  }
  if (!_helperFactory) {
    Log::Errorf("SoundManager: cannot add sound group '{}': no sound agent helper factory is set", name);
    return false;
  }
  SceneObject* root = _root.get();
  if (!_world || !root) {
    Log::Errorf("SoundManager: cannot add sound group '{}': not attached to a world (or its root object is gone)", name);
    return false;
  }
  // The group joins _groups only after all its agents exist, so a factory that returns null leaves
  // no half-filled group holding the name. An agentCount of 0 still adds a group, but requests to
  // it fail with SoundGroupHasNoAgent.
  auto group = std::make_unique<SoundGroup>(name, avoidBeingReplacedBySamePriority, mute, volume);
  SceneObject* groupObject = _world->CreateObject("Sound Group - " + name, &root->transform());
  for (int i = 0; i < agentCount; ++i) {
    SceneObject* agentObject =
        _world->CreateObject(fmt::format("Sound Agent Helper - {} - {}", name, i), &groupObject->transform());
    SoundAgentHelperBase* helper = _helperFactory(*agentObject);
    if (!helper) {
      Log::Errorf("SoundManager: the helper factory made no helper for agent {} of group '{}'", i, name);
      _world->Destroy(groupObject);
      return false;
    }
    SoundAgent& agent = group->AddSoundAgent(*helper);
    agent.SetAssetReleaser(_releaser);
    // A group added while the application is paused missed the SetApplicationPaused call, so its
    // helpers are told here.
    if (_applicationPaused) helper->SetApplicationPaused(true);
  }
  _groups.push_back(std::move(group));
  return true;
}

bool SoundManager::HasSoundGroup(const std::string& name) const { return GetSoundGroup(name) != nullptr; }

SoundGroup* SoundManager::GetSoundGroup(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (const auto& g : _groups) {
    if (g->name() == name) return g.get();
  }
  return nullptr;
}

std::vector<SoundGroup*> SoundManager::GetAllSoundGroups() const {
  std::vector<SoundGroup*> out;
  for (const auto& g : _groups) out.push_back(g.get());
  return out;
}

int SoundManager::PlaySound(const std::string& soundAssetName, const std::string& soundGroupName, int priority,
                            const PlaySoundParams& params, std::any userData) {
  PendingSound p;
  p.assetName = soundAssetName;
  p.groupName = soundGroupName;
  p.params = params;
  p.userData = std::move(userData);
  p.loadPriority = priority;
  return Request(std::move(p));
}

int SoundManager::PlaySound(const std::string& soundAssetName, const std::string& soundGroupName, int priority,
                            const PlaySoundParams& params, SceneObject* bindingEntity, std::any userData) {
  PendingSound p;
  p.assetName = soundAssetName;
  p.groupName = soundGroupName;
  p.params = params;
  // Kept apart from the Ref so that OnLoaded can tell an entity that vanished during loading from
  // one that was never given. A null entity plays as an unbound sound.
  p.hasBindingEntity = bindingEntity != nullptr;
  p.bindingEntity = bindingEntity;
  p.userData = std::move(userData);
  p.loadPriority = priority;
  return Request(std::move(p));
}

int SoundManager::PlaySound(const std::string& soundAssetName, const std::string& soundGroupName, int priority,
                            const PlaySoundParams& params, Vector3 worldPosition, std::any userData) {
  PendingSound p;
  p.assetName = soundAssetName;
  p.groupName = soundGroupName;
  p.params = params;
  p.hasWorldPosition = true;
  p.worldPosition = worldPosition;
  p.userData = std::move(userData);
  p.loadPriority = priority;
  return Request(std::move(p));
}

// Ids start at 1, which leaves 0 to mean a free agent. Even a request that fails at once uses up
// an id, and its failure handlers run before the caller has received that id.
int SoundManager::Request(PendingSound pending) {
  const int serialId = ++_serial;
  if (!GetSoundGroup(pending.groupName)) {
    Fail(serialId, pending, PlaySoundErrorCode::SoundGroupNotExist,
         fmt::format("sound group '{}' does not exist", pending.groupName));
    return serialId;
  }
  if (GetSoundGroup(pending.groupName)->soundAgentCount() <= 0) {
    Fail(serialId, pending, PlaySoundErrorCode::SoundGroupHasNoAgent,
         fmt::format("sound group '{}' has no sound agent", pending.groupName));
    return serialId;
  }
  pending.requestedAt = Time::unscaledTime();
  // Copied out because the request is moved into _loading before the loader is called. It has to
  // be stored by then: a loader may answer inside the call, and OnLoaded would treat a missing
  // entry as an unknown sound.
  const std::string assetName = pending.assetName;
  const int loadPriority = pending.loadPriority;
  _loading.emplace(serialId, std::move(pending));

  // The callbacks hold the flag weakly, so they detect a destroyed manager whether the flag was
  // cleared or has been freed.
  std::weak_ptr<bool> alive = _alive;
  SoundAssetLoadCallbacks callbacks;
  callbacks.success = [this, alive, serialId](std::any asset) {
    if (alive.expired() || !*alive.lock()) return;
    OnLoaded(serialId, std::move(asset));
  };
  callbacks.failure = [this, alive, serialId](const std::string& error) {
    if (alive.expired() || !*alive.lock()) return;
    OnLoadFailed(serialId, error);
  };
  _loader(assetName, loadPriority, std::move(callbacks));
  return serialId;
}

void SoundManager::OnLoaded(int serialId, std::any asset) {
  if (_releaseOnLoad.erase(serialId) > 0) {  // stopped while it was loading
    Release(asset);
    return;
  }
  auto it = _loading.find(serialId);
  if (it == _loading.end()) {
    Log::Warningf("SoundManager: sound asset for unknown sound {} arrived; released", serialId);
    Release(asset);
    return;
  }
  // Taken out of _loading before anything else runs, so handlers that call back into the manager
  // no longer see this sound as loading.
  PendingSound pending = std::move(it->second);
  _loading.erase(it);

  SoundGroup* group = GetSoundGroup(pending.groupName);
  if (!group) {
    Release(asset);
    Fail(serialId, pending, PlaySoundErrorCode::SoundGroupNotExist,
         fmt::format("sound group '{}' does not exist", pending.groupName));
    return;
  }
  PlaySoundErrorCode code = PlaySoundErrorCode::Unknown;
  // The asset is passed as a copy because it is still needed for Release if the group refuses it.
  // The order number follows arrival, not request: if sound 2 arrives before sound 1, it gets the
  // lower number and is replaced first among equal priorities.
  SoundAgent* agent = group->PlaySound(serialId, asset, pending.params, ++_order, code);
  if (!agent) {
    Release(asset);
    const char* why = code == PlaySoundErrorCode::IgnoredDueToLowPriority ? "every agent plays a more important sound"
                      : code == PlaySoundErrorCode::SetSoundAssetFailure  ? "the asset is not a playable sound"
                                                                          : "no agent could take it";
    Fail(serialId, pending, code, fmt::format("sound '{}' in group '{}' did not start: {}", pending.assetName,
                                              pending.groupName, why));
    return;
  }
  agent->SetUserData(pending.userData);
  if (pending.hasBindingEntity) {
    agent->SetBindingEntity(pending.bindingEntity.get());  // null when the entity went while loading
  } else if (pending.hasWorldPosition) {
    agent->SetWorldPosition(pending.worldPosition);
  }
  if (agent->serialId() != serialId) return;  // already handed back (its entity is gone)

  PlaySoundSuccessEventArgs args;
  args.serialId = serialId;
  args.soundAssetName = pending.assetName;
  args.soundAgent = agent;
  args.duration = Time::unscaledTime() - pending.requestedAt;
  args.userData = pending.userData;
  const auto handlers = _successHandlers;  // a handler may add or remove handlers
  for (const auto& [token, handler] : handlers) handler(args);
}

// A sound stopped while loading has left _loading, so its load error is dropped without a report.
// Its release mark is erased too, as no asset will come to use it up.
void SoundManager::OnLoadFailed(int serialId, const std::string& error) {
  _releaseOnLoad.erase(serialId);
  auto it = _loading.find(serialId);
  if (it == _loading.end()) return;
  PendingSound pending = std::move(it->second);
  _loading.erase(it);
  Fail(serialId, pending, PlaySoundErrorCode::LoadAssetFailure,
       fmt::format("cannot load sound '{}' for group '{}': {}", pending.assetName, pending.groupName, error));
}

// The log is used only when there are no failure handlers. The handlers run from a copy, so one
// may add or remove handlers during the loop.
void SoundManager::Fail(int serialId, const PendingSound& pending, PlaySoundErrorCode code,
                        const std::string& message) {
  if (_failureHandlers.empty()) {
    Log::Warningf("SoundManager: {}", message);
    return;
  }
  PlaySoundFailureEventArgs args;
  args.serialId = serialId;
  args.soundAssetName = pending.assetName;
  args.soundGroupName = pending.groupName;
  args.errorCode = code;
  args.errorMessage = message;
  args.userData = pending.userData;
  const auto handlers = _failureHandlers;
  for (const auto& [token, handler] : handlers) handler(args);
}

void SoundManager::Release(const std::any& asset) const {
  if (asset.has_value() && _releaser) _releaser(asset);
}

// Loading sounds are checked first, and for them the fade has no effect. A second stop of the same
// loading id returns false, because the id is by then in neither _loading nor a group.
bool SoundManager::StopSound(int serialId, float fadeOutSeconds) {
  if (_loading.erase(serialId) > 0) {
    _releaseOnLoad.insert(serialId);
    return true;
  }
  for (auto& g : _groups) {
    if (g->StopSound(serialId, fadeOutSeconds)) return true;
  }
  return false;
}

void SoundManager::StopAllLoadedSounds(float fadeOutSeconds) {
  for (auto& g : _groups) g->StopAllLoadedSounds(fadeOutSeconds);
}

void SoundManager::StopAllLoadingSounds() {
  for (const auto& [id, pending] : _loading) _releaseOnLoad.insert(id);
  _loading.clear();
}

// Reaches only sounds already on an agent. For one still loading it returns false, and the sound
// will start unpaused when its asset arrives.
bool SoundManager::PauseSound(int serialId, float fadeOutSeconds) {
  for (auto& g : _groups) {
    if (g->PauseSound(serialId, fadeOutSeconds)) return true;
  }
  return false;
}

bool SoundManager::ResumeSound(int serialId, float fadeInSeconds) {
  for (auto& g : _groups) {
    if (g->ResumeSound(serialId, fadeInSeconds)) return true;
  }
  return false;
}

bool SoundManager::IsLoadingSound(int serialId) const { return _loading.count(serialId) > 0; }

std::vector<int> SoundManager::GetAllLoadingSoundSerialIds() const {
  std::vector<int> ids;
  for (const auto& [id, pending] : _loading) ids.push_back(id);
  // The map has no order of its own; sorting the rising ids gives the order of request.
  std::sort(ids.begin(), ids.end());
  return ids;
}

SoundAgent* SoundManager::FindSoundAgent(int serialId) const {
  for (const auto& g : _groups) {
    if (SoundAgent* a = g->FindAgent(serialId)) return a;
  }
  return nullptr;
}

// Both handler lists draw tokens from one counter, so a token belongs to one list and
// RemoveHandler can search both without removing the wrong handler.
int SoundManager::AddPlaySoundSuccessHandler(SuccessHandler handler) {
  const int token = _nextToken++;
  _successHandlers.emplace_back(token, std::move(handler));
  return token;
}

int SoundManager::AddPlaySoundFailureHandler(FailureHandler handler) {
  const int token = _nextToken++;
  _failureHandlers.emplace_back(token, std::move(handler));
  return token;
}

void SoundManager::RemoveHandler(int token) {
  std::erase_if(_successHandlers, [token](const auto& e) { return e.first == token; });
  std::erase_if(_failureHandlers, [token](const auto& e) { return e.first == token; });
}

// Repeated calls with the same state are ignored, so the device gets one pause or resume for each
// change. The stored flag also serves groups added later.
void SoundManager::SetApplicationPaused(bool paused) {
  if (paused == _applicationPaused) return;
  _applicationPaused = paused;
  if (paused) {
    AudioDevice::Pause();
  } else {
    AudioDevice::Resume();
  }
  for (auto& g : _groups) {
    for (auto& a : g->agents()) a->helper().SetApplicationPaused(paused);
  }
}

}  // namespace vengine
