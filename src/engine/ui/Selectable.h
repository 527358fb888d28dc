#pragma once
// Base of the interactive controls (Button, Toggle, Slider, InputField): interactable flag,
// the visual state (normal, highlighted, pressed, selected, disabled) shown as a colour tint
// on the target graphic, and keyboard/gamepad selection. Subclasses that look different per
// state (greyed buttons, animated buttons) override OnStateChanged.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace vengine {

class Graphic;

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
enum class Transition { None = 0, ColorTint = 1 };

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  Selectable();
  ~Selectable() override;

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  /// Graphic tinted by the state; defaults to a Graphic on the same object (found at Awake).
  Ref<Graphic> targetGraphic;
  /// Reached by Tab / arrows / d-pad.
  bool navigable = true;

  bool interactable() const { return _interactable; }
  void SetInteractable(bool interactable);
  /// Interactable and every canvas group above allows interaction.
  bool IsInteractable() const;
  SelectionState currentState() const { return _state; }
  bool isPointerInside() const { return _pointerInside; }
  bool isPointerDown() const { return _pointerDown; }
  bool hasSelection() const { return _selected; }

  /// Makes this the EventSystem's selected object.
  void Select();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

  static const std::vector<Selectable*>& All() { return s_all; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// Shows the state; the default tints the target graphic.
  virtual void OnStateChanged(SelectionState state);
  void RefreshState();

 private:
  static inline std::vector<Selectable*> s_all;
  SelectionState ComputeState() const;
  SelectionState _state = SelectionState::Normal;
  bool _interactable = true;
  bool _pointerInside = false;
  bool _pointerDown = false;
  bool _selected = false;
  bool _stateApplied = false;
};

}  // namespace vengine
