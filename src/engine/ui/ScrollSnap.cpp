/*
 * Moves a row of panels by one number, _position, measured in units from the first panel. Dragging
 * changes it directly; GoToPanel and the end of a drag choose a _target that Update then eases
 * towards. Apply turns the position into panel offsets, scales and arrow visibility, and Settle
 * reports the arrival. Panel indices count the list from panels(), so activating or removing a
 * child shifts the ones after it.
 */
#include "engine/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace vengine {

std::vector<RectTransform*> ScrollSnap::panels() const {
  std::vector<RectTransform*> out;
  RectTransform* c = content.get();
  if (!c) return out;
  for (Transform* child : c->transform().children()) {
    SceneObject& o = child->sceneObject();
    if (!o.activeSelf() || o.isDestroyed()) continue;
    if (auto* rt = o.GetComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}

float ScrollSnap::Spacing() const {
  if (panelSpacing > 0.0f) return panelSpacing;
  const auto* rt = GetComponent<RectTransform>();
  const float w = rt ? rt->rect().w : 0.0f;
  // The fallback keeps the result above zero, since callers divide by it.
  return w > 1.0f ? w : 100.0f;
}

int ScrollSnap::centeredIndex() const {
  const int n = panelCount();
  if (n == 0) return 0;
  return std::clamp(static_cast<int>(std::lround(_position / Spacing())), 0, n - 1);
}

void ScrollSnap::GoToPanel(int index, bool instant) {
  const int n = panelCount();
  if (n == 0) return;
  _target = std::clamp(index, 0, n - 1);
  _forceNotify = true;
  _settled = false;
  _dragging = false;
  if (instant) {
    _position = _target * Spacing();
    Apply();
    Settle();
  }
}

void ScrollSnap::Settle() {
  _settled = true;
  if (_forceNotify || _target != _lastNotified) {
    const int previous = _lastNotified;
    // Both fields are updated before the signal, so a GoToPanel made by a listener keeps its own
    // _forceNotify.
    _lastNotified = _target;
    _forceNotify = false;
    onPanelCentered.Invoke(_target, previous);
  }
}

void ScrollSnap::Update() {
  const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (!_dragging && !_settled) {
    const float goal = _target * Spacing();
    // The share covered depends on elapsed time, not on the number of frames: snapSpeed 12 at 1/60
    // s covers 1 - e^-0.2, about 18% of what is left.
    _position += (goal - _position) * (1.0f - std::exp(-snapSpeed * dt));
    if (std::fabs(goal - _position) < 0.5f) {
      _position = goal;
      Apply();
      Settle();
    }
  }
  Apply();
}

void ScrollSnap::Apply() {
  const float spacing = Spacing();
  const std::vector<RectTransform*> list = panels();
  for (std::size_t i = 0; i < list.size(); ++i) {
    RectTransform* p = list[i];
    p->anchorMin = p->anchorMax = {0.5f, 0.5f};
    p->anchoredPosition.x = static_cast<float>(i) * spacing;
    if (sideScale != 1.0f) {
      // At sideScale 0.8, a panel half a spacing away gets scale 0.9; beyond one spacing it stays
      // at 0.8.
      const float d = Mathf::Clamp01(std::fabs(static_cast<float>(i) * spacing - _position) / spacing);
      const float s = Mathf::LerpUnclamped(1.0f, sideScale, d);
      p->transform().SetLocalScale({s, s, 1});
    }
  }
  if (RectTransform* c = content.get()) c->anchoredPosition.x = -_position;
  const int n = static_cast<int>(list.size());
  if (SceneObject* prev = previousArrow.get()) prev->SetActive(_target > 0);
  if (SceneObject* next = nextArrow.get()) next->SetActive(_target < n - 1);
}

void ScrollSnap::OnInitializePotentialDrag(PointerEventData&) { _velocity = 0.0f; }

void ScrollSnap::OnBeginDrag(PointerEventData&) {
  _dragging = true;
  _settled = false;
  _velocity = 0.0f;
  _dragStartIndex = centeredIndex();
}

void ScrollSnap::OnDrag(PointerEventData& e) {
  if (!_dragging) return;
  const auto* rt = GetComponent<RectTransform>();
  const float scale = rt && rt->canvasScale() > 0 ? rt->canvasScale() : 1.0f;
  // Pixels become canvas units with the sign turned: a drag of 30 px to the left at scale 1.5 adds
  // 20 to the position.
  float delta = -e.delta.x / scale;
  const float maxPos = std::max(0, panelCount() - 1) * Spacing();
  if ((_position < 0.0f && delta < 0) || (_position > maxPos && delta > 0)) delta *= 0.35f;  // rubber band
  _position += delta;
  const float dt = std::max(Time::unscaledDeltaTime(), 1e-3f);
  _velocity = Mathf::LerpUnclamped(_velocity, delta / dt, 0.6f);
  Apply();
}

void ScrollSnap::OnEndDrag(PointerEventData&) {
  if (!_dragging) return;
  _dragging = false;
  int index = centeredIndex();
  // A flick counts only if the nearest panel is still the starting one, so a long fast drag does
  // not skip an extra panel.
  if (std::fabs(_velocity) > flickSpeed && index == _dragStartIndex) index += _velocity > 0 ? 1 : -1;
  _target = std::clamp(index, 0, std::max(0, panelCount() - 1));
  _settled = false;
}

void ScrollSnap::OnScroll(PointerEventData& e) {
  if (e.scrollDelta.y < 0 || e.scrollDelta.x > 0) NextPanel();
  else if (e.scrollDelta.y > 0 || e.scrollDelta.x < 0) PreviousPanel();
}

}  // namespace vengine
