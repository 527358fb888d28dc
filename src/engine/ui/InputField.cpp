/*
 * Keeps the committed text, the pending IME composition and a caret clock, and rebuilds the label
 * from them. While the field is focused, OnUpdateSelected takes the frame's composition, appends
 * typed text through Filter and then handles the editing keys. ActivateInputField saves the text
 * for Escape and starts SDL text input; DeactivateInputField stops it and reports the result.
 * Clicking, selecting and submitting lead to the first, while deselecting, disabling, Enter and
 * Escape lead to the second.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <cctype>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vengine {

int InputField::CodePointCount(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

void InputField::SetText(std::string text) { Set(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void InputField::Set(std::string text, bool notify) {
  std::string filtered = Filter(text);
  if (filtered == _text) {
    UpdateLabel();
    return;
  }
  _text = std::move(filtered);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(_text);
}

// Whether a minus or a point is allowed depends on _text as well as on what was accepted so far.
// With empty text and DecimalNumber, "-1.5.2" gives "-1.52": the second point is dropped and the
// digit after it stays.
std::string InputField::Filter(const std::string& input) const {
  std::string out;
  int count = CodePointCount(_text);
  for (std::size_t i = 0; i < input.size();) {
    const auto b = static_cast<unsigned char>(input[i]);
    // The lead byte gives the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray continuation
    // byte counts as one, which keeps the loop moving.
    const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    const std::string cp = input.substr(i, len);
    i += len;
    if (cp == "\n" || cp == "\r" || cp == "\t") continue;  // one line
    bool ok = true;
    switch (contentType) {
      case ContentType::IntegerNumber:
        ok = len == 1 && (std::isdigit(b) || (b == '-' && out.empty() && _text.empty()));
        break;
      case ContentType::DecimalNumber:
        ok = len == 1 && (std::isdigit(b) || (b == '-' && out.empty() && _text.empty()) ||
                          (b == '.' && _text.find('.') == std::string::npos && out.find('.') == std::string::npos));
        break;
      case ContentType::Alphanumeric:
        ok = len == 1 && std::isalnum(b);
        break;
      case ContentType::Standard:
        break;
    }
    if (!ok) continue;
    // With a limit of 5 and "abc" present, "defg" yields "de".
    if (characterLimit > 0 && count >= characterLimit) break;
    out += cp;
    ++count;
  }
  return out;
}

void InputField::Append(const std::string& input) {
  // Filter counts the current text, so it returns only what still fits.
  const std::string add = Filter(input);
  if (add.empty()) return;
  _text += add;
  UpdateLabel();
  onValueChanged.Invoke(_text);
}

void InputField::Backspace() {
  if (_text.empty()) return;
  std::size_t i = _text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(_text[i]) & 0xC0) == 0x80) --i;
  _text.erase(i);
  UpdateLabel();
  onValueChanged.Invoke(_text);
}

void InputField::ActivateInputField() {
  if (_focused || !IsInteractable()) return;
  _focused = true;
  _original = _text;
  _composition.clear();
  _caretClock = 0.0f;
  if (const auto* rt = GetComponent<RectTransform>()) {
    const RectF r = rt->ScreenRect();
    SDL_Rect ime{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
    SDL_SetTextInputRect(&ime);
  }
  SDL_StartTextInput();
  UpdateLabel();
}

void InputField::DeactivateInputField() {
  if (!_focused) return;
  // Cleared before onEndEdit runs, so a listener that deactivates the field again returns at once
  // instead of reporting twice.
  _focused = false;
  _composition.clear();
  SDL_StopTextInput();
  UpdateLabel();
  onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (!IsInteractable()) return;
  Select();
  // If Select already started the edit through OnSelect, this call returns at once and the saved
  // original stays as it was.
  ActivateInputField();
  e.Use();
}

void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::OnSubmit(BaseEventData& e) {
  if (!_focused) ActivateInputField();
  e.Use();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnUpdateSelected(BaseEventData& e) {
  if (!_focused || !e.input) return;
  // Keys of this frame belong to the text, including the Enter that ends the edit.
  e.Use();
  const InputState& in = *e.input;
  _composition = in.textEditing().composition;
  // Text goes in before the keys are handled, so characters arriving in the same frame as Enter
  // are part of what onEndEdit reports.
  if (!in.textInput().empty()) Append(in.textInput());
  for (const SDL_Keysym& k : in.keyPresses()) {
    switch (k.sym) {
      case SDLK_BACKSPACE:
        if (_composition.empty()) Backspace();
        break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        if (_composition.empty()) DeactivateInputField();  // stays selected for navigation
        break;
      case SDLK_ESCAPE:
        // onEndEdit still fires on this path, with the restored text; onValueChanged does not.
        _text = _original;
        _composition.clear();
        DeactivateInputField();
        break;
      default:
        break;
    }
  }
  UpdateLabel();
}

void InputField::LateUpdate() {
  if (!_focused) return;
  _caretClock += Time::unscaledDeltaTime();
  UpdateLabel();
}

void InputField::UpdateLabel() {
  // On for the first 0.55 s of each second: a clock of 1.3 shows the caret, 1.7 hides it.
  const bool caretOn = _focused && std::fmod(_caretClock, 1.0f) < 0.55f;
  if (Text* t = textComponent.get()) {
    t->text = _text + _composition + (caretOn ? "|" : "");
  }
  if (Text* p = placeholder.get()) p->SetEnabled(_text.empty() && _composition.empty() && !_focused);
}

}  // namespace vengine
