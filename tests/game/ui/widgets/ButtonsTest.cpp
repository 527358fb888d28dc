// Button variants: click on release with its guard, greying and restoring, the bouncing
// press with its touch guard.

#include <gtest/gtest.h>

#include "game/ui/framework/FormWorld.h"
#include "game/ui/widgets/ButtonRebound.h"
#include "game/ui/widgets/CustomButton.h"
#include "game/ui/widgets/FixedScaleImage.h"
#include "game/ui/widgets/UIUtil.h"
#include "game/ui/widgets/GrayableButton.h"
#include "game/ui/widgets/SafeButton.h"

using namespace Velmora;
using namespace Velmora::test;
using vengine::Color;
using vengine::Vector2;

namespace {

// Tests button components in two ways: Press and Release push mouse events and run a frame so that
// the UI itself raises the click, while other tests invoke onClick or the pointer handlers
// directly. Canvas and Face supply the objects, with a label whose outline and shadow colours can
// be recognised again after greying. Each test builds its own FormWorld and checks that a platform
// exists before touching the UI. Where a guard or a bounce is involved, the count of frames
// between two actions is what decides the result.
vengine::SceneObject* Canvas(FormWorld& f) { return vengine::UIFactory::CreateCanvas(*f.ui.world, "Canvas", 0); }

// A button face with an outlined, shadowed label.
vengine::SceneObject* Face(vengine::SceneObject* canvas, Vector2 position, bool greyTarget = false) {
  using namespace vengine;
  SceneObject* o = UIFactory::CreateRect(canvas, "Button", {0.5f, 0.5f}, position, {400, 160});
  auto* face = o->AddComponent<Image>("ui/button_green");
  // True authors the face as already grey, which is how a test can tell "restored to what it was"
  // from "made not grey".
  face->grey = greyTarget;
  Text* label = UIFactory::CreateText(o, "Label", "GO", 60, {0.5f, 0.5f}, {}, {380, 140}, TextLook::Title);
  label->outlineColor = Hex(0x123456);
  label->shadowColor = {0.1f, 0.2f, 0.3f, 0.4f};
  return o;
}

// The motion goes first so that the pointer is already at the position when the button event is
// handled. Both events are consumed by the one frame run here.
void Press(FormWorld& f, Vector2 at) {
  vengine::test::UIWorld::PushMouse(SDL_MOUSEMOTION, at);
  vengine::test::UIWorld::PushMouse(SDL_MOUSEBUTTONDOWN, at);
  f.Frame();
}
// Giving a different position from the one used in Press turns the pair into a drag, because the
// motion moves the pointer before the button goes up.
void Release(FormWorld& f, Vector2 at) {
  vengine::test::UIWorld::PushMouse(SDL_MOUSEMOTION, at);
  vengine::test::UIWorld::PushMouse(SDL_MOUSEBUTTONUP, at);
  f.Frame();
}

}  // namespace

TEST(CustomButtonTest, ClicksOnReleaseInsideAndOnlyOncePerHalfSecond) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  vengine::SceneObject* o = Face(Canvas(f), {0, 0});
  auto* button = o->AddComponent<CustomButton>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  f.Frame();
  const Vector2 inside = o->GetComponent<vengine::RectTransform>()->ScreenCenter();
  // The face is 400 wide and reaches 200 from its centre, so 600 to the right is beyond its edge.
  const Vector2 outside = inside + Vector2{600, 0};

  Press(f, inside);
  EXPECT_EQ(clicks, 0);  // nothing on the press
  Release(f, inside);
  EXPECT_EQ(clicks, 1);
  // At 60 frames a second, 35 frames last about 0.58 s. Without this wait the next tap would be
  // swallowed by the guard whatever else happened.
  f.Frame(35);  // past the half-second guard

  Press(f, inside);
  Release(f, outside);  // dragged off: no click
  EXPECT_EQ(clicks, 1);
  f.Frame(35);

  // Two quick taps: the second falls inside the guard.
  Press(f, inside);
  Release(f, inside);
  Press(f, inside);
  Release(f, inside);
  // The count goes from 1 to 2 only: the second release comes two frames after the first, far
  // inside the half second.
  EXPECT_EQ(clicks, 2);
  f.Frame(35);
  Press(f, inside);
  Release(f, inside);
  EXPECT_EQ(clicks, 3);

  // A disabled button ignores presses and releases.
  button->SetInteractable(false);
  // Waiting here rules out the guard as the reason for the missing click. Without it the check
  // below could pass even with the button still enabled.
  f.Frame(35);
  Press(f, inside);
  Release(f, inside);
  EXPECT_EQ(clicks, 3);
}

