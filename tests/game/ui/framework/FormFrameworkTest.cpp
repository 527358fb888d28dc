// The form bases, the form extension and the pointer relay, in a headless world with the
// game's four UI groups.

#include <gtest/gtest.h>

#include "FormWorld.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/framework/EventTriggerListener.h"
#include "game/ui/framework/UGuiForm.h"

using namespace Velmora;
using namespace Velmora::test;
using vengine::Time;

namespace {

// Opens forms through UIExtension in a small world, steps time by hand and checks what the form
// bases do: canvas depths, fades, delayed closes, debounced clicks and the routing of real clicks
// to the topmost form. Builders are registered under a form's name first, because opening looks
// them up by it. Opening gives back only a serial number; the form's logic is fetched through the
// manager after a step, once loading is done. The helper here packs that sequence for popups and
// returns null if the request is refused, the form isn't there after one step, or its logic is no
// SamplePopup.
SamplePopup* OpenSample(FormWorld& f, const std::string& name, bool multi = false) {
  auto serial = UIExtension::OpenPopup(*f.manager, name, multi, {});
  if (!serial) return nullptr;
  f.Step();
  vengine::UIForm* form = f.manager->GetUIForm(*serial);
  return form ? dynamic_cast<SamplePopup*>(form->Logic()) : nullptr;
}

}  // namespace

TEST(FormDepthTest, PopupCanvasesFollowTheirPlaceInTheGroup) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  // A group of the test's own, so only the forms opened here take part in the numbering.
  f.manager->AddUIGroup("Depth1000", 1000);
  UIExtension::RegisterForm("Depth/A", SamplePopupBuilder({.authoredOrder = 5}));
  UIExtension::RegisterForm("Depth/B", SamplePopupBuilder({.authoredOrder = 5}));
  // The step after each request gets A into the group before B is asked for, which fixes their
  // places: A first, B second.
  auto a = UIExtension::OpenUI(*f.manager, "Depth/A", "Depth1000", false, false, {});
  f.Step();
  auto b = UIExtension::OpenUI(*f.manager, "Depth/B", "Depth1000", false, false, {});
  f.Step();
  ASSERT_TRUE(a && b);
  auto* bottom = dynamic_cast<SamplePopup*>(f.manager->GetUIForm(*a)->Logic());
  auto* top = dynamic_cast<SamplePopup*>(f.manager->GetUIForm(*b)->Logic());
  ASSERT_TRUE(bottom && top);
  // The top form is the second of the group: 5 + 1000 + 10 * 2, nested canvases keep their +3.
  EXPECT_EQ(top->OriginalDepth(), 5);
  EXPECT_EQ(top->Depth(), 1025);
  EXPECT_EQ(top->nested->sortingOrder, 1028);
  EXPECT_EQ(top->nestedInactive->sortingOrder, 1028);
  // First place in the group: 5 + 1000 + 10 * 1 = 1015, and the nested canvas 3 above it at 1018.
  EXPECT_EQ(bottom->Depth(), 1015);
  EXPECT_EQ(bottom->nested->sortingOrder, 1018);

  // Closing the top one leaves the other where it is; a new one goes on top again.
  top->Close(true, {});
  f.Step();
  EXPECT_EQ(bottom->Depth(), 1015);
  auto c = UIExtension::OpenUI(*f.manager, "Depth/B", "Depth1000", false, false, {});
  f.Step();
  // 1025 again and not 1035: the place is counted among the forms now open, so the closed form's
  // place is free for the next one.
  EXPECT_EQ(dynamic_cast<SamplePopup*>(f.manager->GetUIForm(*c)->Logic())->Depth(), 1025);
}

