#pragma once
// A horizontal carousel that snaps to one centred panel. The panels are the active children
// of `content`, placed `panelSpacing` units apart (default: this object's width); dragging
// moves them, releasing snaps to the nearest panel (a quick flick goes one further), and
// GoToPanel moves there. When the movement settles, onPanelCentered(centred, previous) fires
// after every GoToPanel and after drags that changed the panel. Runs on unscaled time by
// default, so it works while the game is paused.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Signal.h"

namespace vengine {

class RectTransform;

class ScrollSnap : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Ref<RectTransform> content;
  float panelSpacing = 0.0f;   // units between panel centres; 0 = this rectangle's width
  float snapSpeed = 12.0f;     // 1/s, exponential approach
  float flickSpeed = 900.0f;   // units/s of release speed that moves one more panel
  float sideScale = 1.0f;      // scale of a panel one spacing away from the centre
  bool useUnscaledTime = true;
  Ref<SceneObject> previousArrow;
  Ref<SceneObject> nextArrow;
  Signal<int, int> onPanelCentered;

  std::vector<RectTransform*> panels() const;
  int panelCount() const { return static_cast<int>(panels().size()); }
  /// The panel nearest the centre right now.
  int centeredIndex() const;
  /// The panel being moved to (or rested on).
  int targetIndex() const { return _target; }
  bool isSettled() const { return _settled && !_dragging; }
  float position() const { return _position; }

  void GoToPanel(int index, bool instant = false);
  void NextPanel() { GoToPanel(_target + 1); }
  void PreviousPanel() { GoToPanel(_target - 1); }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void Update() override;

 private:
  float Spacing() const;
  void Apply();
  void Settle();

  float _position = 0.0f;
  float _velocity = 0.0f;
  int _target = 0;
  int _dragStartIndex = 0;
  int _lastNotified = 0;
  bool _forceNotify = false;
  bool _settled = true;
  bool _dragging = false;
};

}  // namespace vengine
