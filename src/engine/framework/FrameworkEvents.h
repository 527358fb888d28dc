/*
 * Defines the argument objects as plain field holders on top of a template that derives each
 * event's id from its own type, so no list of id constants is needed. An object is filled, given
 * to the bus, read by the handlers and then returned to the pool. Clear puts the fields back to
 * their defaults there, so one event's values do not show up in the next.
 */
#pragma once
// Events the framework services fire on the event bus. Each is a pooled argument object;
// `UserData` is whatever the caller passed with the request, so a listener can tell its own
// requests apart (procedures pass themselves). Addressed-to tests go through `IsFor`.

#include <any>
#include <string>

#include "engine/framework/EventBus.h"

namespace vengine {

/// True when `userData` holds exactly the pointer `owner`.
template <typename T>
bool UserDataIs(const std::any& userData, const T* owner) {
  // any_cast matches the stored type exactly, so both pointer forms are tried. A pointer stored
  // under its own class type matches neither and gives false, as does empty user data; wrap it
  // with UserDataOf instead.
  if (const auto* p = std::any_cast<const void*>(&userData)) return *p == owner;
  if (const auto* p = std::any_cast<void*>(&userData)) return *p == owner;
  return false;
}
/// Wraps a pointer as user data that `UserDataIs` recognises.
inline std::any UserDataOf(const void* owner) { return std::any(owner); }

// The struct passes itself as `Derived`, so each event type gets its own id.
template <typename Derived>
struct FrameworkEventArgs : GameEventArgs {
  // Static, so a listener can subscribe without having an argument object.
  static int EventId() { return EventIdOf<Derived>(); }
  int Id() const override { return EventId(); }
  std::any UserData;
  // Compares bare addresses. Under multiple inheritance a base pointer may differ from the full
  // object's pointer, so pass the same pointer type here as was given to UserDataOf.
  bool IsFor(const void* owner) const { return UserDataIs(UserData, owner); }
};

// As in the structs below, Clear must reset every field, including the inherited `UserData`. A
// field added without a matching reset would carry its old value into the next use.
struct LoadSceneSuccessEventArgs : FrameworkEventArgs<LoadSceneSuccessEventArgs> {
  std::string SceneAssetName;
  float Duration = 0.0f;
  // Resetting `UserData` destroys the value it holds, so a pooled object does not keep the
  // caller's data in existence.
  void Clear() override { SceneAssetName.clear(); Duration = 0; UserData.reset(); }
};
struct LoadSceneFailureEventArgs : FrameworkEventArgs<LoadSceneFailureEventArgs> {
  std::string SceneAssetName;
  std::string ErrorMessage;
  void Clear() override { SceneAssetName.clear(); ErrorMessage.clear(); UserData.reset(); }
};
struct LoadSceneUpdateEventArgs : FrameworkEventArgs<LoadSceneUpdateEventArgs> {
  std::string SceneAssetName;
  float Progress = 0.0f;
  void Clear() override { SceneAssetName.clear(); Progress = 0; UserData.reset(); }
};
struct LoadSceneDependencyAssetEventArgs : FrameworkEventArgs<LoadSceneDependencyAssetEventArgs> {
  std::string SceneAssetName;
  std::string DependencyAssetName;
  int LoadedCount = 0;
  int TotalCount = 0;
  // Both counts go back to 0 together, so a reused object cannot pair a new count with an old
  // total.
  void Clear() override { SceneAssetName.clear(); DependencyAssetName.clear(); LoadedCount = TotalCount = 0; UserData.reset(); }
};
struct UnloadSceneSuccessEventArgs : FrameworkEventArgs<UnloadSceneSuccessEventArgs> {
  std::string SceneAssetName;
  void Clear() override { SceneAssetName.clear(); UserData.reset(); }
};

struct LoadDataTableSuccessEventArgs : FrameworkEventArgs<LoadDataTableSuccessEventArgs> {
  std::string DataTableAssetName;
  float Duration = 0.0f;
  void Clear() override { DataTableAssetName.clear(); Duration = 0; UserData.reset(); }
};
struct LoadDataTableFailureEventArgs : FrameworkEventArgs<LoadDataTableFailureEventArgs> {
  std::string DataTableAssetName;
  std::string ErrorMessage;
  void Clear() override { DataTableAssetName.clear(); ErrorMessage.clear(); UserData.reset(); }
};

// A forward declaration is enough because only a pointer is stored; a listener needs the full type
// to use it.
class EntityLogic;
struct ShowEntitySuccessEventArgs : FrameworkEventArgs<ShowEntitySuccessEventArgs> {
  // Not owned. Clear sets it to null, so an object waiting in the pool holds no pointer to an
  // entity that may since be gone.
  EntityLogic* Entity = nullptr;
  float Duration = 0.0f;
  void Clear() override { Entity = nullptr; Duration = 0; UserData.reset(); }
};
// Carries the id and names in place of an entity pointer, so a listener can tell which request
// failed.
struct ShowEntityFailureEventArgs : FrameworkEventArgs<ShowEntityFailureEventArgs> {
  int EntityId = 0;
  std::string EntityAssetName;
  std::string EntityGroupName;
  std::string ErrorMessage;
  void Clear() override {
    EntityId = 0; EntityAssetName.clear(); EntityGroupName.clear(); ErrorMessage.clear(); UserData.reset();
  }
};
// Holds its own copies of the id and asset name, which can be read without touching the hidden
// entity.
struct HideEntityCompleteEventArgs : FrameworkEventArgs<HideEntityCompleteEventArgs> {
  int EntityId = 0;
  std::string EntityAssetName;
  void Clear() override { EntityId = 0; EntityAssetName.clear(); UserData.reset(); }
};

class UIFormLogic;
class UIForm;
struct OpenUIFormSuccessEventArgs : FrameworkEventArgs<OpenUIFormSuccessEventArgs> {
  // Not owned, and nulled by Clear for the same reason as the entity pointer above.
  UIForm* Form = nullptr;
  float Duration = 0.0f;
  void Clear() override { Form = nullptr; Duration = 0; UserData.reset(); }
};
struct OpenUIFormFailureEventArgs : FrameworkEventArgs<OpenUIFormFailureEventArgs> {
  int SerialId = 0;
  std::string UIFormAssetName;
  std::string UIGroupName;
  std::string ErrorMessage;
  void Clear() override { SerialId = 0; UIFormAssetName.clear(); UIGroupName.clear(); ErrorMessage.clear(); UserData.reset(); }
};
struct CloseUIFormCompleteEventArgs : FrameworkEventArgs<CloseUIFormCompleteEventArgs> {
  int SerialId = 0;
  std::string UIFormAssetName;
  void Clear() override { SerialId = 0; UIFormAssetName.clear(); UserData.reset(); }
};

struct WebRequestSuccessEventArgs : FrameworkEventArgs<WebRequestSuccessEventArgs> {
  int SerialId = 0;
  std::string WebRequestUri;
  // Owned by this object and emptied by Clear, so a handler that needs the text later must copy
  // it.
  std::string Body;
  int Status = 0;
  void Clear() override { SerialId = 0; WebRequestUri.clear(); Body.clear(); Status = 0; UserData.reset(); }
};
// Has no status field; the reason is given only as text in `ErrorMessage`.
struct WebRequestFailureEventArgs : FrameworkEventArgs<WebRequestFailureEventArgs> {
  int SerialId = 0;
  std::string WebRequestUri;
  std::string ErrorMessage;
  void Clear() override { SerialId = 0; WebRequestUri.clear(); ErrorMessage.clear(); UserData.reset(); }
};

}  // namespace vengine
