// The tutorial overlay in the real program's menu, touched through SDL's queue: the window over
// the target passes one touch to the control under its middle, the step completes on release
// (or on the press), and the frozen game runs again when the overlay goes.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/framework/UIComponent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/data/GuideComponent.h"
#include "game/ui/MenuFixture.h"
#include "game/ui/guide/GuidePopup.h"

using namespace Velmora;

namespace {

// Runs against the menu that MenuFixture starts. Completions are counted in a member, so a step
// that completes twice is noticed.
class GuidePopupTest : public Velmora::testing::MenuFixture {
 protected:
  std::string DirectoryPrefix() const override { return "velmora-guide-"; }

  // Looks the form up on each call, so null means that it is closed. After a touch, tests ask
  // again instead of using a pointer they stored earlier.
  GuidePopup* Overlay() {
    vengine::UIForm* form = UIExtension::GetUIForm(*GameEntry::UI, GuidePopup::FormName);
    return form ? dynamic_cast<GuidePopup*>(form->Logic()) : nullptr;
  }
  /// Opens the overlay over `target` and counts its completions and closes.
  GuidePopup* Show(vengine::Transform* target, bool constraint, bool byClick) {
    GameEntry::Guide->ShowGuide(target, constraint, byClick, [this] { ++_completed; });
    // Five frames let the overlay open and place its window before it is returned.
    Frames(5);
    return Overlay();
  }
  // The object must have a RectTransform. The world object further down has none and is measured
  // through the camera instead.
  static vengine::Vector2 CentreOf(vengine::SceneObject& o) {
    return o.GetComponent<vengine::RectTransform>()->ScreenRect().center();
  }

  int _completed = 0;
};

TEST_F(GuidePopupTest, AClickInTheWindowReachesTheControlUnderItsMiddleOnceAndCompletesOnRelease) {
  MainView* view = View();
  VehiclePartItem* slot = view->PartItems()[1];
  // Adds three times the price, so the upgrade cannot fail for lack of gold, and a second unwanted
  // one would show as well.
  GameEntry::Currency->Add(CurrencyType::Gold, slot->PartInfo().UpgradeGold * 3);
  Frames(2);
  const int gold = GameEntry::Currency->Get(CurrencyType::Gold);
  const int level = slot->PartInfo().Level;
  // Price and level are read before the click, because the upgrade changes the level and may
  // change the price.
  const int price = slot->PartInfo().UpgradeGold;
  vengine::SceneObject& button = slot->SlotButton()->sceneObject();

  GuidePopup* overlay = Show(&button.transform(), true, true);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(vengine::Time::timeScale(), 0.0f) << "the game waits for the tutorial";
  EXPECT_TRUE(overlay->Pulsing());
  const vengine::Vector2 hole = overlay->HoleScreenCenter();
  // The window may be off by up to 1.5 pixels.
  EXPECT_NEAR(hole.x, CentreOf(button).x, 1.5f);
  EXPECT_NEAR(hole.y, CentreOf(button).y, 1.5f);

  // Outside the window the dimmed screen swallows the touch.
  ClickAt(CentreOf(view->StartButton()->sceneObject()), 5);
  EXPECT_NE(View(), nullptr) << "still in the menu";
  EXPECT_EQ(_completed, 0);

  // Off-centre inside the window: holding does nothing yet, the release completes.
  const vengine::Vector2 finger{hole.x + 40.0f, hole.y - 30.0f};
  Press(SDL_MOUSEBUTTONDOWN, finger);
  Frames(10);
  EXPECT_EQ(_completed, 0) << "a press held in the window is not a click";
  EXPECT_NE(Overlay(), nullptr);
  EXPECT_EQ(slot->PartInfo().Level, level);
  Press(SDL_MOUSEBUTTONUP, finger);
  Frames(5);

  EXPECT_EQ(_completed, 1);
  EXPECT_EQ(slot->PartInfo().Level, level + 1) << "the slot under the window got the click, once";
  // Exactly one price is gone, which rules out a second purchase from the same touch.
  EXPECT_EQ(GameEntry::Currency->Get(CurrencyType::Gold), gold - price);
  int upgrades = 0;
  // Counts the recorded events by name, as a further check that the upgrade ran once.
  for (const auto& [name, params] : _events) upgrades += name == "UpgradeCar" ? 1 : 0;
  EXPECT_EQ(upgrades, 1);
  EXPECT_EQ(Overlay(), nullptr) << "the overlay closes after the touch";
  EXPECT_EQ(vengine::Time::timeScale(), 1.0f);
}

TEST_F(GuidePopupTest, WithoutClickThePressCompletesAndOtherTouchesStillReachTheMenu) {
  MainView* view = View();
  VehiclePartItem* target = view->PartItems()[1];
  VehiclePartItem* other = view->PartItems()[2];
  GameEntry::Currency->Add(CurrencyType::Gold, 50000);
  Frames(2);
  const int targetLevel = target->PartInfo().Level;
  const int otherLevel = other->PartInfo().Level;
  int closed = 0;
  // The record is built by hand rather than through Show, because this test also needs the close
  // callback.
  auto vo = std::make_shared<GuidePopupVo>();
  vo->SourceTransform = &target->SlotButton()->transform();
  vo->IsConstraint = false;
  vo->IsClicked = false;
  vo->OnAccepted = [this] { ++_completed; };
  // Captures a local by reference. That is sound because the overlay closes before the test ends.
  vo->OnClosed = [&closed] { ++closed; };
  UIExtension::OpenUI(*GameEntry::UI, GuidePopup::FormName, UIExtension::PopupGroup, false, false, UIExtension::PopupData(vo));
  Frames(5);
  GuidePopup* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);

