/*
 * Creates the backdrops, labels and buttons of the resource update screens and looks up their
 * texts. Each builder makes a new object under the given parent, gives it a RectTransform before
 * its graphic parts, and returns a raw pointer to the object or component. MakeButton uses Label
 * for its caption and then overrides the style Label set.
 */
#include "game/ui/ResourceUpdateUI.h"

#include "engine/core/World.h"
#include "engine/framework/LocalizationComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameEntry.h"

namespace Velmora::ResourceUpdateUI {

vengine::SceneObject* Screen(vengine::World& world, vengine::Transform& parent, const std::string& name, float alpha) {
  vengine::SceneObject* o = world.CreateObject(name, &parent);
  o->AddComponent<vengine::RectTransform>()->SetStretch();
  auto* back = o->AddComponent<vengine::Image>();
  // Only the opacity is the caller's choice: 1 hides what lies behind, 0.92 lets 8% of it show
  // through.
  back->color = vengine::Color{0.05f, 0.07f, 0.12f, alpha};
  back->raycastTarget = true;
  return o;
}

vengine::Text* Label(vengine::SceneObject& parent, const std::string& name, vengine::Vector2 position,
                     vengine::Vector2 size, float fontSize) {
  vengine::SceneObject* o = parent.world().CreateObject(name, &parent.transform());
  // The anchor is the parent's middle, so `position` is an offset from there and {0, 0} means no
  // offset.
  o->AddComponent<vengine::RectTransform>()->SetAnchored({0.5f, 0.5f}, position, size);
  auto* text = o->AddComponent<vengine::Text>();
  text->fontSize = fontSize;
  text->color = vengine::Color::White();
  text->shadow = true;
  return text;
}

// `label` must not be null, because the caption's pointer is written through it.
vengine::Button* MakeButton(vengine::SceneObject& parent, const std::string& name, vengine::Vector2 position,
                            vengine::Text** label) {
  vengine::SceneObject* o = parent.world().CreateObject(name, &parent.transform());
  // The 340 x 100 caption leaves a margin of 10 units at the sides and 5 above and below.
  o->AddComponent<vengine::RectTransform>()->SetAnchored({0.5f, 0.5f}, position, {360, 110});
  auto* face = o->AddComponent<vengine::Image>();
  face->color = vengine::Color{0.98f, 0.72f, 0.18f, 1.0f};
  auto* button = o->AddComponent<vengine::Button>();
  *label = Label(*o, "Text", {0, 0}, {340, 100}, 44);
  (*label)->color = vengine::Color{0.15f, 0.1f, 0.05f, 1.0f};
  (*label)->shadow = false;
  (*label)->bold = true;
  return button;
}

std::string Text(const std::string& key) {
  auto* texts = vengine::FrameworkComponent::Get<vengine::LocalizationComponent>();
  return texts ? texts->GetString(key) : key;
}

}  // namespace Velmora::ResourceUpdateUI
