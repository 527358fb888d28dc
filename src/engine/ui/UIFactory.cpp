/*
 * Assembles ready-styled UI controls as small object trees. Most builders start from CreateRect,
 * which makes the child object and its RectTransform, then add an image, the control and any child
 * graphics. Decorative images inside controls turn off raycastTarget, so pointer hits reach the
 * object that carries the control. Callers get back the part they will configure further, and may
 * override whatever the builder set.
 */
#include "engine/ui/UIFactory.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRaycaster.h"

namespace vengine {

SceneObject* UIFactory::CreateCanvas(World& world, const std::string& name, int sortingOrder) {
  SceneObject* o = world.CreateObject(name);
  o->AddComponent<RectTransform>();
  auto* c = o->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  o->AddComponent<CanvasScaler>();
  o->AddComponent<UIRaycaster>();
  return o;
}

// Stretched over the parent, with its own raycaster but no CanvasScaler, which CreateCanvas adds
// at the root.
SceneObject* UIFactory::CreateNestedCanvas(SceneObject* parent, const std::string& name, int sortingOrder) {
  SceneObject* o = parent->world().CreateObject(name, &parent->transform());
  o->AddComponent<RectTransform>()->SetStretch();
  auto* c = o->AddComponent<Canvas>();
  c->overrideSorting = true;
  c->sortingOrder = sortingOrder;
  o->AddComponent<UIRaycaster>();
  return o;
}

// The parent must not be null: it supplies both the world and the transform to attach to.
SceneObject* UIFactory::CreateRect(SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
  SceneObject* o = parent->world().CreateObject(name, &parent->transform());
  o->AddComponent<RectTransform>()->SetAnchored(anchor, position, size);
  return o;
}

Image* UIFactory::CreateImage(SceneObject* parent, const std::string& name, const std::string& sprite, Vector2 anchor,
                              Vector2 position, Vector2 size, Color color) {
  auto* img = CreateRect(parent, name, anchor, position, size)->AddComponent<Image>(sprite);
  img->color = color;
  return img;
}

SceneObject* UIFactory::CreatePanel(SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                                    bool dark) {
  SceneObject* panel = CreateRect(parent, name, anchor, position, size);
  SceneObject* bg = panel->world().CreateObject("Background", &panel->transform());
  const float s = UIStyle::kPanelShadow;
  // Negative margins make the background larger than the panel by the shadow's width on each side.
  // The panel's own rectangle therefore matches the visible card, and children are laid out
  // without allowing for the shadow.
  bg->AddComponent<RectTransform>()->SetStretch({-s, -s, -s, -s});
  auto* img = bg->AddComponent<Image>(dark ? "ui/panel_dark" : "ui/panel");
  img->type = ImageType::Sliced;
  img->pixelsPerUnitMultiplier = UIStyle::kSpriteScale;
  return panel;
}

// Fields that a case does not list keep their present value. Gold, for example, leaves shadowColor
// alone, so a fresh label keeps the default of Text. Font size and alignment are untouched by
// every look, so they can be set before or after this call.
void UIFactory::ApplyLook(Text& t, TextLook look) {
  switch (look) {
    case TextLook::Title:
      t.bold = true;
      t.color = Color::White();
      t.outline = true;
      t.outlineColor = UIStyle::Ink;
      t.outlineWidth = 4;
      t.shadow = true;
      t.shadowOffset = {0, -5};
      t.shadowColor = {0, 0, 0, 0.35f};
      break;
    case TextLook::Body:
      t.bold = false;
      t.color = UIStyle::BodyText;
      t.outline = false;
      t.shadow = false;
      break;
    case TextLook::Label:
      t.bold = true;
      t.color = Color::White();
      t.outline = true;
      t.outlineColor = UIStyle::Ink;
      t.outlineWidth = 3;
      t.shadow = false;
      break;
    case TextLook::Gold:
      t.bold = true;
      t.color = Color::White();
      t.gradient = true;
      t.gradientTop = Hex(0xFFF2A6);
      t.gradientBottom = Hex(0xF5A300);
      t.outline = true;
      t.outlineColor = Hex(0x5A3300);
      t.outlineWidth = 4;
      t.shadow = true;
      t.shadowOffset = {0, -4};
      break;
  }
}

Text* UIFactory::CreateText(SceneObject* parent, const std::string& name, const std::string& text, float fontSize, Vector2 anchor,
                            Vector2 position, Vector2 size, TextLook look) {
  auto* t = CreateRect(parent, name, anchor, position, size)->AddComponent<Text>(text);
  t->fontSize = fontSize;
  ApplyLook(*t, look);
  return t;
}

Button* UIFactory::CreateButton(SceneObject* parent, const std::string& name, const std::string& label, ButtonColor color,
                                Vector2 anchor, Vector2 position, Vector2 size, const std::string& icon, float fontSize) {
  SceneObject* o = CreateRect(parent, name, anchor, position, size);
  // The image sits on the button's own object, which is where Selectable looks for its default
  // graphic to tint.
  auto* bg = o->AddComponent<Image>(std::string(UIStyle::ButtonSprite(color)));
  bg->type = ImageType::Sliced;
  bg->pixelsPerUnitMultiplier = UIStyle::kSpriteScale;
  auto* button = o->AddComponent<Button>();
  button->colors.pressedColor = {0.85f, 0.85f, 0.85f, 1};
  button->colors.selectedColor = {1.0f, 1.0f, 0.86f, 1};
  // The face sits above the bevel: its centre is 4 units above the rectangle's.
  const float faceLift = 4.0f;
  const float inner = size.x - 40;  // room between the rounded ends
  float iconWidth = 0.0f;
  if (!icon.empty()) {
    // For a 420 by 150 button, inner is 380 and the icon is 93 wide. Its centre lies at -190 +
    // 46.5 + 6 = -137.5, so it spans -184 to -91 from the button's middle. The cap of 96 takes
    // over on buttons taller than about 155.
    iconWidth = std::min(size.y * 0.62f, 96.0f);
    // Icon at the left of the face, the label in the rest.
    auto* img = CreateImage(o, "Icon", icon, {0.5f, 0.5f}, {-inner * 0.5f + iconWidth * 0.5f + 6, faceLift}, {iconWidth, iconWidth});
    img->raycastTarget = false;
  }
  if (!label.empty()) {
    // The label loses the icon's width plus 12 and moves right by half of that. In the 420 by 150
    // case the gap is 105, so the label is 275 wide, centred at 52.5, and starts at -85, 6 units
    // after the icon.
    const float gap = iconWidth > 0 ? iconWidth + 12 : 0.0f;
    Text* t = CreateText(o, "Label", label, fontSize, {0.5f, 0.5f}, {gap * 0.5f, faceLift}, {inner - gap, size.y - 24},
                         TextLook::Label);
    // The outline is a darkened version of the button's own shade, 45% of the way to Ink,
    // replacing the plain Ink outline that the Label look has just set.
    t->outlineColor = Color::Lerp(UIStyle::ButtonShade(color), UIStyle::Ink, 0.45f);
    // A label too long for the face shrinks on one line instead of breaking into two.
    t->bestFit = true;
    t->wrap = false;
    t->shadow = true;
    t->shadowOffset = {0, -3};
    t->shadowColor = WithAlpha(UIStyle::ButtonShade(color), 0.6f);
  }
  return button;
}

Button* UIFactory::CreateIconButton(SceneObject* parent, const std::string& name, const std::string& icon, ButtonColor color,
                                    Vector2 anchor, Vector2 position, float size) {
  Button* b = CreateButton(parent, name, "", color, anchor, position, {size, size});
  // CreateButton would put an icon at the left of the face, so this one is added separately and
  // centred. The 4 unit lift matches faceLift there, and the default size of 120 gives an icon of
  // 81.6.
  auto* img = CreateImage(&b->sceneObject(), "Icon", icon, {0.5f, 0.5f}, {0, 4}, {size * 0.68f, size * 0.68f});
  img->raycastTarget = false;
  return b;
}

Slider* UIFactory::CreateSlider(SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
  SceneObject* o = CreateRect(parent, name, anchor, position, size);
  auto* track = o->AddComponent<Image>("ui/pill_dark");
  track->type = ImageType::Sliced;
  track->pixelsPerUnitMultiplier = UIStyle::kSpriteScale;
  auto* slider = o->AddComponent<Slider>();
  // The track image is on the slider's object and would be the default tint target, so turning the
  // transition off keeps its colour the same in every state.
  slider->transition = Transition::None;
  SceneObject* fillArea = CreateRect(o, "FillArea", {0.5f, 0.5f}, {}, {});
  // The fill is inset by 6 units, which leaves a rim of the track visible around it.
  fillArea->GetComponent<RectTransform>()->SetStretch({6, 6, 6, 6});
  SceneObject* fill = CreateRect(fillArea, "Fill", {0, 0}, {}, {});
  auto* frt = fill->GetComponent<RectTransform>();
  // The slider rewrites the x anchors whenever its value is set, while the y anchors stay at 0 and
  // 1 to cover the full height. With sizeDelta at zero the fill is exactly the span between its
  // anchors, so any other size would make it miss the value.
  frt->anchorMin = {0, 0};
  frt->anchorMax = {0.5f, 1};
  frt->pivot = {0, 0.5f};
  frt->sizeDelta = {0, 0};
  auto* fimg = fill->AddComponent<Image>("ui/pill");
  fimg->type = ImageType::Sliced;
  fimg->pixelsPerUnitMultiplier = UIStyle::kSpriteScale;
  fimg->color = Hex(0x5BD33F);
  fimg->raycastTarget = false;
  SceneObject* handleArea = CreateRect(o, "HandleArea", {0.5f, 0.5f}, {}, {});
  // Uses the same side insets as FillArea, so the handle's anchor and the end of the fill fall on
  // the same x for any value.
  handleArea->GetComponent<RectTransform>()->SetStretch({6, 0, 6, 0});
  // Taller than the track by 24, so the knob sticks out 12 units above and below.
  const float knob = size.y + 24;
  auto* handle = CreateImage(handleArea, "Handle", "ui/knob", {0.5f, 0.5f}, {}, {knob, knob});
  handle->raycastTarget = false;
  slider->fillRect = frt;
  slider->handleRect = handle->rectTransform();
  // This comes after both references are assigned, because Set positions the fill and handle
  // through them. With the default range of 0 to 1 it puts the slider at its middle.
  slider->SetValueWithoutNotify(0.5f);
  return slider;
}

Toggle* UIFactory::CreateToggle(SceneObject* parent, const std::string& name, const std::string& label, Vector2 anchor,
                                Vector2 position, float width) {
  SceneObject* o = CreateRect(parent, name, anchor, position, {width, 72});
  auto* hit = o->AddComponent<Image>();
  hit->color = Color::Clear();  // the whole row is clickable
  auto* toggle = o->AddComponent<Toggle>();
  auto* box = CreateImage(o, "Box", "ui/toggle_off", {0, 0.5f}, {0, 0}, {72, 72});
  box->raycastTarget = false;
  auto* on = CreateImage(&box->sceneObject(), "On", "ui/toggle_on", {0.5f, 0.5f}, {}, {72, 72});
  on->raycastTarget = false;
  // The toggle shows and hides this image alone. The box beneath stays visible and serves as the
  // off picture.
  toggle->graphic = on;
  // Set explicitly because the default would be the image on the row object, which is transparent
  // and would show no tint.
  toggle->targetGraphic = box;
  if (!label.empty()) {
    Text* t = CreateText(o, "Label", label, 38, {0, 0.5f}, {}, {width - 96, 72}, TextLook::Body);
    // With the pivot on the left edge, the position below is where the text starts: 92, which is
    // the 72 unit box plus a gap of 20. At the default width of 360 the label is 264 wide and ends
    // at 356, just inside the row.
    t->rectTransform()->pivot = {0, 0.5f};
    t->rectTransform()->anchoredPosition = {92, 0};
    t->alignment = TextAnchor::MiddleLeft;
  }
  return toggle;
}

InputField* UIFactory::CreateInputField(SceneObject* parent, const std::string& name, const std::string& placeholder,
                                        Vector2 anchor, Vector2 position, Vector2 size) {
  SceneObject* o = CreateRect(parent, name, anchor, position, size);
  auto* bg = o->AddComponent<Image>("ui/pill");
  bg->type = ImageType::Sliced;
  bg->pixelsPerUnitMultiplier = UIStyle::kSpriteScale;
  bg->color = Hex(0xF4F7FB);
  auto* field = o->AddComponent<InputField>();
  // The text is 60 units narrower than the field, leaving 30 at each end for the pill's rounding.
  // The placeholder below uses the same rectangle and font size, so the two line up.
  Text* text = CreateText(o, "Text", "", size.y * 0.5f, {0.5f, 0.5f}, {}, {size.x - 60, size.y}, TextLook::Body);
  text->alignment = TextAnchor::MiddleLeft;
  text->wrap = false;
  Text* hint = CreateText(o, "Placeholder", placeholder, size.y * 0.5f, {0.5f, 0.5f}, {}, {size.x - 60, size.y}, TextLook::Body);
  hint->alignment = TextAnchor::MiddleLeft;
  hint->color = WithAlpha(UIStyle::BodyText, 0.45f);
  field->textComponent = text;
  field->placeholder = hint;
  return field;
}

Text* UIFactory::CreateCounter(SceneObject* parent, const std::string& name, const std::string& icon, const std::string& amount,
                               Vector2 anchor, Vector2 position, float width) {
  SceneObject* o = CreateRect(parent, name, anchor, position, {width, 76});
  auto* bg = o->AddComponent<Image>("ui/pill_dark");
  bg->type = ImageType::Sliced;
  bg->pixelsPerUnitMultiplier = UIStyle::kSpriteScale;
  // The icon pokes out of the pill's left end.
  auto* img = CreateImage(o, "Icon", icon, {0, 0.5f}, {-16, 0}, {96, 96});
  img->raycastTarget = false;
  // The text is moved right to leave room for the icon. At the default width of 300 it is 170 wide
  // and centred 40 right of the middle, so it runs from 105 to 275 along the pill. Longer amounts
  // shrink to fit through bestFit.
  Text* t = CreateText(o, "Amount", amount, 44, {0.5f, 0.5f}, {40, 0}, {width - 130, 76}, TextLook::Label);
  t->alignment = TextAnchor::MiddleCenter;
  t->wrap = false;
  t->bestFit = true;
  return t;
}

ScrollSnap* UIFactory::CreateCarousel(SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                                      bool arrows) {
  SceneObject* view = CreateRect(parent, name, anchor, position, size);
  auto* hit = view->AddComponent<Image>();
  hit->color = Color::Clear();  // drags anywhere in the view
  view->AddComponent<RectMask2D>();
  auto* snap = view->AddComponent<ScrollSnap>();
  SceneObject* content = CreateRect(view, "Content", {0.5f, 0.5f}, {}, size);
  snap->content = content->GetComponent<RectTransform>();
  snap->sideScale = 0.85f;
  if (arrows) {
    const float arrow = std::min(110.0f, size.y * 0.4f);
    // The arrows are children of the parent, not of the view, because the view's RectMask2D would
    // clip anything placed outside its ends.
    Button* prev = CreateIconButton(parent, name + "Prev", "icon/play", ButtonColor::Blue, anchor, position, arrow);
    Button* next = CreateIconButton(parent, name + "Next", "icon/play", ButtonColor::Blue, anchor, position, arrow);
    // Centre the arrows on the view's left and right edges, whatever its anchor.
    const Vector2 centreOffset{(0.5f - anchor.x) * size.x, (0.5f - anchor.y) * size.y};
    auto place = [&](Button* b, float side) {
      auto* rt = b->GetComponent<RectTransform>();
      rt->pivot = {0.5f, 0.5f};
      // Half the view, half the arrow and a gap of 16: a view 1200 wide with 110 unit arrows puts
      // their centres 671 to either side of its centre.
      rt->anchoredPosition = position + centreOffset + Vector2{side * (size.x * 0.5f + arrow * 0.5f + 16), 0};
    };
    place(prev, -1);
    place(next, 1);
    // Both arrows use the same sprite, so the previous one is mirrored to point the other way.
    if (Transform* icon = prev->transform().Find("Icon")) icon->sceneObject().GetComponent<Image>()->flipX = true;
    // The arrows live outside the view and can outlast it, so each click looks up the carousel
    // through a Ref and does nothing once it is gone. A captured raw pointer would dangle. The
    // next arrow follows the same rule.
    prev->onClick.AddListener([ref = Ref<ScrollSnap>(snap)] {
      if (ScrollSnap* s = ref.get()) s->PreviousPanel();
    });
    next->onClick.AddListener([ref = Ref<ScrollSnap>(snap)] {
      if (ScrollSnap* s = ref.get()) s->NextPanel();
    });
    snap->previousArrow = &prev->sceneObject();
    snap->nextArrow = &next->sceneObject();
  }
  return snap;
}

}  // namespace vengine
