/*
 * Turns open requests into live forms and keeps each group's stack of them consistent. OpenUIForm
 * only queues a request; Update passes requests from earlier frames to FinishOpen, which runs the
 * registered builder, puts the form on top of its group and reports success or failure through the
 * event component. Closing, refocusing and pausing change the group's list or flag and then call
 * UIGroup::Refresh, which works out depth, cover and pause again and calls the form logic where
 * something changed. UIComponent owns the forms while groups hold raw pointers to them, so both
 * lists must be kept in step.
 */
#include "engine/framework/UIComponent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/FrameworkEvents.h"
#include "engine/framework/ReferencePool.h"

namespace vengine {

// The wish is stored even while the form is not available, but the object's active state is
// touched only between FinishOpen making the form available and CloseUIForm ending that.
void UIFormLogic::SetVisible(bool visible) {
  _visible = visible;
  if (_available) sceneObject().SetActive(visible);
}

// --- UIGroup -----------------------------------------------------------------------------------

void UIGroup::SetDepth(int depth) {
  if (_depth == depth) return;
  _depth = depth;
  Refresh();
}

// Refresh starts its walk from this flag, so a paused group pauses its whole stack and not just
// the covered part.
void UIGroup::SetPause(bool pause) {
  if (_pause == pause) return;
  _pause = pause;
  Refresh();
}

std::vector<UIForm*> UIGroup::GetAllUIForms() const { return _forms; }

// Walks the stack from the top down, carrying two facts to the forms below: whether something
// covers them and whether something pauses them. With A on top of B on top of C, where B was
// opened with pauseCovered, the depths become 3, 2 and 1; A is uncovered, B is covered but keeps
// running, and C is both covered and paused.
void UIGroup::Refresh() {
  bool pause = _pause;
  bool cover = false;
  int depth = UIFormCount();
  const std::vector<UIForm*> forms = _forms;  // callbacks may open or close forms
  for (UIForm* form : forms) {
    UIFormLogic* logic = form->Logic();
    if (!logic) continue;
    if (form->_depth != depth) {
      form->_depth = depth;
      logic->OnDepthChanged(_depth, depth);
    }
    --depth;
    if (pause) {
      if (!form->_covered) {
        // The flag is stored before the callback, here and below, so a nested Refresh, for example
        // from SetPause inside OnCover, does not send the same call again.
        form->_covered = true;
        logic->OnCover();
      }
      if (!form->_paused) {
        form->_paused = true;
        logic->OnPause();
      }
      continue;
    }
    if (form->_paused) {
      form->_paused = false;
      logic->OnResume();
    }
    // Read after this form's own pause state is settled, so the form pauses the ones beneath it
    // and never itself.
    if (form->_pauseCovered) pause = true;
    if (cover) {
      if (!form->_covered) {
        form->_covered = true;
        logic->OnCover();
      }
    } else {
      if (form->_covered) {
        form->_covered = false;
        logic->OnReveal();
      }
      // The first form that gets here unpaused is the top one; everything after it counts as
      // covered.
      cover = true;
    }
  }
}

// --- UIComponent -------------------------------------------------------------------------------

std::map<std::string, UIComponent::FormBuilder, std::less<>>& UIComponent::Builders() {
  // A function-local static is created on first use, so builders can be registered during static
  // initialization of other source files.
  static std::map<std::string, FormBuilder, std::less<>> builders;
  return builders;
}

void UIComponent::RegisterFormBuilder(std::string uiFormAssetName, FormBuilder builder) {
  // Registering a name again replaces the earlier builder.
  Builders()[std::move(uiFormAssetName)] = std::move(builder);
}

bool UIComponent::HasFormBuilder(std::string_view name) { return Builders().find(name) != Builders().end(); }

bool UIComponent::AddUIGroup(std::string groupName, int depth) {
  if (HasUIGroup(groupName)) return false;
  // Groups are allocated one by one, so the UIGroup pointers held by forms and callers stay valid
  // when _groups grows.
  auto group = std::make_unique<UIGroup>();
  group->_name = std::move(groupName);
  group->_depth = depth;
  group->_root = world().CreateObject("UI Group - " + group->_name, &transform());
  _groups.push_back(std::move(group));
  return true;
}

bool UIComponent::HasUIGroup(std::string_view name) const { return GetUIGroup(name) != nullptr; }

UIGroup* UIComponent::GetUIGroup(std::string_view name) const {
  for (const auto& g : _groups) {
    if (g->_name == name) return g.get();
  }
  return nullptr;
}

std::vector<UIGroup*> UIComponent::GetAllUIGroups() const {
  std::vector<UIGroup*> out;
  for (const auto& g : _groups) out.push_back(g.get());
  return out;
}

// An unknown group is refused at once with -1 and no event. An unknown asset name still gets a
// serial id here and shows up as a failure event when FinishOpen looks for its builder. Serial ids
// start at 1.
int UIComponent::OpenUIForm(std::string assetName, std::string_view groupName, int priority, bool pauseCovered,
                            std::any userData) {
  if (!HasUIGroup(groupName)) {
    Log::Errorf("UI group '{}' does not exist (opening '{}')", groupName, assetName);
    return -1;
  }
  Loading loading;
  loading.serialId = ++_serial;
  loading.assetName = std::move(assetName);
  loading.groupName = std::string(groupName);
  loading.priority = priority;
  loading.pauseCovered = pauseCovered;
  loading.userData = std::move(userData);
  loading.frame = Time::frameCount();
  loading.startTime = Time::unscaledTime();
  _loading.push_back(std::move(loading));
  return _serial;
}

void UIComponent::Update() {
  const auto frame = Time::frameCount();
  // Due requests are moved out of _loading before any is finished, because builders and form
  // callbacks may call OpenUIForm and grow that vector during the loop.
  std::vector<Loading> ready;
  for (auto it = _loading.begin(); it != _loading.end();) {
    // A request made in the current frame waits, so the caller has its serial id before the form's
    // callbacks and events run.
    if (it->frame < frame) {
      ready.push_back(std::move(*it));
      it = _loading.erase(it);
    } else {
      ++it;
    }
  }
  // Higher priority opens first and equal priorities keep their request order. As each form goes
  // on top of its group, the one finished last ends up uppermost.
  std::stable_sort(ready.begin(), ready.end(), [](const Loading& a, const Loading& b) { return a.priority > b.priority; });
  for (auto& l : ready) FinishOpen(l);
}

void UIComponent::FinishOpen(Loading& loading) {
  UIGroup* group = GetUIGroup(loading.groupName);
  auto* events = FrameworkComponent::Get<EventComponent>();
  std::string error;
  UIFormLogic* logic = nullptr;
  auto builder = Builders().find(loading.assetName);
  if (builder == Builders().end()) {
    error = fmt::format("UI form asset '{}' does not exist", loading.assetName);
  } else if (group && group->Root()) {
    logic = builder->second(world(), group->Root()->transform(), error);
    // A builder may return null without giving a reason, so the failure event gets a general one.
    if (!logic && error.empty()) error = "the form builder failed";
  }
  if (!logic) {
    Log::Errorf("Open UI form '{}' failed: {}", loading.assetName, error);
    if (events) {
      auto* e = ReferencePool::Acquire<OpenUIFormFailureEventArgs>();
      e->SerialId = loading.serialId;
      e->UIFormAssetName = loading.assetName;
      e->UIGroupName = loading.groupName;
      e->ErrorMessage = error;
      e->UserData = loading.userData;
      events->Fire(this, e);
    }
    return;
  }
  auto form = std::make_unique<UIForm>();
  form->_serialId = loading.serialId;
  form->_assetName = loading.assetName;
  form->_group = group;
  form->_pauseCovered = loading.pauseCovered;
  form->_logic = logic;
  form->_object = &logic->sceneObject();
  UIForm* raw = form.get();
  // The form is registered and linked to its logic before OnInit, so form() and lookups by serial
  // id already work there. It joins the group's stack only afterwards.
  _forms.push_back(std::move(form));
  logic->_form = raw;
  logic->OnInit(loading.userData);
  group->_forms.insert(group->_forms.begin(), raw);
  // Must come before SetActive and OnOpen, since SetVisible changes the object only for an
  // available form.
  logic->_available = true;
  logic->_visible = true;
  logic->sceneObject().SetActive(true);
  logic->OnOpen(loading.userData);
  // Runs after OnOpen, so the new form hears its depth, and the forms below hear that they are
  // covered or paused, once it is open. In a paused group the new form gets OnCover and OnPause
  // right here.
  group->Refresh();
  if (events) {
    auto* e = ReferencePool::Acquire<OpenUIFormSuccessEventArgs>();
    e->Form = raw;
    e->Duration = Time::unscaledTime() - loading.startTime;
    e->UserData = loading.userData;
    events->Fire(this, e);
  }
}

// A request still waiting is simply dropped: no form exists yet, so there is no OnClose and no
// completion event.
void UIComponent::CloseUIForm(int serialId, std::any userData) {
  auto loading = std::find_if(_loading.begin(), _loading.end(), [&](const Loading& l) { return l.serialId == serialId; });
  if (loading != _loading.end()) {
    _loading.erase(loading);
    return;
  }
  UIForm* form = GetUIForm(serialId);
  if (!form) {
    Log::Warningf("Can not find UI form '{}'", serialId);
    return;
  }
  CloseUIForm(form, std::move(userData));
}

void UIComponent::CloseUIForm(UIForm* form, std::any userData) {
  if (!IsValidUIForm(form)) return;
  UIGroup* group = form->_group;
  auto& gf = group->_forms;
  // Taken out of the stack before OnClose, so a Refresh triggered from that callback no longer
  // visits this form.
  gf.erase(std::remove(gf.begin(), gf.end(), form), gf.end());
  // Copied because the form is freed below, before the event that reports these values is filled.
  const int serialId = form->_serialId;
  const std::string assetName = form->_assetName;
  if (UIFormLogic* logic = form->Logic()) {
    logic->OnClose(false, userData);
    logic->_available = false;
    world().Destroy(&logic->sceneObject());
  }
  auto it = std::find_if(_forms.begin(), _forms.end(), [&](const auto& f) { return f.get() == form; });
  if (it != _forms.end()) _forms.erase(it);
  // With the form gone from the stack, the forms it covered or paused get OnResume and OnReveal.
  group->Refresh();
  if (auto* events = FrameworkComponent::Get<EventComponent>()) {
    auto* e = ReferencePool::Acquire<CloseUIFormCompleteEventArgs>();
    e->SerialId = serialId;
    e->UIFormAssetName = assetName;
    e->UserData = std::move(userData);
    events->Fire(this, e);
  }
}

void UIComponent::CloseAllLoadedUIForms(std::any userData) {
  // Works on a copy of the list, since each close erases from _forms; a form already closed by
  // another one's OnClose is skipped by the validity check.
  for (UIForm* f : GetAllLoadedUIForms()) CloseUIForm(f, userData);
}

void UIComponent::CloseAllLoadingUIForms() { _loading.clear(); }

void UIComponent::RefocusUIForm(UIForm* form, std::any userData) {
  if (!IsValidUIForm(form)) return;
  UIGroup* group = form->_group;
  auto& gf = group->_forms;
  gf.erase(std::remove(gf.begin(), gf.end(), form), gf.end());
  gf.insert(gf.begin(), form);
  // The order changes first, so a paused or covered form is normally resumed and revealed before
  // OnRefocus. With A, B, C from the top, refocusing C gives C, A, B.
  group->Refresh();
  if (UIFormLogic* logic = form->Logic()) logic->OnRefocus(userData);
}

bool UIComponent::HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
bool UIComponent::HasUIForm(std::string_view name) const { return GetUIForm(name) != nullptr; }

UIForm* UIComponent::GetUIForm(int serialId) const {
  for (const auto& f : _forms) {
    if (f->_serialId == serialId) return f.get();
  }
  return nullptr;
}

// Several forms may share an asset name; this returns the one that finished opening earliest among
// those still loaded.
UIForm* UIComponent::GetUIForm(std::string_view name) const {
  for (const auto& f : _forms) {
    if (f->_assetName == name) return f.get();
  }
  return nullptr;
}

std::vector<UIForm*> UIComponent::GetUIForms(std::string_view name) const {
  std::vector<UIForm*> out;
  for (const auto& f : _forms) {
    if (f->_assetName == name) out.push_back(f.get());
  }
  return out;
}

std::vector<UIForm*> UIComponent::GetAllLoadedUIForms() const {
  std::vector<UIForm*> out;
  for (const auto& f : _forms) out.push_back(f.get());
  return out;
}

bool UIComponent::IsLoadingUIForm(int serialId) const {
  return std::any_of(_loading.begin(), _loading.end(), [&](const Loading& l) { return l.serialId == serialId; });
}

bool UIComponent::IsLoadingUIForm(std::string_view name) const {
  return std::any_of(_loading.begin(), _loading.end(), [&](const Loading& l) { return l.assetName == name; });
}

// Compares addresses only and does not read through the pointer; null gives false.
bool UIComponent::IsValidUIForm(const UIForm* form) const {
  return form && std::any_of(_forms.begin(), _forms.end(), [&](const auto& f) { return f.get() == form; });
}

// At shutdown the logic is told through OnClose(true) with empty user data, without Refresh calls
// or completion events.
void UIComponent::OnDestroy() {
  for (const auto& f : _forms) {
    if (UIFormLogic* logic = f->Logic()) logic->OnClose(true, {});
  }
  _forms.clear();
  _loading.clear();
  // The groups' raw pointers refer to the forms just freed, so these lists are emptied too.
  for (auto& g : _groups) g->_forms.clear();
  FrameworkComponent::OnDestroy();
}

}  // namespace vengine