TEST(FormDepthTest, ViewsShiftByOneAndMoveTheirWorldRenderersToo) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  vengine::SpriteRenderer* particles = nullptr;
  // Wraps the sample builder and hangs a renderer below the form before returning it, so the
  // renderer is already a child when the form gets its depth. The captured pointer is set only
  // once this builder has run, hence the step before it is read.
  UIExtension::RegisterForm("Depth/View", [&](vengine::World& world, vengine::Transform& parent, std::string& e) {
    vengine::UIFormLogic* logic = SampleViewBuilder()(world, parent, e);
    vengine::SceneObject* fx = world.CreateObject("Sparkle", &logic->transform());
    particles = fx->AddComponent<vengine::SpriteRenderer>();
    particles->SetOrderInLayer(7);
    return logic;
  });
  auto id = UIExtension::OpenUI(*f.manager, "Depth/View", "Default", false, false, {});
  f.Step();
  auto* view = dynamic_cast<BaseView*>(f.manager->GetUIForm(*id)->Logic());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->Depth(), 1001);  // authored 0 + group 1000 + 1 x 1
  // The shift is added to the renderer's own order instead of replacing it, 7 + 1001 = 1008, which
  // keeps the relative order of several renderers within one view.
  EXPECT_EQ(particles->orderInLayer(), 7 + 1001);
}

TEST(FormDepthTest, StartUpFormsStepByAHundredAndLeaveRenderersAlone) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  // Derives straight from UGuiForm, with neither the popup nor the view base in between, so the
  // test sees the step size that the common base itself uses.
  class StartUpForm : public UGuiForm {};
  vengine::SpriteRenderer* sprite = nullptr;
  UIExtension::RegisterForm("Depth/StartUp", [&](vengine::World& world, vengine::Transform& parent, std::string&) {
    vengine::SceneObject* o = world.CreateObject("StartUp", &parent);
    o->AddComponent<vengine::RectTransform>();
    o->AddComponent<vengine::Canvas>()->sortingOrder = 2;
    sprite = world.CreateObject("Sprite", &o->transform())->AddComponent<vengine::SpriteRenderer>();
    return static_cast<vengine::UIFormLogic*>(o->AddComponent<StartUpForm>());
  });
  auto id = UIExtension::OpenUI(*f.manager, "Depth/StartUp", "Guide", false, false, {});
  f.Step();
  auto* form = dynamic_cast<UGuiForm*>(f.manager->GetUIForm(*id)->Logic());
  ASSERT_TRUE(form);
  // Authored order 2, the Guide group's 3000 and one step of 100 for the first place give 3102.
  // The sprite below the form stays at 0: the common base moves canvases, while views also move
  // renderers.
  EXPECT_EQ(form->Depth(), 2 + 3000 + 100);
  EXPECT_EQ(sprite->orderInLayer(), 0);
}

