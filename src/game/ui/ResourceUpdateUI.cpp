#include "game/ui/ResourceUpdateUI.h"

#include "engine/core/World.h"
#include "engine/framework/LocalizationComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameEntry.h"

namespace Velmora::ResourceUpdateUI {

velmora::SceneObject* Screen(velmora::World& world, velmora::Transform& parent, const std::string& name, float alpha) {
  velmora::SceneObject* o = world.CreateObject(name, &parent);
  o->AddComponent<velmora::RectTransform>()->SetStretch();
  auto* back = o->AddComponent<velmora::Image>();
  back->color = velmora::Color{0.05f, 0.07f, 0.12f, alpha};
  back->raycastTarget = true;
  return o;
}

velmora::Text* Label(velmora::SceneObject& parent, const std::string& name, velmora::Vector2 position,
                     velmora::Vector2 size, float fontSize) {
  velmora::SceneObject* o = parent.world().CreateObject(name, &parent.transform());
  o->AddComponent<velmora::RectTransform>()->SetAnchored({0.5f, 0.5f}, position, size);
  auto* text = o->AddComponent<velmora::Text>();
  text->fontSize = fontSize;
  text->color = velmora::Color::White();
  text->shadow = true;
  return text;
}

velmora::Button* MakeButton(velmora::SceneObject& parent, const std::string& name, velmora::Vector2 position,
                            velmora::Text** label) {
  velmora::SceneObject* o = parent.world().CreateObject(name, &parent.transform());
  o->AddComponent<velmora::RectTransform>()->SetAnchored({0.5f, 0.5f}, position, {360, 110});
  auto* face = o->AddComponent<velmora::Image>();
  face->color = velmora::Color{0.98f, 0.72f, 0.18f, 1.0f};
  auto* button = o->AddComponent<velmora::Button>();
  *label = Label(*o, "Text", {0, 0}, {340, 100}, 44);
  (*label)->color = velmora::Color{0.15f, 0.1f, 0.05f, 1.0f};
  (*label)->shadow = false;
  (*label)->bold = true;
  return button;
}

std::string Text(const std::string& key) {
  auto* texts = velmora::FrameworkComponent::Get<velmora::LocalizationComponent>();
  return texts ? texts->GetString(key) : key;
}

}  // namespace Velmora::ResourceUpdateUI
