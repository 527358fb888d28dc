/*
 * Builds a small engine around one window size so that a test can lay out, draw and click real UI
 * objects. The constructor wires the platform, world and systems together, and the builder methods
 * then add objects to that world as a tree of canvases, rectangles, images and buttons. Input
 * helpers only queue SDL events; a later frame pumps them and ticks the world, so effects show
 * after that frame. Builders need a platform that was created successfully.
 */
#pragma once
// A headless UI world: platform (dummy video, software renderer), world, render, UI and event
// systems, plus small builders and a click through the real SDL event queue.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/ui/UISystem.h"

namespace vengine::test {

class UIWorld {
 public:
  explicit UIWorld(int w = 1920, int h = 1080) {
    PlatformConfig c;
    c.headless = true;
    c.width = w;
    c.height = h;
    platform = Platform::Create(c);
    // On failure the world and the systems stay null, which is why tests assert on platform before
    // calling a builder.
    if (!platform) return;
    world = std::make_unique<World>();
    render = std::make_unique<RenderSystem>(*world, platform->renderer());
    ui = std::make_unique<UISystem>(*world, platform->renderer(), render.get());
    events = std::make_unique<EventSystem>(*world, platform->input(), *ui);
  }
  // Systems go in reverse order of creation, before the world they were given by reference. The
  // platform, declared first among the members, is destroyed last, after this body.
  ~UIWorld() {
    events.reset();
    ui.reset();
    render.reset();
    world.reset();
  }

  SceneObject* Canvas(const std::string& name, int order, SceneObject* parent = nullptr, bool overrideSorting = false) {
    SceneObject* o = world->CreateObject(name, parent ? &parent->transform() : nullptr);
    o->AddComponent<RectTransform>();
    // The qualifier is needed: inside this class, plain Canvas names the method.
    auto* c = o->AddComponent<vengine::Canvas>();
    c->sortingOrder = order;
    c->overrideSorting = overrideSorting;
    if (!parent) o->AddComponent<CanvasScaler>();
    if (parent) o->GetComponent<RectTransform>()->SetStretch();
    o->AddComponent<UIRaycaster>();
    return o;
  }
  // Positions are in canvas units with y up. At 1920x1080, anchor {1, 1}, pos {-20, -20} and size
  // {200, 100} give a screen rectangle at x 1700, y 20.
  SceneObject* Rect(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    SceneObject* o = world->CreateObject(name, &parent->transform());
    o->AddComponent<RectTransform>()->SetAnchored(anchor, pos, size);
    return o;
  }
  SceneObject* Box(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 pos, Vector2 size, Color color) {
    SceneObject* o = Rect(name, parent, anchor, pos, size);
    o->AddComponent<Image>()->color = color;
    return o;
  }
  Button* MakeButton(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size, int* clicks) {
    SceneObject* o = Box(name, parent, {0.5f, 0.5f}, pos, size, Color::White());
    auto* b = o->AddComponent<Button>();
    // The lambda keeps the pointer, so the counter must outlive the button; null adds no listener.
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  // Pumping comes before the tick so that events already queued are handled in this frame.
  void Frame() {
    platform->PumpEvents();
    world->Tick(1.0f / 60.0f);
    platform->Present();
  }
  static void PushMouse(Uint32 type, Vector2 p) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      // The cast drops the fraction: 1040.7 becomes 1040.
      e.motion.which = 0;
      e.motion.x = static_cast<Sint32>(p.x);
      e.motion.y = static_cast<Sint32>(p.y);
    } else {
      e.button.which = 0;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<Sint32>(p.x);
      e.button.y = static_cast<Sint32>(p.y);
    }
    SDL_PushEvent(&e);
  }
  static void PushKey(SDL_Keycode key, Uint16 mod = 0) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = key;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      e.key.keysym.mod = mod;
      SDL_PushEvent(&e);
    }
  }
  /// Press and release at a screen position through SDL's queue, one frame.
  void Click(Vector2 p) {
    PushMouse(SDL_MOUSEBUTTONDOWN, p);
    PushMouse(SDL_MOUSEBUTTONUP, p);
    Frame();
  }

  std::unique_ptr<Platform> platform;
  std::unique_ptr<World> world;
  std::unique_ptr<RenderSystem> render;
  std::unique_ptr<UISystem> ui;
  std::unique_ptr<EventSystem> events;
};

// The default tolerance admits an edge rounded to a whole pixel, off by at most 0.5.
inline void ExpectRectNear(const RectF& a, const RectF& b, float tol = 0.6f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.w, b.w, tol);
  EXPECT_NEAR(a.h, b.h, tol);
}

}  // namespace vengine::test
