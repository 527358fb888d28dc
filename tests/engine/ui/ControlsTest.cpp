/*
 * Exercises toggles, a slider, a text field, a snapping scroller, an animator and a carousel,
 * mostly by queuing SDL events and checking the state they leave behind. Pushed input is only
 * handled by a later ui.Frame(), so a check placed straight after a push would see the old state;
 * longer loops of frames let a slide come to rest. Listeners write into locals or fixture members,
 * which lets the tests check the order and content of notifications as well as final values. The
 * animator test has no UIWorld and advances its own World by fixed steps.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"

using namespace vengine;
using namespace vengine::test;

namespace {
// SDL_PushEvent copies the event into SDL's queue, so the local may go out of scope right after.
// The text array inside the event has a fixed size and SDL_strlcpy cuts a longer string to fit it,
// so keep test strings short or split them over several calls.
void PushText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
  SDL_PushEvent(&e);
}
// Queues text an IME is still composing. The cursor fields of the event stay zero from the
// initialiser.
void PushComposition(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  SDL_strlcpy(e.edit.text, utf8, sizeof(e.edit.text));
  SDL_PushEvent(&e);
}
}  // namespace

TEST(ToggleTest, GroupKeepsExactlyOneOn) {
  UIWorld ui(1280, 720);
  ASSERT_TRUE(ui.platform);
  SceneObject* canvas = ui.Canvas("Canvas", 0);
  auto* group = canvas->AddComponent<ToggleGroup>();
  Toggle* t[3];
  std::vector<std::pair<int, bool>> changes;
  for (int i = 0; i < 3; ++i) {
    // Centres at -300, 0 and 300 with a width of 200 leave gaps of 100, so a click at one toggle's
    // centre cannot touch another.
    SceneObject* o = ui.Box("T" + std::to_string(i), canvas, {0.5f, 0.5f}, {-300.0f + 300 * i, 0}, {200, 100}, Color::White());
    t[i] = o->AddComponent<Toggle>();
    SceneObject* check = ui.Box("Check", o, {0.5f, 0.5f}, {}, {40, 40}, Color::Black());
    // The mark sits over the toggle's centre, exactly where the test clicks, so it is taken out of
    // hit testing.
    check->GetComponent<Image>()->raycastTarget = false;
    t[i]->graphic = check->GetComponent<Image>();
    t[i]->SetGroup(group);
    // The index is captured by value because the loop variable is gone by the time a click calls
    // the listener.
    t[i]->onValueChanged.AddListener([&changes, i](bool on) { changes.emplace_back(i, on); });
  }
  ui.Frame();
  EXPECT_TRUE(t[0]->isOn());  // a group without switch-off starts with one on
  EXPECT_TRUE(t[0]->graphic->enabled());
  EXPECT_FALSE(t[1]->graphic->enabled());
  ui.Click(t[2]->GetComponent<RectTransform>()->ScreenCenter());
  EXPECT_FALSE(t[0]->isOn());
  EXPECT_TRUE(t[2]->isOn());
  // The toggle that loses reports before the one that wins. There is no {0, true} in the list
  // although the listeners were added before the first frame, so the group's initial choice must
  // stay unreported.
  EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));
  ui.Click(t[2]->GetComponent<RectTransform>()->ScreenCenter());  // the last one on stays on
  EXPECT_TRUE(t[2]->isOn());
  group->allowSwitchOff = true;
  // The same click that was refused above now switches the toggle off, leaving the group empty.
  ui.Click(t[2]->GetComponent<RectTransform>()->ScreenCenter());
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST(SliderTest, PointerAndKeysSetTheValueAndTheFill) {
  UIWorld ui(1920, 1080);
  ASSERT_TRUE(ui.platform);
  SceneObject* canvas = ui.Canvas("Canvas", 0);
  SceneObject* bar = ui.Box("Bar", canvas, {0.5f, 0.5f}, {}, {1000, 40}, Color::White());
  auto* slider = bar->AddComponent<Slider>();
  SceneObject* fill = ui.Box("Fill", bar, {0, 0}, {}, {}, Color::Black());
  auto* frt = fill->GetComponent<RectTransform>();
  frt->anchorMin = {0, 0};
  frt->anchorMax = {1, 1};
  // With no size of its own the fill is exactly its anchor box, so moving anchorMax.x alone sets
  // its width: 0.75 gives three quarters of the bar.
  frt->sizeDelta = {0, 0};
  fill->GetComponent<Image>()->raycastTarget = false;
  slider->fillRect = frt;
  slider->minValue = 0;
  slider->maxValue = 10;
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  ui.Frame();
  // Press at 30 % of the bar, drag to 75 %.
  const RectF r = bar->GetComponent<RectTransform>()->ScreenRect();
  const float y = r.y + r.h / 2;
  // The range is 0 to 10, so a press at 30 % of the width must give 3.0 at once, without any drag.
  UIWorld::PushMouse(SDL_MOUSEBUTTONDOWN, {r.x + r.w * 0.3f, y});
  ui.Frame();
  EXPECT_NEAR(slider->value(), 3.0f, 0.02f);
  UIWorld::PushMouse(SDL_MOUSEMOTION, {r.x + r.w * 0.75f, y});
  // Motion and release are handled in the same frame; the value must still follow the motion to
  // 7.5 before the drag ends.
  UIWorld::PushMouse(SDL_MOUSEBUTTONUP, {r.x + r.w * 0.75f, y});
  ui.Frame();
  EXPECT_NEAR(slider->value(), 7.5f, 0.02f);
  EXPECT_NEAR(frt->anchorMax.x, 0.75f, 0.01f);
  ui.Frame();
  EXPECT_NEAR(frt->ScreenRect().w, r.w * 0.75f, 1.0f);
  // Beyond the end clamps; whole numbers round.
  slider->wholeNumbers = true;
  // Rounding first gives 13 and clamping first gives 10, but either order ends at 10.
  slider->SetValue(12.7f);
  EXPECT_EQ(slider->value(), 10.0f);
  // Keys go to the selected object, so the slider has to be selected before the arrow key is
  // pushed.
  ui.events->SetSelected(bar);
  UIWorld::PushKey(SDLK_LEFT);  // kept by the slider instead of moving the selection
  ui.Frame();
  EXPECT_EQ(slider->value(), 9.0f);
  EXPECT_EQ(ui.events->currentSelected(), bar);
  // The value went through 3, 7.5, 10 and 9. The loose bound avoids pinning how many notifications
  // a drag sends.
  EXPECT_GE(values.size(), 3u);
}

TEST(InputFieldTest, TypingCompositionBackspaceAndLimits) {
  UIWorld ui(1280, 720);
  ASSERT_TRUE(ui.platform);
  SceneObject* canvas = ui.Canvas("Canvas", 0);
  SceneObject* fieldObj = ui.Box("Field", canvas, {0.5f, 0.5f}, {}, {600, 80}, Color::White());
  auto* field = fieldObj->AddComponent<InputField>();
  SceneObject* label = ui.Rect("Label", fieldObj, {0.5f, 0.5f}, {}, {580, 70});
  field->textComponent = label->AddComponent<Text>();
  SceneObject* hint = ui.Rect("Hint", fieldObj, {0.5f, 0.5f}, {}, {580, 70});
  field->placeholder = hint->AddComponent<Text>("Name...");
  field->characterLimit = 6;
  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
  ui.Frame();
  EXPECT_TRUE(field->placeholder->enabled());

  ui.Click(fieldObj->GetComponent<RectTransform>()->ScreenCenter());
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(SDL_IsTextInputActive());
  EXPECT_FALSE(field->placeholder->enabled());
  PushText("ab");
  PushComposition("ni");  // an IME composing: shown, not committed
  ui.Frame();
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(field->composition(), "ni");
  // A result of 0 from rfind with start 0 means "begins with", so the label may show something
  // after the composed text.
  EXPECT_EQ(field->textComponent->text.rfind("abni", 0), 0u);
  PushText("你好");  // committed; the composition goes
  ui.Frame();
  EXPECT_EQ(field->text(), "ab你好");
  EXPECT_TRUE(field->composition().empty());
  // Each of the two Chinese characters takes three bytes in UTF-8, so the text must shrink from 8
  // bytes to 5 here.
  UIWorld::PushKey(SDLK_BACKSPACE);
  ui.Frame();
  EXPECT_EQ(field->text(), "ab你");  // a whole character, not one byte
  // Three characters are present and the limit is 6, so "xyz" fits and "123" is dropped. A limit
  // counted in bytes would have left room for only one more.
  PushText("xyz123");
  ui.Frame();
  EXPECT_EQ(InputField::CodePointCount(field->text()), 6);
  EXPECT_EQ(field->text(), "ab你xyz");
  UIWorld::PushKey(SDLK_RETURN);
  ui.Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "ab你xyz");
  EXPECT_FALSE(SDL_IsTextInputActive());

  // Escape restores what the edit started with; numbers-only filters.
  field->contentType = ContentType::IntegerNumber;
  field->SetText("");
  // Clearing the selection makes the next click start a fresh edit. The text was emptied before
  // that, so the empty string is what Escape has to bring back.
  ui.events->SetSelected(nullptr);
  ui.Click(fieldObj->GetComponent<RectTransform>()->ScreenCenter());
  // The leading minus and the digits pass while "a" and "." are filtered out one by one; the rest
  // of the input is still taken.
  PushText("-4a2.5");
  ui.Frame();
  EXPECT_EQ(field->text(), "-425");
  UIWorld::PushKey(SDLK_ESCAPE);
  ui.Frame();
  EXPECT_EQ(field->text(), "");
}

// Five panels in a view 800 wide, centred on a 1920 x 1080 screen, so a panel at rest has its
// centre at x = 960 and its neighbours 800 to either side. A failed assertion in SetUp keeps the
// test body from running on null pointers.
class ScrollSnapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ui.platform);
    SceneObject* canvas = ui.Canvas("Canvas", 0);
    view = ui.Box("View", canvas, {0.5f, 0.5f}, {}, {800, 400}, {1, 1, 1, 0.1f});
    snap = view->AddComponent<ScrollSnap>();
    SceneObject* content = ui.Rect("Content", view, {0.5f, 0.5f}, {}, {800, 400});
    snap->content = content->GetComponent<RectTransform>();
    for (int i = 0; i < 5; ++i) {
      // The buttons count into the fixture's array through these pointers, so a test can tell
      // which panel a click reached.
      auto* b = ui.MakeButton("P" + std::to_string(i), content, {}, {600, 300}, &clicks[i]);
      (void)b;
    }
    snap->onPanelCentered.AddListener([this](int c, int p) { centred.emplace_back(c, p); });
    ui.Frame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ui.Frame();
  }
  float PanelScreenX(int i) { return snap->panels()[static_cast<std::size_t>(i)]->ScreenCenter().x; }

  UIWorld ui{1920, 1080};
  SceneObject* view = nullptr;
  ScrollSnap* snap = nullptr;
  int clicks[5] = {};
  // Pairs of the newly centred panel and the one centred before it, in the order reported.
  std::vector<std::pair<int, int>> centred;
};

TEST_F(ScrollSnapTest, GoToPanelCentresItAndNotifies) {
  EXPECT_NEAR(PanelScreenX(0), 960, 0.5);
  snap->GoToPanel(3);
  Frames(90);
  EXPECT_TRUE(snap->isSettled());
  EXPECT_EQ(snap->centeredIndex(), 3);
  EXPECT_NEAR(PanelScreenX(3), 960, 0.5);
  EXPECT_NEAR(PanelScreenX(2), 160, 0.5);  // one view width to the left
  // Panels 1 and 2 slide past the centre on the way, yet only the landing is reported.
  EXPECT_EQ(centred, (std::vector<std::pair<int, int>>{{3, 0}}));
  // Five panels make 4 the last index. No frame runs before the next check, so the instant jump
  // has to notify within the call itself.
  snap->GoToPanel(99, true);  // clamped, instant
  EXPECT_EQ(centred.back(), (std::pair<int, int>{4, 3}));
  // A click at the centre reaches the centred panel.
  ui.Click({960, 540});
  EXPECT_EQ(clicks[4], 1);
}

TEST_F(ScrollSnapTest, DragSnapsToTheNearestPanelAndAFlickGoesOneFurther) {
  // Slow drag left by 0.6 of a panel: snaps to panel 1.
  UIWorld::PushMouse(SDL_MOUSEBUTTONDOWN, {960, 540});
  ui.Frame();
  // One step of 20 pixels a frame adds up to 480, or 0.6 of the 800 between panels, which is
  // nearer to panel 1 than to panel 0.
  for (int i = 1; i <= 24; ++i) {
    UIWorld::PushMouse(SDL_MOUSEMOTION, {960.0f - 20.0f * i, 540});
    ui.Frame();
  }
  UIWorld::PushMouse(SDL_MOUSEBUTTONUP, {960.0f - 480.0f, 540});
  ui.Frame();
  EXPECT_EQ(clicks[0], 0);  // the drag was no click
  Frames(90);
  EXPECT_EQ(snap->centeredIndex(), 1);
  EXPECT_NEAR(PanelScreenX(1), 960, 0.5);
  ASSERT_FALSE(centred.empty());
  EXPECT_EQ(centred.back(), (std::pair<int, int>{1, 0}));

  // A short fast flick to the right moves back one panel although it travelled little.
  UIWorld::PushMouse(SDL_MOUSEBUTTONDOWN, {960, 540});
  ui.Frame();
  // The flick covers 120 pixels in two frames, 0.15 of a panel. By distance alone it would fall
  // back to panel 1, so only its speed can carry it to panel 0.
  UIWorld::PushMouse(SDL_MOUSEMOTION, {1000, 540});
  ui.Frame();
  UIWorld::PushMouse(SDL_MOUSEMOTION, {1080, 540});
  ui.Frame();
  UIWorld::PushMouse(SDL_MOUSEBUTTONUP, {1080, 540});
  ui.Frame();
  Frames(90);
  EXPECT_EQ(snap->centeredIndex(), 0);
  EXPECT_EQ(centred.back(), (std::pair<int, int>{0, 1}));

  // Dragging past the first panel rubber-bands back to it, with no new notification.
  const std::size_t notes = centred.size();
  UIWorld::PushMouse(SDL_MOUSEBUTTONDOWN, {600, 540});
  ui.Frame();
  for (int i = 1; i <= 10; ++i) {
    UIWorld::PushMouse(SDL_MOUSEMOTION, {600.0f + 10.0f * i, 540});
    ui.Frame();
  }
  UIWorld::PushMouse(SDL_MOUSEBUTTONUP, {700, 540});
  Frames(90);
  EXPECT_EQ(snap->centeredIndex(), 0);
  EXPECT_NEAR(snap->position(), 0.0f, 0.01f);
  // Panel 0 was centred before the pull and is centred after it, so nothing changed that is worth
  // reporting.
  EXPECT_EQ(centred.size(), notes);
}

TEST(AnimatorTest, TriggersAndExitTimesMoveBetweenStatesAlsoWhilePaused) {
  World world;
  SceneObject* o = world.CreateObject("Popup");
  o->AddComponent<RectTransform>();
  auto* anim = o->AddComponent<Animator>();
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;
  auto show = std::make_shared<AnimationClip>("Show");
  show->Add("", AnimProperty::ScaleUniform, {{0, 0.3f}, {0.3f, 1.0f, AnimEase::OutBack}});
  auto hide = std::make_shared<AnimationClip>("Hide");
  hide->Add("", AnimProperty::ScaleUniform, {{0, 1}, {0.5f, 0, AnimEase::Linear}});
  anim->AddState("Show", show);
  // A state without a clip writes nothing, so the scale stays at the 1.0 where "Show" ended.
  anim->AddState("Idle", nullptr);
  anim->AddState("Hide", hide);
  // There are no conditions; the last argument makes the end of the clip the reason to leave.
  anim->AddTransition("Show", "Idle", {}, true);
  anim->AddTransition("Any", "Hide", {{"Hide", ConditionKind::Trigger}});
  EXPECT_EQ(anim->currentState(), "Show");
  // The first state added is current before any tick, and its first key is already applied, so the
  // popup never shows at full size first.
  EXPECT_NEAR(o->transform().localScale().x, 0.3f, 1e-5);

  Time::SetTimeScale(0);  // paused: unscaled animators keep going
  // 30 steps of 1/60 s are 0.5 s, well past the 0.3 s clip.
  for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_NEAR(o->transform().localScale().x, 1.0f, 1e-4);
  anim->SetTrigger("Hide");
  // The trigger is taken in the first frame, which starts the clip; 15 more are 0.25 s of it.
  for (int i = 0; i < 16; ++i) world.Tick(1.0f / 60);
  EXPECT_EQ(anim->currentState(), "Hide");
  EXPECT_FALSE(anim->IsTriggerSet("Hide"));  // consumed
  // Halfway through a linear 0.5 s fade from 1 to 0. One frame changes the scale by about 0.033,
  // so the tolerance of 0.03 also catches being a frame off.
  EXPECT_NEAR(o->transform().localScale().x, 0.5f, 0.03f);
  // The time scale is global; left at 0 it would pause whatever runs later in this process.
  Time::SetTimeScale(1);

  // A bool condition, and scaled time stopping while paused.
  anim->updateMode = AnimatorUpdateMode::Normal;
  anim->AddTransition("Hide", "Show", {{"IsIdle", ConditionKind::IfTrue}});
  anim->SetBool("IsIdle", true);
  // This transition does not wait for the clip: "Hide" is only halfway through when the bool moves
  // it on.
  world.Tick(1.0f / 60);
  EXPECT_EQ(anim->currentState(), "Show");
  Time::SetTimeScale(0);
  const float before = anim->stateTime();
  world.Tick(1.0f / 60);
  EXPECT_EQ(anim->stateTime(), before);
  Time::SetTimeScale(1);
}

TEST(CarouselTest, ArrowsStepThePanelsAndTheViewClipsItsNeighbours) {
  UIWorld ui(1920, 1080);
  ASSERT_TRUE(ui.platform);
  UIStyle::RegisterSprites(ui.platform->renderer().sprites());
  SceneObject* canvas = ui.Canvas("Canvas", 0);
  ScrollSnap* snap = UIFactory::CreateCarousel(canvas, "Cars", {0.5f, 0.5f}, {}, {600, 400});
  int clicks[3] = {};
  // The view spans x = 660 to 1260 and panel 1, 500 wide around 1560, starts at 1310, fully
  // outside it.
  for (int i = 0; i < 3; ++i) ui.MakeButton("Car" + std::to_string(i), &snap->content->sceneObject(), {}, {500, 300}, &clicks[i]);
  ui.Frame();
  SceneObject* prev = snap->previousArrow.get();
  SceneObject* next = snap->nextArrow.get();
  ASSERT_TRUE(prev && next);
  EXPECT_FALSE(prev->activeSelf());  // nothing before the first panel
  EXPECT_TRUE(next->activeSelf());
  // Panel 1 lies right of the view (600 units on): clipped, so a click there reaches nothing.
  ui.Click({960 + 600, 540});
  EXPECT_EQ(clicks[1], 0);
  ui.Click(next->GetComponent<RectTransform>()->ScreenCenter());
  for (int i = 0; i < 90; ++i) ui.Frame();
  EXPECT_EQ(snap->centeredIndex(), 1);
  EXPECT_TRUE(prev->activeSelf());
  ui.Click({960, 540});
  EXPECT_EQ(clicks[1], 1);
  ui.Click(next->GetComponent<RectTransform>()->ScreenCenter());
  for (int i = 0; i < 90; ++i) ui.Frame();
  EXPECT_EQ(snap->centeredIndex(), 2);
  EXPECT_FALSE(next->activeSelf());  // nothing after the last

  // The mouse wheel over the view steps back.
  UIWorld::PushMouse(SDL_MOUSEMOTION, {960, 540});
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  // Both the whole and the precise amount are set, so the step does not depend on which one is
  // read.
  wheel.wheel.preciseY = 1.0f;
  SDL_PushEvent(&wheel);
  ui.Frame();
  // The target is checked because after one frame the slide from panel 2 is still under way.
  EXPECT_EQ(snap->targetIndex(), 1);
}
