#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"

using namespace vengine;
using namespace vengine::test;

class ClickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ui.platform);
    SceneObject* low = ui.Canvas("Low", 0);
    SceneObject* high = ui.Canvas("High", 5);
    // A big button on the lower canvas, a small one over its centre on the higher canvas.
    big = ui.MakeButton("Big", low, {0, 0}, {600, 400}, &bigClicks);
    small = ui.MakeButton("Small", high, {0, 0}, {200, 100}, &smallClicks);
    ui.Frame();
  }
  UIWorld ui{1280, 720};
  Button* big = nullptr;
  Button* small = nullptr;
  int bigClicks = 0;
  int smallClicks = 0;
};

TEST_F(ClickTest, SyntheticMouseClickReachesTheTopButtonOnly) {
  const Vector2 centre = small->GetComponent<RectTransform>()->ScreenCenter();
  EXPECT_NEAR(centre.x, 640, 0.5);
  ui.Click(centre);
  EXPECT_EQ(smallClicks, 1);
  EXPECT_EQ(bigClicks, 0);
  // Beside the small button only the big one is there.
  ui.Click(centre + Vector2{150, 0});
  EXPECT_EQ(smallClicks, 1);
  EXPECT_EQ(bigClicks, 1);
}

TEST_F(ClickTest, PressInsideReleaseOutsideIsNoClickAndDisabledButtonsIgnoreClicks) {
  const Vector2 centre = small->GetComponent<RectTransform>()->ScreenCenter();
  UIWorld::PushMouse(SDL_MOUSEBUTTONDOWN, centre);
  ui.Frame();
  EXPECT_EQ(small->currentState(), SelectionState::Pressed);
  UIWorld::PushMouse(SDL_MOUSEMOTION, centre + Vector2{0, 300});
  UIWorld::PushMouse(SDL_MOUSEBUTTONUP, centre + Vector2{0, 300});
  ui.Frame();
  EXPECT_EQ(smallClicks, 0);
  EXPECT_EQ(bigClicks, 0);
  EXPECT_EQ(small->currentState(), SelectionState::Normal);

  small->SetInteractable(false);
  ui.Click(centre);
  EXPECT_EQ(smallClicks, 0);
  EXPECT_EQ(bigClicks, 0);  // the disabled button still covers the one below
  EXPECT_EQ(small->currentState(), SelectionState::Disabled);

  // A canvas group switches a whole subtree off.
  small->SetInteractable(true);
  auto* group = small->sceneObject().AddComponent<CanvasGroup>();
  group->interactable = false;
  ui.Click(centre);
  EXPECT_EQ(smallClicks, 0);
  group->blocksRaycasts = false;  // ... and can let the click fall through
  ui.Click(centre);
  EXPECT_EQ(bigClicks, 1);
}

TEST_F(ClickTest, TouchesClickLikeTheMouseAndEnterExitFollowThePointer) {
  int enters = 0, exits = 0;
  auto* pe = small->sceneObject().AddComponent<PointerEvents>();
  pe->onPointerEnter = [&](PointerEventData&) { ++enters; };
  pe->onPointerExit = [&](PointerEventData&) { ++exits; };
  const Vector2 centre = small->GetComponent<RectTransform>()->ScreenCenter();
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  e.tfinger.x = centre.x / 1280.0f;
  e.tfinger.y = centre.y / 720.0f;
  SDL_PushEvent(&e);
  e.type = SDL_FINGERUP;
  SDL_PushEvent(&e);
  ui.Frame();
  EXPECT_EQ(smallClicks, 1);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);  // the lifted finger left

  UIWorld::PushMouse(SDL_MOUSEMOTION, centre);
  ui.Frame();
  EXPECT_EQ(enters, 2);
  EXPECT_EQ(small->currentState(), SelectionState::Highlighted);
  UIWorld::PushMouse(SDL_MOUSEMOTION, {5, 5});
  ui.Frame();
  EXPECT_EQ(exits, 2);
}

