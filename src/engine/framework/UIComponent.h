#pragma once
// The UI form manager. Forms live in named groups with depths; opening a form by asset name
// builds it (from the builder registered for that name) on a later frame, gives it a serial
// id, and fires OpenUIFormSuccess with the caller's user data. A form's logic component gets
// the life cycle OnInit (first open), OnOpen, OnClose, OnPause/OnResume (a form opened above
// with pauseCoveredUIForm), OnCover/OnReveal, OnRefocus and OnDepthChanged.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/framework/FrameworkComponent.h"

namespace vengine {

class UIForm;
class UIGroup;

/// Base of every view's and popup's logic.
class UIFormLogic : public Component {
 public:
  UIForm* form() const { return _form; }
  bool Available() const { return _available; }
  bool Visible() const { return _available && _visible; }
  void SetVisible(bool visible);

  virtual void OnInit(const std::any& userData) {}
  virtual void OnOpen(const std::any& userData) {}
  virtual void OnClose(bool isShutdown, const std::any& userData) {}
  virtual void OnPause() { SetVisible(false); }
  virtual void OnResume() { SetVisible(true); }
  virtual void OnCover() {}
  virtual void OnReveal() {}
  virtual void OnRefocus(const std::any& userData) {}
  /// Called with the group's depth and this form's position in it (0 = bottom).
  virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {}

 private:
  friend class UIComponent;
  friend class UIGroup;
  UIForm* _form = nullptr;
  bool _available = false;
  bool _visible = true;
};

class UIForm {
 public:
  int SerialId() const { return _serialId; }
  const std::string& UIFormAssetName() const { return _assetName; }
  UIGroup* uiGroup() const { return _group; }
  int DepthInUIGroup() const { return _depth; }
  bool PauseCoveredUIForm() const { return _pauseCovered; }
  UIFormLogic* Logic() const { return _logic.get(); }
  SceneObject* Handle() const { return _object.get(); }

 private:
  friend class UIComponent;
  friend class UIGroup;
  int _serialId = 0;
  std::string _assetName;
  UIGroup* _group = nullptr;
  int _depth = 0;
  bool _pauseCovered = false;
  bool _paused = false;
  bool _covered = false;
  Ref<UIFormLogic> _logic;
  Ref<SceneObject> _object;
};

class UIGroup {
 public:
  const std::string& Name() const { return _name; }
  int Depth() const { return _depth; }
  void SetDepth(int depth);
  bool Pause() const { return _pause; }
  void SetPause(bool pause);
  int UIFormCount() const { return static_cast<int>(_forms.size()); }
  /// Forms top first.
  std::vector<UIForm*> GetAllUIForms() const;
  UIForm* CurrentUIForm() const { return _forms.empty() ? nullptr : _forms.front(); }
  SceneObject* Root() const { return _root.get(); }

 private:
  friend class UIComponent;
  void Refresh();
  std::string _name;
  int _depth = 0;
  bool _pause = false;
  std::vector<UIForm*> _forms;  // top first
  Ref<SceneObject> _root;
};

class UIComponent : public FrameworkComponent {
 public:
  /// Builds a form's object under `parent` and returns its logic component (null + error on failure).
  using FormBuilder = std::function<UIFormLogic*(World& world, Transform& parent, std::string& error)>;

  static void RegisterFormBuilder(std::string uiFormAssetName, FormBuilder builder);
  static bool HasFormBuilder(std::string_view uiFormAssetName);

  bool AddUIGroup(std::string groupName, int depth = 0);
  bool HasUIGroup(std::string_view groupName) const;
  UIGroup* GetUIGroup(std::string_view groupName) const;
  std::vector<UIGroup*> GetAllUIGroups() const;

  /// Returns the serial id, or -1 when the group does not exist.
  int OpenUIForm(std::string uiFormAssetName, std::string_view groupName, int priority = 0,
                 bool pauseCoveredUIForm = false, std::any userData = {});
  void CloseUIForm(int serialId, std::any userData = {});
  void CloseUIForm(UIForm* form, std::any userData = {});
  void CloseAllLoadedUIForms(std::any userData = {});
  void CloseAllLoadingUIForms();
  void RefocusUIForm(UIForm* form, std::any userData = {});

  bool HasUIForm(int serialId) const;
  bool HasUIForm(std::string_view uiFormAssetName) const;
  UIForm* GetUIForm(int serialId) const;
  UIForm* GetUIForm(std::string_view uiFormAssetName) const;
  std::vector<UIForm*> GetUIForms(std::string_view uiFormAssetName) const;
  std::vector<UIForm*> GetAllLoadedUIForms() const;
  bool IsLoadingUIForm(int serialId) const;
  bool IsLoadingUIForm(std::string_view uiFormAssetName) const;
  bool IsValidUIForm(const UIForm* form) const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Loading {
    int serialId = 0;
    std::string assetName;
    std::string groupName;
    int priority = 0;
    bool pauseCovered = false;
    std::any userData;
    std::int64_t frame = 0;
    float startTime = 0.0f;
  };
  void FinishOpen(Loading& loading);
  static std::map<std::string, FormBuilder, std::less<>>& Builders();

  std::vector<std::unique_ptr<UIGroup>> _groups;
  std::vector<std::unique_ptr<UIForm>> _forms;
  std::vector<Loading> _loading;
  int _serial = 0;
};

}  // namespace vengine