TEST(UIExtensionTest, SingleInstancePopupsOpenOnceAndMultiInstanceOnesStack) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  UIExtension::RegisterForm("Popup/TipsPopup", SamplePopupBuilder());
  // RegisterPopup takes the name without its folder. The same form is found further down as
  // "Popup/GamePlayTipsPopup".
  UIExtension::RegisterPopup("GamePlayTipsPopup", SamplePopupBuilder());
  EXPECT_EQ(UIExtension::AssetNameOf("Popup/TipsPopup"), "Assets/Project/UI/Popup/TipsPopup.json");
  EXPECT_EQ(UIExtension::PopupAssetNameOf("TipsPopup"), "Assets/Project/UI/Popup/TipsPopup.json");

  auto first = UIExtension::OpenPopup(*f.manager, "TipsPopup", std::string("UI/VideoLoading"));
  ASSERT_TRUE(first);
  // Still loading, then open: a second request does nothing either way.
  EXPECT_FALSE(UIExtension::OpenPopup(*f.manager, "TipsPopup", {}));
  f.Step();
  EXPECT_FALSE(UIExtension::OpenPopup(*f.manager, "TipsPopup", {}));
  EXPECT_TRUE(UIExtension::HasPopup(*f.manager, "TipsPopup"));
  EXPECT_TRUE(UIExtension::HasUIForm(*f.manager, "Popup/TipsPopup"));
  EXPECT_TRUE(UIExtension::HasUIForm(*f.manager, *first, "Popup"));
  EXPECT_FALSE(UIExtension::HasUIForm(*f.manager, "Popup/TipsPopup", "Default"));
  EXPECT_FALSE(UIExtension::HasUIForm(*f.manager, "Popup/TipsPopup", "NoSuchGroup"));
  ASSERT_NE(UIExtension::GetPopup(*f.manager, "TipsPopup"), nullptr);

  // Immediately-close replaces the open one.
  auto replaced = UIExtension::OpenUI(*f.manager, "Popup/TipsPopup", "Popup", false, false, true, {});
  ASSERT_TRUE(replaced);
  // No step lies between the request and this check: the old form has to leave within the call
  // itself, not on a later frame.
  EXPECT_FALSE(f.manager->HasUIForm(*first));

  // With the multi flag set, a second request for the same popup is accepted although the first
  // one is still loading.
  UIExtension::OpenPopup(*f.manager, "GamePlayTipsPopup", true, {});
  UIExtension::OpenPopup(*f.manager, "GamePlayTipsPopup", true, {});
  f.Step();
  EXPECT_EQ(f.manager->GetUIForms(UIExtension::AssetNameOf("Popup/GamePlayTipsPopup")).size(), 2u);
  // Two of the stacked popups and the one TipsPopup that took the place of the first.
  EXPECT_EQ(UIExtension::GetPopupCount(*f.manager), 3);
  // One call closes both instances. The count is back at 0 without a step, so closing here takes
  // effect at once.
  UIExtension::ClosePopups(*f.manager, "GamePlayTipsPopup");
  UIExtension::ClosePopup(*f.manager, "TipsPopup");
  EXPECT_EQ(UIExtension::GetPopupCount(*f.manager), 0);

  // Closing what is not open: ClosePopup is silent, CloseUI names the form.
  vengine::ScopedLogCapture log;
  UIExtension::ClosePopup(*f.manager, "TipsPopup");
  EXPECT_EQ(log.Count(vengine::LogLevel::Error), 0);
  UIExtension::CloseUI(*f.manager, "Popup/TipsPopup", "Popup");
  EXPECT_TRUE(log.Contains("Assets/Project/UI/Popup/TipsPopup.json"));
}

TEST(BasePopupTest, ClosingWithoutAnimatorIsImmediateAndWithOneWaitsHalfASecondOfRealTime) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  UIExtension::RegisterForm("Popup/Plain", SamplePopupBuilder());
  UIExtension::RegisterForm("Popup/Animated", SamplePopupBuilder({.animator = true}));

  SamplePopup* plain = OpenSample(f, "Plain");
  ASSERT_TRUE(plain);
  int plainClosed = 0;
  plain->Close(true, [&] { ++plainClosed; });
  EXPECT_FALSE(UIExtension::HasPopup(*f.manager, "Plain"));  // same frame
  EXPECT_EQ(plainClosed, 1);

  // Frozen game time: the exit animation and its delay still run.
  SamplePopup* animated = OpenSample(f, "Animated");
  ASSERT_TRUE(animated);
  Time::SetTimeScale(0.0f);
  int closed = 0;
  animated->Close(true, [&] { ++closed; });
  animated->Close(true, [&] { ++closed; });  // a second request while closing is ignored
  f.Step();
  EXPECT_EQ(animated->GetComponent<vengine::Animator>()->currentState(), "Hide");
  // 27 steps of 0.0175 s make 0.4725 s, and the step before them brings the total to about 0.49 s,
  // just short of the half second. The two steps of 0.01 s that follow take it past.
  f.Step(27, 0.0175f);  // 0.49 s
  EXPECT_TRUE(UIExtension::HasPopup(*f.manager, "Animated"));
  f.Step(2, 0.01f);
  EXPECT_FALSE(UIExtension::HasPopup(*f.manager, "Animated"));
  EXPECT_EQ(closed, 1);
}

