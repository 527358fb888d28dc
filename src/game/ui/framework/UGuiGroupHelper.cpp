/*
 * Equips a UI group's root object with a canvas and keeps that canvas at the group's depth.
 * AttachTo finds or adds the helper and hands it the depth; Awake gathers the components, and
 * Start applies the depth again and stretches the rectangle over its parent.
 */
#include "game/ui/framework/UGuiGroupHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/framework/UIComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycaster.h"

namespace Velmora {

void UGuiGroupHelper::Awake() {
  vengine::SceneObject& o = sceneObject();
  if (!o.GetComponent<vengine::RectTransform>()) o.AddComponent<vengine::RectTransform>();
  // An existing canvas is reused; a component is added only where the object lacks one.
  m_CachedCanvas = o.GetComponent<vengine::Canvas>();
  if (!m_CachedCanvas) m_CachedCanvas = o.AddComponent<vengine::Canvas>();
  // A group canvas is a root canvas: it scales the 1920x1080 layout to the screen.
  if (!o.GetComponent<vengine::CanvasScaler>()) o.AddComponent<vengine::CanvasScaler>();
  if (!o.GetComponent<vengine::UIRaycaster>()) o.AddComponent<vengine::UIRaycaster>();
}

void UGuiGroupHelper::SetDepth(int depth) {
  m_Depth = depth;
  Apply();
}

void UGuiGroupHelper::Apply() {
  // SetDepth may come before the canvas is known; the depth stays in m_Depth and Start applies it
  // then.
  if (!m_CachedCanvas) return;
  m_CachedCanvas->overrideSorting = true;
  m_CachedCanvas->sortingOrder = m_Depth;
}

void UGuiGroupHelper::Start() {
  Apply();
  if (auto* rect = GetComponent<vengine::RectTransform>()) {
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->anchoredPosition = {0, 0};
    // With the anchors at the parent's corners, a zero sizeDelta means exactly the parent's size.
    rect->sizeDelta = {0, 0};
  }
}

UGuiGroupHelper* UGuiGroupHelper::AttachTo(vengine::UIGroup& group) {
  vengine::SceneObject* root = group.Root();
  if (!root) return nullptr;
  auto* helper = root->GetComponent<UGuiGroupHelper>();
  if (!helper) helper = root->AddComponent<UGuiGroupHelper>();
  // Runs for an existing helper too, so attaching again refreshes the depth.
  helper->SetDepth(group.Depth());
  return helper;
}

void UGuiGroupHelper::AttachToGroups(vengine::UIComponent& ui) {
  for (vengine::UIGroup* group : ui.GetAllUIGroups()) AttachTo(*group);
}

}  // namespace Velmora
