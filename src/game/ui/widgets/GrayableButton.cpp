/*
 * Remembers the texts, images and target material in Awake and swaps between them and the grey
 * look when the selection state becomes Disabled or Normal. The text lists run in parallel: one
 * index means the same label in each.
 */
#include "game/ui/widgets/GrayableButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Velmora {

void GrayableButton::Awake() {
  vengine::Button::Awake();
  // Children added after this are not greyed, and a text colour changed later is replaced by the
  // remembered one in UnGray.
  for (vengine::Text* text : sceneObject().GetComponentsInChildren<vengine::Text>(true)) {
    m_Texts.emplace_back(text);
    sourceTextColors.push_back(text->color);
    // The null entry keeps the indices in step for a text without an outline; Gray and UnGray skip
    // it.
    textOutlines.emplace_back(text->outline ? text : nullptr);
    sourceOutlineColors.push_back(text->outlineColor);
  }
  for (vengine::Image* image : sceneObject().GetComponentsInChildren<vengine::Image>(true)) m_Images.emplace_back(image);
  sourceMaterial = GetMaterial(targetGraphic.get());
}

void GrayableButton::OnStateChanged(vengine::SelectionState state) {
  vengine::Button::OnStateChanged(state);
  if (state == vengine::SelectionState::Normal) {
    UnGray();
  } else if (state == vengine::SelectionState::Disabled) {
    Gray();
  }
}

void GrayableButton::Gray() {
  for (auto& text : m_Texts) {
    if (text) text->color = m_TextGrayColor;
  }
  for (auto& outline : textOutlines) {
    if (outline) outline->outlineColor = m_OutlineGrayColor;
  }
  for (auto& image : m_Images) SetMaterial(image.get(), m_GrayMaterial);
  SetMaterial(targetGraphic.get(), m_GrayMaterial);
  _grey = true;
}

void GrayableButton::UnGray() {
  for (std::size_t i = 0; i < m_Texts.size(); ++i) {
    if (m_Texts[i]) m_Texts[i]->color = sourceTextColors[i];
  }
  for (std::size_t i = 0; i < textOutlines.size(); ++i) {
    if (textOutlines[i]) textOutlines[i]->outlineColor = sourceOutlineColors[i];
  }
  for (auto& image : m_Images) SetMaterial(image.get(), UIMaterial::Default);
  // Done after the loop because the target can be one of the images and must end with its own
  // material, not the default one.
  SetMaterial(targetGraphic.get(), sourceMaterial);
  _grey = false;
}

}  // namespace Velmora
