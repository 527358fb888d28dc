#pragma once
// Builders for the common UI pieces in the game's style (UIStyle). Each returns the created
// object or control; positions and sizes are canvas units, anchors/pivots as RectTransform.
//
//   SceneObject* canvas = UIFactory::CreateCanvas(world, "MainCanvas", 0);
//   Button* start = UIFactory::CreateButton(canvas, "Start", "START", ButtonColor::Green,
//                                           {0.5f, 0.0f}, {0, 140}, {420, 150});
//   start->onClick.AddListener([] { ... });
//   UIFactory::CreateText(canvas, "Title", "Velmora Drive", 96, {0.5f, 1}, {0, -120}, {1200, 140});

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UIStyle.h"

namespace vengine {

class World;
class SceneObject;
class Image;
class Text;
class Button;
class Slider;
class Toggle;
class InputField;
class ScrollSnap;

enum class TextLook {
  Title = 0,  // bold white, dark outline and shadow
  Body = 1,   // regular dark text for light panels
  Label = 2,  // bold white with a dark outline (button labels, HUD)
  Gold = 3,   // bold gold gradient with a dark outline (rewards)
};

class UIFactory {
 public:
  /// A root canvas (overlay, scaled from 1920x1080 matching 0.5) that receives pointer input.
  static SceneObject* CreateCanvas(World& world, const std::string& name, int sortingOrder);
  /// A nested canvas with its own sorting order.
  static SceneObject* CreateNestedCanvas(SceneObject* parent, const std::string& name, int sortingOrder);
  static SceneObject* CreateRect(SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size);
  static Image* CreateImage(SceneObject* parent, const std::string& name, const std::string& sprite, Vector2 anchor,
                            Vector2 position, Vector2 size, Color color = Color::White());
  /// A rounded card with a soft shadow; children go under the returned object.
  static SceneObject* CreatePanel(SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                                  bool dark = false);
  static Text* CreateText(SceneObject* parent, const std::string& name, const std::string& text, float fontSize, Vector2 anchor,
                          Vector2 position, Vector2 size, TextLook look = TextLook::Title);
  /// A bevelled button with a bold label and an optional icon left of it.
  static Button* CreateButton(SceneObject* parent, const std::string& name, const std::string& label, ButtonColor color,
                              Vector2 anchor, Vector2 position, Vector2 size, const std::string& icon = {}, float fontSize = 48);
  /// A square bevelled button showing only an icon.
  static Button* CreateIconButton(SceneObject* parent, const std::string& name, const std::string& icon, ButtonColor color,
                                  Vector2 anchor, Vector2 position, float size = 120);
  static Slider* CreateSlider(SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size);
  static Toggle* CreateToggle(SceneObject* parent, const std::string& name, const std::string& label, Vector2 anchor,
                              Vector2 position, float width = 360);
  static InputField* CreateInputField(SceneObject* parent, const std::string& name, const std::string& placeholder,
                                      Vector2 anchor, Vector2 position, Vector2 size);
  /// A dark pill with an icon and an amount (gold, gems); the amount text is returned.
  static Text* CreateCounter(SceneObject* parent, const std::string& name, const std::string& icon, const std::string& amount,
                             Vector2 anchor, Vector2 position, float width = 300);
  /// A snapping carousel: a clipped viewport whose content holds the panels (add them under
  /// `carousel->content`), with previous/next arrow buttons outside its ends.
  static ScrollSnap* CreateCarousel(SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                                    bool arrows = true);
  static void ApplyLook(Text& text, TextLook look);
};

}  // namespace vengine