TEST(BasePopupTest, FadesRunOnRealTimeWhileTheGameIsFrozen) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  UIExtension::RegisterForm("Popup/Plain", SamplePopupBuilder());
  // Frozen before the popup opens, so that its fade-in has to run on real time from the very
  // start.
  Time::SetTimeScale(0.0f);
  SamplePopup* popup = OpenSample(f, "Plain");
  ASSERT_TRUE(popup);
  // One step after opening, the fade has hardly begun. The next 20 steps of 0.02 s add 0.4 s,
  // enough to finish it.
  EXPECT_LT(popup->canvasGroup()->alpha, 0.2f);
  f.Step(20, 0.02f);
  EXPECT_FLOAT_EQ(popup->canvasGroup()->alpha, 1.0f);

  // Fading out closes the popup after 0.3 s and only then runs the call-back.
  bool closed = false;
  // False asks for the fade; the closes with true in the other tests skip it. Ten steps reach 0.2
  // s, still inside the fade, and ten more reach 0.4 s, beyond its end.
  popup->Close(false, [&] { closed = true; });
  f.Step(10, 0.02f);
  EXPECT_TRUE(UIExtension::HasPopup(*f.manager, "Plain"));
  EXPECT_FALSE(closed);
  f.Step(10, 0.02f);
  EXPECT_FALSE(UIExtension::HasPopup(*f.manager, "Plain"));
  EXPECT_TRUE(closed);
}

TEST(BasePopupTest, TimedClosesWaitOnGameOrRealTime) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  UIExtension::RegisterForm("Popup/Plain", SamplePopupBuilder());
  SamplePopup* popup = OpenSample(f, "Plain");
  ASSERT_TRUE(popup);
  Time::SetTimeScale(0.0f);
  popup->Close(1.0f, true, false);  // game time: frozen
  // 90 steps of 0.02 s are 1.8 s of real time, well over the delay of one second, yet the popup
  // stays because game time doesn't move.
  f.Step(90, 0.02f);
  EXPECT_TRUE(UIExtension::HasPopup(*f.manager, "Plain"));
  // The close button is already locked while the timed close is still waiting.
  EXPECT_FALSE(popup->closeBtn->interactable());
  // The first timer is still pending, but a second timed close on the other clock is accepted and
  // ends first: 30 steps of 0.02 s make 0.6 s, more than the 0.5 s asked for.
  popup->CloseUnscaledTime(0.5f, true);
  f.Step(30, 0.02f);
  EXPECT_FALSE(UIExtension::HasPopup(*f.manager, "Plain"));
}

TEST(BaseViewTest, FadesInOnScaledTimeAndClosesAfterItsFade) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  UIExtension::RegisterForm("Main/SampleView", SampleViewBuilder());
  auto id = UIExtension::OpenUI(*f.manager, "Main/SampleView", "Default", false, false, {});
  f.Step();
  auto* view = dynamic_cast<BaseView*>(f.manager->GetUIForm(*id)->Logic());
  ASSERT_TRUE(view);
  f.Step(10, 0.02f);
  EXPECT_GT(view->canvasGroup()->alpha, 0.5f);  // part of the way after about 0.2 s
  EXPECT_LT(view->canvasGroup()->alpha, 1.0f);
  f.Step(10, 0.02f);
  EXPECT_FLOAT_EQ(view->canvasGroup()->alpha, 1.0f);
  view->Close();
  // The closing fade is measured like the opening one: after 0.2 s the view is still in its group,
  // after 0.4 s it is gone.
  f.Step(10, 0.02f);
  EXPECT_TRUE(UIExtension::HasUIForm(*f.manager, "Main/SampleView"));
  f.Step(10, 0.02f);
  EXPECT_FALSE(UIExtension::HasUIForm(*f.manager, "Main/SampleView"));
}

