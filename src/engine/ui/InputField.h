#pragma once
// A one-line text entry. Clicking it (or selecting it with the keyboard) starts SDL text
// input with the candidate window placed at the field, so an IME composes in place: the
// pending composition is shown after the text until the IME commits it. Backspace deletes a
// whole character (UTF-8 aware), Enter ends the edit (onEndEdit), Escape restores the text
// the edit started with. The placeholder shows while the text is empty and not focused.

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace vengine {

class Text;

enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3 };

class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler, public ISubmitHandler {
 public:
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // code points; 0 = none
  Signal<const std::string&> onValueChanged;
  Signal<const std::string&> onEndEdit;

  const std::string& text() const { return _text; }
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  bool isFocused() const { return _focused; }
  const std::string& composition() const { return _composition; }

  /// Starts or ends editing.
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnUpdateSelected(BaseEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

  /// UTF-8 code point count.
  static int CodePointCount(const std::string& s);

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  std::string Filter(const std::string& input) const;
  void Append(const std::string& input);
  void Backspace();
  void UpdateLabel();
  void Set(std::string text, bool notify);

  std::string _text;
  std::string _composition;
  std::string _original;
  bool _focused = false;
  float _caretClock = 0.0f;
};

}  // namespace vengine