TEST(CustomButtonTest, DisabledGreysOutlineShadowAndMaterialAndEnablingRestoresThemExactly) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  vengine::SceneObject* o = Face(Canvas(f), {0, 0});
  auto* button = o->AddComponent<CustomButton>();
  auto* label = o->transform().Find("Label")->sceneObject().GetComponent<vengine::Text>();
  auto* face = o->GetComponent<vengine::Image>();
  // Copied before the button is disabled, since greying overwrites these same fields on the label.
  const Color outline = label->outlineColor, shadow = label->shadowColor;
  f.Step();
  button->SetInteractable(false);
  EXPECT_TRUE(button->isGrey());
  // Compared with the button's own field and not a literal, so the test holds if the default grey
  // is changed.
  EXPECT_EQ(label->outlineColor, button->m_GrayColor);
  EXPECT_EQ(label->shadowColor, button->m_GrayColor);
  EXPECT_TRUE(face->grey);
  button->SetInteractable(true);
  EXPECT_FALSE(button->isGrey());
  EXPECT_EQ(label->outlineColor, outline);
  EXPECT_EQ(label->shadowColor, shadow);
  EXPECT_FALSE(face->grey);
}

TEST(GrayableButtonTest, DisabledGreysEveryTextAndPictureAndEnablingRestoresThem) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  vengine::SceneObject* o = Face(Canvas(f), {0, 0}, /*greyTarget=*/true);
  auto* icon = vengine::UIFactory::CreateImage(o, "Icon", "icon/coin", {0, 0.5f}, {40, 0}, {80, 80});
  vengine::Text* price = vengine::UIFactory::CreateText(o, "Price", "500", 40, {1, 0.5f}, {-40, 0}, {120, 60},
                                                        vengine::TextLook::Body);
  auto* label = o->transform().Find("Label")->sceneObject().GetComponent<vengine::Text>();
  // The two labels may be authored in different colours, so each is remembered separately;
  // restoring one shared colour to both would not be enough.
  const Color labelColor = label->color, labelOutline = label->outlineColor, priceColor = price->color;
  auto* button = o->AddComponent<GrayableButton>();
  auto* face = o->GetComponent<vengine::Image>();
  f.Step();
  button->SetInteractable(false);
  EXPECT_EQ(label->color, button->m_TextGrayColor);
  EXPECT_EQ(price->color, button->m_TextGrayColor);
  EXPECT_EQ(label->outlineColor, button->m_OutlineGrayColor);
  EXPECT_TRUE(icon->grey);
  // The face was grey before the disable too, so this line alone proves little. The difference
  // between icon and face shows after enabling.
  EXPECT_TRUE(face->grey);
  button->SetInteractable(true);
  EXPECT_EQ(label->color, labelColor);
  EXPECT_EQ(price->color, priceColor);
  EXPECT_EQ(label->outlineColor, labelOutline);
  EXPECT_FALSE(icon->grey);  // pictures lose the grey material
  EXPECT_TRUE(face->grey);   // the target gets back the material it was authored with
}