TEST(EventTriggerListenerTest, ClicksWithin20MillisecondsOfRealTimeCountOnce) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  vengine::SceneObject* target = f.ui.world->CreateObject("Target");
  int clicks = 0;
  vengine::SceneObject* seen = nullptr;
  auto* listener = EventTriggerListener::Get(target);
  // Get reuses the listener an object already has, so callers can set handlers one after another
  // without keeping the pointer.
  EXPECT_EQ(EventTriggerListener::Get(target), listener);
  listener->onClick = [&](vengine::SceneObject* o) { ++clicks; seen = o; };
  vengine::PointerEventData e;
  Time::SetTimeScale(0.0f);  // the gap is real time
  listener->OnPointerClick(e);
  f.Step(1, 0.01f);
  listener->OnPointerClick(e);  // 0.01 s later
  f.Step(1, 0.01f);
  listener->OnPointerClick(e);  // 0.02 s: still inside the gap
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(seen, target);
  f.Step(1, 0.01f);
  // This click comes only 0.01 s after the ignored third one but 0.03 s after the first. That it
  // counts shows that the gap runs from the last counted click; ignored clicks don't extend it.
  listener->OnPointerClick(e);  // 0.03 s
  EXPECT_EQ(clicks, 2);
  // Other kinds are not debounced; rebinding replaces.
  int downs = 0;
  listener->onDown = [&](vengine::SceneObject*) { ++downs; };
  listener->OnPointerDown(e);
  listener->OnPointerDown(e);
  listener->onDown = [&](vengine::SceneObject*) { downs += 10; };
  listener->OnPointerDown(e);
  // Twice 1 from the first handler, then 10 from its replacement. If the old handler had stayed
  // bound as well, the sum would be 13.
  EXPECT_EQ(downs, 12);
}

TEST(PointerRoutingTest, AClickThroughSdlReachesTheTopButtonAcrossGroupCanvases) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  UIExtension::RegisterForm("Main/SampleView", SampleViewBuilder(/*bigButton=*/true));
  UIExtension::RegisterForm("Popup/Plain", SamplePopupBuilder({.authoredOrder = 0, .size = {900, 500}}));
  auto viewId = UIExtension::OpenUI(*f.manager, "Main/SampleView", "Default", false, false, {});
  f.Frame(2);
  auto* view = dynamic_cast<SampleView*>(f.manager->GetUIForm(*viewId)->Logic());
  int viewClicks = 0;
  EventTriggerListener::Get(&view->button->sceneObject())->onClick = [&](vengine::SceneObject*) { ++viewClicks; };
  const vengine::Vector2 centre = view->button->GetComponent<vengine::RectTransform>()->ScreenCenter();
  // The click only enters the event queue here and is handled by the next frame, so every click
  // needs a frame before its result is read.
  f.ui.Click(centre);
  f.Frame();
  EXPECT_EQ(viewClicks, 1);

  // A popup above: its OK button takes a click where it overlaps the view's button, and its
  // dimmed backdrop swallows clicks elsewhere.
  UIExtension::OpenPopup(*f.manager, "Plain", {});
  // Gives the popup time to load and settle before its buttons are looked up and clicked.
  f.Frame(30);
  auto* popup = dynamic_cast<SamplePopup*>(UIExtension::GetPopup(*f.manager, "Plain"));
  ASSERT_TRUE(popup);
  int okClicks = 0;
  // This button is heard through its own onClick, the view's button through the listener, so both
  // ways of receiving a click are covered.
  popup->okButton->onClick.AddListener([&] { ++okClicks; });
  f.ui.Click(popup->okButton->GetComponent<vengine::RectTransform>()->ScreenCenter());
  f.Frame();
  f.ui.Click(centre + vengine::Vector2{600, 0});  // on the view's button, outside the panel
  f.Frame();
  EXPECT_EQ(okClicks, 1);
  // Still 1: neither the click on OK nor the one on the backdrop got through to the button
  // underneath.
  EXPECT_EQ(viewClicks, 1);

  // The close button closes it through the listener; the view is reachable again.
  f.ui.Click(popup->closeBtn->GetComponent<vengine::RectTransform>()->ScreenCenter());
  f.Frame(2);
  EXPECT_FALSE(UIExtension::HasPopup(*f.manager, "Plain"));
  f.ui.Click(centre);
  f.Frame();
  EXPECT_EQ(viewClicks, 2);
}