  // Not a constraint: a tap beside the window buys the other slot's level.
  Click(other->SlotButton()->sceneObject(), 5);
  // The overlay is open and lets the tap through, yet that tap must not complete the step.
  EXPECT_EQ(other->PartInfo().Level, otherLevel + 1);
  EXPECT_EQ(_completed, 0);

  // Read before the press, since the overlay is gone afterwards.
  const vengine::Vector2 hole = overlay->HoleScreenCenter();
  Press(SDL_MOUSEBUTTONDOWN, hole);
  Frames(5);
  EXPECT_EQ(_completed, 1) << "the press itself completes the step";
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Overlay(), nullptr);
  // The release arrives after the overlay has closed. It must neither complete the step again nor
  // turn the earlier press into a click on the slot.
  Press(SDL_MOUSEBUTTONUP, hole);
  Frames(5);
  EXPECT_EQ(_completed, 1);
  EXPECT_EQ(target->PartInfo().Level, targetLevel) << "the control under it saw a press, never a click";
  EXPECT_EQ(vengine::Time::timeScale(), 1.0f);
}

TEST_F(GuidePopupTest, AWorldObjectIsFoundThroughTheWorldCamera) {
  vengine::Camera* camera = vengine::Camera::Main();
  // A camera is created just when the menu has none, and the tag marks it as the main one.
  if (!camera) {
    vengine::SceneObject* eye = _app->world().CreateObject("TestCamera");
    eye->SetTag("MainCamera");
    camera = eye->AddComponent<vengine::Camera>();
  }
  ASSERT_NE(camera, nullptr);
  // A plain scene object without a RectTransform, so its place on screen has to come from the
  // camera.
  vengine::SceneObject* thing = _app->world().CreateObject("FuelCan");
  const vengine::Vector2 centre = camera->center();
  // The offset differs in size and sign on the two axes, so a swapped or mirrored axis would miss
  // the expected point.
  thing->transform().SetPosition({centre.x + 3.0f, centre.y - 1.5f, 0.0f});

  GuidePopup* overlay = Show(&thing->transform(), true, true);
  ASSERT_NE(overlay, nullptr);
  const vengine::Vector2 expected = camera->WorldToScreen({centre.x + 3.0f, centre.y - 1.5f});
  EXPECT_NEAR(overlay->HoleScreenCenter().x, expected.x, 1.5f);
  EXPECT_NEAR(overlay->HoleScreenCenter().y, expected.y, 1.5f);
  EXPECT_GT(overlay->HoleScreenCenter().x, 960.0f) << "right of the middle, where the object is";
  // Closes the form directly, without a touch. The time scale must return to 1 on this path too,
  // while the completion count stays at 0.
  GameEntry::UI->CloseUIForm(overlay->form());
  Frames(2);
  EXPECT_EQ(vengine::Time::timeScale(), 1.0f);
  EXPECT_EQ(_completed, 0) << "closing is not completing";
}

}  // namespace