TEST_F(ClickTest, KeyboardTabArrowsAndEnterDriveTheSelection) {
  // A row of three buttons on top of everything.
  SceneObject* row = ui.Canvas("Row", 20);
  int clicks[3] = {0, 0, 0};
  Button* buttons[3];
  for (int i = 0; i < 3; ++i) buttons[i] = ui.MakeButton("R" + std::to_string(i), row, {-300.0f + 300.0f * i, 250}, {200, 80}, &clicks[i]);
  ui.Frame();
  UIWorld::PushKey(SDLK_TAB);  // first in reading order: the row at the top
  ui.Frame();
  EXPECT_EQ(ui.events->currentSelected(), &buttons[0]->sceneObject());
  EXPECT_EQ(buttons[0]->currentState(), SelectionState::Selected);
  UIWorld::PushKey(SDLK_RIGHT);
  UIWorld::PushKey(SDLK_RIGHT);
  ui.Frame();
  EXPECT_EQ(ui.events->currentSelected(), &buttons[2]->sceneObject());
  UIWorld::PushKey(SDLK_RETURN);
  ui.Frame();
  EXPECT_EQ(clicks[2], 1);
  UIWorld::PushKey(SDLK_TAB, KMOD_LSHIFT);
  UIWorld::PushKey(SDLK_SPACE);
  ui.Frame();
  EXPECT_EQ(clicks[1], 1);
  UIWorld::PushKey(SDLK_DOWN);  // below the row: the two centred buttons
  ui.Frame();
  SceneObject* below = ui.events->currentSelected();
  EXPECT_TRUE(below == &small->sceneObject() || below == &big->sceneObject());
  // Disabled buttons are skipped.
  buttons[0]->SetInteractable(false);
  ui.events->SetSelected(&buttons[1]->sceneObject());
  UIWorld::PushKey(SDLK_LEFT);
  ui.Frame();
  EXPECT_EQ(ui.events->currentSelected(), &buttons[1]->sceneObject());
}

TEST_F(ClickTest, ADragStartingOnAButtonGoesToTheDragHandlerAboveAndCancelsTheClick) {
  int begins = 0, drags = 0, ends = 0;
  Vector2 total;
  auto* pe = small->sceneObject().transform().parent()->sceneObject().AddComponent<PointerEvents>();
  pe->onBeginDrag = [&](PointerEventData&) { ++begins; };
  pe->onDrag = [&](PointerEventData& e) {
    ++drags;
    total += e.delta;
  };
  pe->onEndDrag = [&](PointerEventData&) { ++ends; };
  const Vector2 c = small->GetComponent<RectTransform>()->ScreenCenter();
  UIWorld::PushMouse(SDL_MOUSEBUTTONDOWN, c);
  UIWorld::PushMouse(SDL_MOUSEMOTION, c + Vector2{4, 0});  // under the threshold
  ui.Frame();
  EXPECT_EQ(begins, 0);
  UIWorld::PushMouse(SDL_MOUSEMOTION, c + Vector2{30, 0});
  UIWorld::PushMouse(SDL_MOUSEMOTION, c + Vector2{60, 0});
  ui.Frame();
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(drags, 2);
  EXPECT_NEAR(total.x, 56, 1e-3);
  UIWorld::PushMouse(SDL_MOUSEBUTTONUP, c + Vector2{60, 0});
  ui.Frame();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(smallClicks, 0);  // released over the button, but it became a drag
}

namespace {
// A tutorial hole: takes the click and hands it to everything under it except itself.
struct HolePass : Component, IPointerClickHandler {
  int passed = 0;
  void OnPointerClick(PointerEventData& e) override {
    for (const RaycastResult& hit : e.eventSystem->RaycastAll(e.position)) {
      if (hit.object == &sceneObject()) continue;
      if (ExecuteEvents::Execute<IPointerClickHandler>(hit.object, [&](IPointerClickHandler& h) { h.OnPointerClick(e); })) ++passed;
    }
  }
};
}  // namespace

TEST_F(ClickTest, AnOverlayCanPassAClickToWhatLiesUnderIt) {
  SceneObject* guide = ui.Canvas("Guide", 100);
  ui.Box("Dim", guide, {0.5f, 0.5f}, {}, {1920, 1080}, {0, 0, 0, 0.6f});
  SceneObject* hole = ui.Box("Hole", guide, {0.5f, 0.5f}, {}, {120, 120}, Color::Clear());
  auto* pass = hole->AddComponent<HolePass>();
  ui.Frame();
  const Vector2 c = small->GetComponent<RectTransform>()->ScreenCenter();
  ui.Click(c);
  EXPECT_EQ(smallClicks, 1);  // through the hole, to the button under it
  EXPECT_EQ(bigClicks, 1);    // and to every other hit, as the tutorial wants
  EXPECT_EQ(pass->passed, 2);
  ui.Click(c + Vector2{250, 0});  // outside the hole the dimmer swallows it
  EXPECT_EQ(bigClicks, 1);
}