TEST(SafeButtonTest, ABouncingButtonFiresOncePerHalfSecond) {
  // The two gaps lie on either side of the half-second guard: after 0.3 s the second tap is
  // dropped, after 0.6 s it counts. A new FormWorld per pass keeps guard state from carrying over.
  for (const auto& [gap, expected] : {std::pair{0.3f, 1}, std::pair{0.6f, 2}}) {
    FormWorld f;
    ASSERT_TRUE(f.ui.platform);
    vengine::SceneObject* o = Face(Canvas(f), {0, 0});
    auto* button = o->AddComponent<vengine::Button>();
    o->AddComponent<SafeButton>();
    auto* rebound = o->AddComponent<ButtonRebound>();
    // After binding, a click travels from the button's onClick through the rebound to the
    // rebound's own onClick. The test fires the first and counts on the second.
    rebound->Bind(*button);
    int clicks = 0;
    rebound->onClick.AddListener([&] { ++clicks; });
    vengine::Time::SetTimeScale(0.0f);  // the bounce and the guard run on real time
    // Adding 0.5 rounds to the nearest frame, giving 30 and 60. A plain cast could lose a frame if
    // the float division landed just below the whole number.
    const int gapFrames = static_cast<int>(gap / 0.01f + 0.5f);
    button->onClick.Invoke();
    f.Step(gapFrames, 0.01f);
    button->onClick.Invoke();
    // One more second lets the last bounce finish, so that both the click count and the resting
    // scale of 1 are final.
    f.Step(100, 0.01f);
    EXPECT_EQ(clicks, expected) << "taps " << gap << " s apart";
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.0f);
  }
}

TEST(FixedScaleImageTest, TakesThePicturesNativeSizeAndFitsItIntoTheBox) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  vengine::SceneObject* canvas = Canvas(f);
  vengine::SceneObject* o = vengine::UIFactory::CreateRect(canvas, "Picture", {0.5f, 0.5f}, {}, {10, 10});
  // The object stays inactive until the box size is set, so the component is first enabled with 48
  // by 300 and not with its defaults.
  o->SetActive(false);
  o->AddComponent<vengine::Image>("icon/coin");
  auto* fit = o->AddComponent<FixedScaleImage>();
  fit->fixedWidth = 48;
  fit->fixedHeight = 300;
  o->SetActive(true);
  f.Step();
  const vengine::Sprite* coin = f.ui.platform->renderer().sprites().Get("icon/coin");
  ASSERT_NE(coin, nullptr);
  const vengine::Vector3 expected = UIUtil::GetFixedScale(coin->width(), coin->height(), 48, 300);
  EXPECT_FLOAT_EQ(o->transform().localScale().x, expected.x);
  EXPECT_LT(o->transform().localScale().x * coin->width(), 48.01f);
  // The rect was created as 10 by 10, so a match shows that the picture's size replaced it; the
  // fitting is done by scale alone.
  EXPECT_FLOAT_EQ(o->GetComponent<vengine::RectTransform>()->sizeDelta.x, coin->width());  // native size
  fit->SetFixedSize({coin->width() * 2, coin->height() * 2});
  // A box of twice the native size gives a scale of 2, so small pictures are enlarged as well. No
  // step is run in between: the new size applies at once.
  EXPECT_FLOAT_EQ(o->transform().localScale().x, 2.0f);
}

TEST(CustomButtonTest, TheCustomTypeDrivesItsAnimatorAndAnIdleButtonStartsIdling) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  vengine::SceneObject* o = Face(Canvas(f), {0, 0});
  // Type and idle flag must be in place before the button is enabled, because the idle state is
  // expected right after SetActive(true), with no frame in between.
  o->SetActive(false);
  auto* animator = o->AddComponent<vengine::Animator>();
  auto* button = o->AddComponent<CustomButton>();
  button->m_BtnType = ButtonType::Custom;
  button->m_PlayIdleAnim = true;
  o->SetActive(true);
  EXPECT_TRUE(animator->GetBool("IsIdle"));
  EXPECT_TRUE(animator->IsTriggerSet("Idle"));
  vengine::PointerEventData e;
  button->OnPointerDown(e);
  EXPECT_TRUE(animator->IsTriggerSet("OnPointerDown"));
  // Each new trigger clears the one before it. No frame runs between these calls, so the animator
  // has not consumed the trigger by itself.
  EXPECT_FALSE(animator->IsTriggerSet("Idle"));
  button->OnPointerUp(e);
  EXPECT_TRUE(animator->IsTriggerSet("OnPointerUp"));
  EXPECT_FALSE(animator->IsTriggerSet("OnPointerDown"));
}
