/*
 * Draws the pictures of road items in code and assembles the objects that use them. Each Create
 * function first defines its sprites under a name, then builds a root object with the trigger and
 * behaviour, and puts the pictures in children. The sizes given to the renderers and the positions
 * of the children are tied to the pixel layouts above them, so the two have to be changed
 * together. MilestoneController uses the sign builder as its pool's template.
 */
#include "game/world/RoadItemArt.h"

#include <array>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "game/app/GameArt.h"
#include "game/world/CollectableItem.h"
#include "game/world/MilestoneSignboard.h"
#include "game/world/WorldText.h"

namespace Velmora {
namespace {

using vengine::Color;
using vengine::Paint;
using vengine::PixelCanvas;
using vengine::Vector2;

// --- Pictures ----------------------------------------------------------------------------------

struct CoinLook {
  // Face value, which CreateCollectable looks up and CoinSprite puts into the sprite's name.
  int value;
  Color face, rim, shine;
  float radius;  // pixels on a 128 canvas
};

// One look per coin value accepted in segment scenery. The radius grows with the value and has to
// stay below 64, half the canvas.
constexpr std::array<CoinLook, 4> kCoins = {{
    {5, Color::FromBytes(226, 160, 90), Color::FromBytes(150, 90, 40), Color::FromBytes(250, 205, 150), 40},
    {25, Color::FromBytes(205, 210, 220), Color::FromBytes(120, 125, 140), Color::FromBytes(245, 248, 255), 46},
    {100, Color::FromBytes(255, 206, 60), Color::FromBytes(190, 130, 10), Color::FromBytes(255, 240, 160), 52},
    {500, Color::FromBytes(255, 120, 60), Color::FromBytes(170, 50, 20), Color::FromBytes(255, 210, 170), 58},
}};

// A value of 25 gives "road/coin25". Definition and use both go through here, so the names cannot
// drift apart.
std::string CoinSprite(int value) { return "road/coin" + std::to_string(value); }

void DefineCoin(const CoinLook& look) {
  // The look is captured by value, so the painting function does not depend on the caller's
  // reference.
  GameArt::Ensure(CoinSprite(look.value), {128, 128, [look](PixelCanvas& c) {
                    const Vector2 centre{64, 64};
                    // Shadow, 4 pixels lower than the coin. It comes first so that the coin covers
                    // all but its lower edge.
                    c.FillCircle({64, 68}, look.radius, Paint::Solid(Color{0, 0, 0, 0.25f}));
                    c.FillCircle(centre, look.radius, Paint::Vertical(look.shine, look.rim));
                    // The face takes 0.78 of the radius, so a coin of radius 40 keeps a rim about
                    // 9 pixels wide.
                    c.FillCircle(centre, look.radius * 0.78f, Paint::Vertical(look.face, look.rim));
                    c.StrokeCircle(centre, look.radius * 0.78f, 3, Paint::Solid(look.rim));
                    // A star on the face: bigger coins read bigger at a glance.
                    std::array<Vector2, 10> star{};
                    for (int i = 0; i < 10; ++i) {
                      // Even corners are the star's tips and odd ones its notches: 20 and 8.8
                      // pixels from the centre for a radius of 40.
                      const float r = (i % 2 == 0 ? 0.5f : 0.22f) * look.radius;
                      // Starts straight up, since y grows downwards here, and moves on by 36
                      // degrees, so ten corners make a full turn.
                      const float a = -1.5708f + static_cast<float>(i) * 0.6283f;
                      star[static_cast<std::size_t>(i)] = {64 + r * std::cos(a), 64 + r * std::sin(a)};
                    }
                    c.FillPolygon(star, Paint::Solid(look.shine));
                    // A soft highlight at the upper left, placed and sized in proportion to the
                    // radius so that it suits each coin.
                    c.FillEllipse({64 - look.radius * 0.35f, 64 - look.radius * 0.45f}, {look.radius * 0.18f, look.radius * 0.1f},
                                  Paint::Solid(Color{1, 1, 1, 0.7f}));
                  }, {}, {0.5f, 0.5f}, 128.0f});
}

void DefineFuelCan() {
  // 128 pixels at 96 per unit come to about 1.33, the size CreateCollectable sets for the can.
  GameArt::Ensure("road/fuel", {128, 128, [](PixelCanvas& c) {
                    const Color red = Color::FromBytes(220, 40, 40), dark = Color::FromBytes(140, 20, 20);
                    c.FillRoundedRect({30, 30, 72, 90}, 10, Paint::Solid(Color{0, 0, 0, 0.25f}));
                    c.FillRoundedRect({26, 24, 72, 92}, 10, Paint::Vertical(Color::FromBytes(255, 90, 80), red));
                    c.StrokeRoundedRect({26, 24, 72, 92}, 10, 4, Paint::Solid(dark));
                    c.FillRoundedRect({40, 6, 24, 22}, 5, Paint::Solid(Color::FromBytes(60, 60, 60)));
                    c.FillLine({70, 24}, {92, 10}, 8, Paint::Solid(Color::FromBytes(60, 60, 60)));
                    // the fuel drop on the label
                    c.FillRoundedRect({40, 52, 44, 44}, 8, Paint::Solid(Color::FromBytes(255, 230, 120)));
                    c.FillCircle({62, 80}, 11, Paint::Solid(dark));
                    // The triangle's base, 20 pixels wide at y = 76, lies just inside the circle
                    // of radius 11, so the two shapes join into one drop without corners sticking
                    // out.
                    const std::array<Vector2, 3> tip = {Vector2{62, 56}, Vector2{52, 76}, Vector2{72, 76}};
                    c.FillPolygon(tip, Paint::Solid(dark));
                  }, {}, {0.5f, 0.5f}, 96.0f});
}

void DefineGem() {
  GameArt::Ensure("road/gem", {128, 128, [](PixelCanvas& c) {
                    const std::array<Vector2, 5> gem = {Vector2{34, 44}, Vector2{50, 26}, Vector2{78, 26}, Vector2{94, 44},
                                                        Vector2{64, 100}};
                    // The body is filled before the outline and the shine, which are painted over
                    // it.
                    c.FillPolygon(gem, Paint::Vertical(Color::FromBytes(140, 240, 255), Color::FromBytes(20, 120, 220)));
                    c.StrokePolyline(gem, 3, Paint::Solid(Color::FromBytes(10, 70, 150)), true);
                    const std::array<Vector2, 3> shine = {Vector2{50, 30}, Vector2{62, 30}, Vector2{44, 44}};
                    c.FillPolygon(shine, Paint::Solid(Color{1, 1, 1, 0.7f}));
                  }, {}, {0.5f, 0.5f}, 128.0f});
}

void DefineSign() {
  // 160 by 256 pixels at 100 per unit give 1.6 by 2.56, the size CreateMilestoneSign sets for the
  // board.
  GameArt::Ensure("road/sign", {160, 256, [](PixelCanvas& c) {
                    const Color wood = Color::FromBytes(150, 95, 50), woodDark = Color::FromBytes(95, 55, 25);
                    // The post starts at y = 90, two pixels above the lower edge of the board
                    // drawn over it, so no gap shows between them. It runs to the bottom of the
                    // canvas, where the sign meets the ground.
                    c.FillRoundedRect({72, 90, 16, 166}, 4, Paint::Vertical(wood, woodDark));
                    c.FillRoundedRect({8, 14, 144, 84}, 14, Paint::Solid(Color{0, 0, 0, 0.25f}));
                    c.FillRoundedRect({4, 8, 152, 84}, 14, Paint::Vertical(Color::FromBytes(255, 250, 235), Color::FromBytes(235, 220, 190)));
                    c.StrokeRoundedRect({4, 8, 152, 84}, 14, 6, Paint::Solid(woodDark));
                  }, {}, {0.5f, 0.0f}, 100.0f});
  GameArt::Ensure("road/sign-flag", {96, 96, [](PixelCanvas& c) {
                    // The pole stands at x = 14 of 96, close to the 0.15 given as the horizontal
                    // anchor below, so the flag is positioned by the foot of its pole.
                    c.FillLine({14, 90}, {14, 6}, 6, Paint::Solid(Color::FromBytes(80, 80, 80)));
                    const std::array<Vector2, 4> flag = {Vector2{16, 8}, Vector2{88, 20}, Vector2{16, 46}, Vector2{16, 8}};
                    c.FillPolygon(flag, Paint::Vertical(Color::FromBytes(255, 220, 60), Color::FromBytes(255, 120, 30)));
                  }, {}, {0.15f, 0.0f}, 100.0f});
}

}  // namespace

// Builds a coin, gem or fuel can under `parent` and returns its root. Tag, layer, trigger and
// CollectableItem sit on the root, the sprite on a child. For gold, `value` has to be one of those
// in kCoins, as no other coin picture is defined here.
vengine::SceneObject* CreateCollectable(vengine::Transform& parent, CollectableItemType type, int value) {
  vengine::World& world = parent.sceneObject().world();
  vengine::SceneObject* root = world.CreateObject(type == CollectableItemType::Fuel ? "FuelCan" : "Coin", &parent);
  root->SetTag("CollectableItem");
  root->SetLayer(vengine::Physics2D::kCollectableLayer);
  vengine::SceneObject* picture = world.CreateObject("Sprite", &root->transform());
  std::string sprite;
  // Gems keep this radius; the other types set their own below.
  float radius = 0.45f;
  switch (type) {
    case CollectableItemType::Fuel:
      DefineFuelCan();
      sprite = "road/fuel";
      radius = 0.6f;
      break;
    case CollectableItemType::Gem:
      DefineGem();
      sprite = "road/gem";
      break;
    case CollectableItemType::Gold:
      for (const CoinLook& look : kCoins) {
        if (look.value == value) DefineCoin(look);
      }
      sprite = CoinSprite(value);
      // Each comparison adds 0 or 1 step: 5 gives 0.35, 25 gives 0.40, and both 100 and 500 give
      // 0.45.
      radius = 0.35f + 0.05f * static_cast<float>(value >= 25) + 0.05f * static_cast<float>(value >= 100);
      break;
  }
  auto* renderer = picture->AddComponent<vengine::SpriteRenderer>(sprite);
  renderer->SetSortingLayer("Foreground");
  // The sprite is a little wider than the trigger, but small coins do not fill their canvas: the 5
  // coin shows a radius of about 0.24 inside a trigger of 0.35, so it is picked up slightly before
  // it is touched.
  renderer->size = type == CollectableItemType::Fuel ? Vector2{1.33f, 1.33f} : Vector2{radius * 2.2f, radius * 2.2f};
  auto* collider = root->AddComponent<vengine::CircleCollider2D>();
  collider->SetRadius(radius);
  // As a trigger it reports contact without blocking what drives through it.
  collider->SetTrigger(true);
  auto* item = root->AddComponent<CollectableItem>();
  item->SetItem(type, value);
  item->SetParts(renderer, collider);
  return root;
}

// Builds a sign whose root is at the foot of the post, so the caller can put it straight on the
// ground. The label starts without a distance; MilestoneController sets it each time it places the
// sign.
vengine::SceneObject* CreateMilestoneSign(vengine::Transform& parent) {
  DefineSign();
  vengine::World& world = parent.sceneObject().world();
  vengine::SceneObject* root = world.CreateObject("Milestone", &parent);
  root->SetLayer(vengine::Physics2D::kCollectableLayer);
  vengine::SceneObject* board = world.CreateObject("Board", &root->transform());
  auto* boardSprite = board->AddComponent<vengine::SpriteRenderer>("road/sign");
  boardSprite->SetSortingLayer("Default");
  boardSprite->size = {1.6f, 2.56f};
  vengine::SceneObject* label = world.CreateObject("Miles", &root->transform());
  // The middle of the painted board: it spans pixels 8 to 92 from the top, centre 50, and 2.56 -
  // 0.50 is 2.06.
  label->transform().SetLocalPosition({0, 2.06f, 0});
  auto* text = label->AddComponent<WorldText>();
  text->height = 0.5f;
  text->style.bold = true;
  text->style.color = Color::FromBytes(90, 50, 20);
  text->SetSortingLayer("Default");
  // Board, label and flag share a sorting layer, so the order numbers keep the text in front of
  // the board and the flag in front of both.
  text->SetOrderInLayer(1);
  vengine::SceneObject* effect = world.CreateObject("Effect", &root->transform());
  effect->transform().SetLocalPosition({0.3f, 2.6f, 0});
  auto* flag = effect->AddComponent<vengine::SpriteRenderer>("road/sign-flag");
  flag->size = {0.96f, 0.96f};
  flag->SetSortingLayer("Default");
  flag->SetOrderInLayer(2);
  // Hidden until MilestoneSignboard shows it when the player passes.
  effect->SetActive(false);

  // The passed look: a quick bounce of the board.
  auto* animator = root->AddComponent<vengine::Animator>();
  auto idle = std::make_shared<vengine::AnimationClip>("Idle");
  auto passed = std::make_shared<vengine::AnimationClip>("Passed");
  // "Board" has to match the name of the child created above, since the clip finds its target by
  // it. The board swells to 1.25 within 0.15 seconds and is back at 1 by 0.4.
  passed->Add("Board", vengine::AnimProperty::ScaleUniform,
              {{0.0f, 1.0f}, {0.15f, 1.25f, vengine::AnimEase::OutQuad}, {0.4f, 1.0f, vengine::AnimEase::OutBack}});
  animator->AddState("Idle", idle);
  animator->AddState("Passed", passed);
  // The "Passed" condition is the bool that MilestoneSignboard sets on contact and clears in
  // Depose, so the spelling must agree in both places. The way back to Idle lets a reused sign
  // bounce again.
  animator->AddTransition("Idle", "Passed", {{"Passed", vengine::ConditionKind::IfTrue}});
  animator->AddTransition("Passed", "Idle", {{"Passed", vengine::ConditionKind::IfFalse}});

  auto* trigger = root->AddComponent<vengine::BoxCollider2D>();
  trigger->SetSize({1.0f, 6.0f});
  // Half the height, which raises the box so that it reaches from the foot of the sign to 6 units
  // up and also catches a player passing in the air.
  trigger->SetOffset({0, 3.0f});
  trigger->SetTrigger(true);
  // Comes last because the label, the effect and the animator have to exist before they can be
  // handed over.
  root->AddComponent<MilestoneSignboard>()->SetParts(text, effect, animator);
  return root;
}

}  // namespace Velmora
