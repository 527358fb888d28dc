/*
 * Builds a headless UI world for form tests and supplies two ready-made forms to open in it. The
 * fixture's constructor creates the manager, adds the groups and publishes the manager through the
 * static game entry and renderer hooks, and its destructor clears those hooks again. A test passes
 * one of the builder functions to the manager, which later calls it with a world and a parent to
 * get the form's logic object. The logic object carries raw pointers to the controls that tests
 * click or inspect. Because the hooks are static, two of these worlds should not be alive at once.
 */
#pragma once
// A headless world with a UI form manager and the game's four UI groups (each with its group
// canvas), the registry's UI slot filled, and builders for small sample forms.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/framework/UIComponent.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "engine/ui/UITestSupport.h"
#include "game/app/GameEntry.h"
#include "game/ui/framework/BasePopup.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UGuiGroupHelper.h"
#include "game/ui/framework/UIExtension.h"

namespace Velmora::test {

class FormWorld {
 public:
  // Without a headless platform the constructor stops early and leaves `root` and `manager` null,
  // so a test has to check `ui.platform` before it touches either of them.
  explicit FormWorld(int w = 1920, int h = 1080) : ui(w, h) {
    GameEntry::ResetForTests();
    if (!ui.platform) return;
    // The time scale is static and outlives a test, so both the constructor and the destructor put
    // it back to 1. A test that freezes time then cannot slow the next one.
    vengine::Time::SetTimeScale(1.0f);
    UIExtension::SetRenderer(&ui.platform->renderer());
    vengine::UIStyle::RegisterSprites(ui.platform->renderer().sprites());
    root = ui.world->CreateObject("Velmora");
    manager = root->AddComponent<vengine::UIComponent>();
    manager->AddUIGroup("Default", 1000);
    manager->AddUIGroup("Popup", 2000);
    manager->AddUIGroup("Guide", 3000);
    manager->AddUIGroup("Mask", 4000);
    // Comes after the four AddUIGroup calls, so the groups exist by the time the helper is given
    // the manager.
    UGuiGroupHelper::AttachToGroups(*manager);
    GameEntry::UI = manager;
  }
  // The destructor body runs before the members are destroyed, so the static pointers to the
  // manager and renderer are dropped while `ui` still owns what they point to.
  ~FormWorld() {
    GameEntry::ResetForTests();
    UIExtension::SetRenderer(nullptr);
    vengine::Time::SetTimeScale(1.0f);
  }

  /// Frames of `dt` real seconds (no input pumping).
  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    // Ticks the world directly, so the outcome depends on `dt` and not on the machine's clock. At
    // the default 1/60, 30 frames advance half a second.
    for (int i = 0; i < frames; ++i) ui.world->Tick(dt);
  }
  /// Frames with the platform's event pump and drawing.
  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) ui.Frame();
  }

  // Owns the world in which `root` and `manager` live. Both are plain pointers and are valid no
  // longer than this member.
  vengine::test::UIWorld ui;
  vengine::SceneObject* root = nullptr;
  vengine::UIComponent* manager = nullptr;
};

/// A popup whose asset has a root canvas authored at `authoredOrder`, a nested canvas 3 above
/// it (and an inactive one), an optional Animator with a "Hide" state and a close button.
class SamplePopup : public BasePopup {
 public:
  // Called at the end of OnOpen, when `record` is already set, so the callback can read it.
  std::function<void()> onOpened;
  void OnOpen(const std::any& userData) override {
    BasePopup::OnOpen(userData);
    record = RecordOf<BasePopupVo>(userData);
    if (onOpened) onOpened();
  }
  std::shared_ptr<BasePopupVo> record;
  vengine::Canvas* nested = nullptr;
  vengine::Canvas* nestedInactive = nullptr;
  vengine::Button* okButton = nullptr;
};

struct SamplePopupOptions {
  // The nested canvases are placed relative to this value: with the default 5 they are authored at
  // 8.
  int authoredOrder = 5;
  bool animator = false;
  vengine::Vector2 size{1000, 600};
  std::string title = "Sample Popup";
};

// The options are captured by value, so the returned builder can be kept and run after the
// caller's own options are gone.
inline vengine::UIComponent::FormBuilder SamplePopupBuilder(SamplePopupOptions options = {}) {
  return [options](vengine::World& world, vengine::Transform& parent, std::string&) -> vengine::UIFormLogic* {
    using namespace vengine;
    SceneObject* o = world.CreateObject("SamplePopup", &parent);
    o->AddComponent<RectTransform>();
    o->AddComponent<Canvas>()->sortingOrder = options.authoredOrder;
    auto* dim = UIFactory::CreateImage(o, "Dim", "", {0.5f, 0.5f}, {}, {}, Hex(0x0E1626, 0.55f));
    // The image is created with an empty size. Stretching it to the parent is what makes the
    // dimming cover the form.
    dim->rectTransform()->SetStretch();
    SceneObject* panel = UIFactory::CreatePanel(o, "Panel", {0.5f, 0.5f}, {0, 0}, options.size);
    auto* header = UIFactory::CreateImage(panel, "Header", "ui/button_blue", {0.5f, 1}, {0, 50}, {options.size.x * 0.7f, 120});
    header->type = ImageType::Sliced;
    header->pixelsPerUnitMultiplier = UIStyle::kSpriteScale;
    // The header is decoration, so it is taken out of hit testing and does not stand between the
    // pointer and the panel.
    header->raycastTarget = false;
    // The title is 40 units narrower than the header. With the default width of 1000 the header is
    // 700 wide and the text 660.
    UIFactory::CreateText(&header->sceneObject(), "Title", options.title, 60, {0.5f, 0.5f}, {0, 4},
                          {options.size.x * 0.7f - 40, 100}, TextLook::Title);
    UIFactory::CreateText(panel, "Body", "Popups draw above views and fade on real time.", 36, {0.5f, 0.5f}, {0, 20},
                          {options.size.x - 120, 120}, TextLook::Body);
    auto* logic = o->AddComponent<SamplePopup>();
    logic->okButton = UIFactory::CreateButton(panel, "Ok", "OK", ButtonColor::Green, {0.5f, 0}, {0, 60}, {360, 130});
    Button* close = UIFactory::CreateIconButton(panel, "Close", "icon/close", ButtonColor::Orange, {1, 1}, {20, 20}, 100);
    logic->closeBtn = close;
    SceneObject* nested = UIFactory::CreateNestedCanvas(panel, "Badge", options.authoredOrder + 3);
    logic->nested = nested->GetComponent<Canvas>();
    SceneObject* hidden = UIFactory::CreateNestedCanvas(panel, "Hidden", options.authoredOrder + 3);
    // The canvas is created first and then switched off, which gives tests a nested canvas that
    // sits in the tree but is inactive.
    hidden->SetActive(false);
    logic->nestedInactive = hidden->GetComponent<Canvas>();
    if (options.animator) {
      auto* animator = o->AddComponent<Animator>();
      // Unscaled time lets the hide animation play even when the game is frozen at time scale 0.
      animator->updateMode = AnimatorUpdateMode::UnscaledTime;
      auto hide = std::make_shared<AnimationClip>("Hide");
      // The clip addresses the child named "Panel", so that name must match the object created
      // above. Its uniform scale goes from 1 to 0 within 0.3 seconds, while the dimming image is
      // left alone.
      hide->Add("Panel", AnimProperty::ScaleUniform, {{0, 1}, {0.3f, 0, AnimEase::InBack}});
      animator->AddState("Idle", nullptr);
      animator->AddState("Hide", hide);
      // The transition leaves from "Any", so the trigger "Hide" starts the closing clip from
      // whichever state the animator is in.
      animator->AddTransition("Any", "Hide", {{"Hide", ConditionKind::Trigger}});
    }
    return logic;
  };
}

/// A full-screen view with a backdrop and a big button in the middle.
class SampleView : public BaseView {
 public:
  vengine::Button* button = nullptr;
};

/// `bigButton`: the start button covers most of the screen (for overlap tests).
inline vengine::UIComponent::FormBuilder SampleViewBuilder(bool bigButton = false) {
  return [bigButton](vengine::World& world, vengine::Transform& parent, std::string&) -> vengine::UIFormLogic* {
    using namespace vengine;
    SceneObject* o = world.CreateObject("SampleView", &parent);
    o->AddComponent<RectTransform>();
    o->AddComponent<Canvas>();
    auto* sky = UIFactory::CreateImage(o, "Sky", "ui/sky", {0.5f, 0.5f}, {}, {});
    sky->rectTransform()->SetStretch();
    auto* hills = UIFactory::CreateImage(o, "Hills", "ui/hills", {0.5f, 0}, {}, {});
    RectTransform* hrt = hills->rectTransform();
    hrt->anchorMin = {0, 0};
    // With a zero sizeDelta the rectangle is exactly the span between its anchors: full width and
    // the lower 55 percent of the parent, which is 594 units when the parent is 1080 high.
    hrt->anchorMax = {1, 0.55f};
    hrt->pivot = {0.5f, 0};
    hrt->sizeDelta = {0, 0};
    hills->raycastTarget = false;
    UIFactory::CreateCounter(o, "Gold", "icon/coin", "12,580", {0, 1}, {60, -36}, 320);
    UIFactory::CreateText(o, "Title", "VELMORA DRIVE", 112, {0.5f, 1}, {0, -40}, {1200, 140}, TextLook::Title);
    auto* view = o->AddComponent<SampleView>();
    UIFactory::CreateIconButton(o, "Settings", "icon/settings", ButtonColor::Blue, {1, 1}, {-36, -26}, 116);
    // Both branches create a button with the same name, label and icon and store it in the same
    // field, so a test can use `view->button` with either layout.
    if (bigButton) {
      view->button = UIFactory::CreateButton(o, "Start", "START", ButtonColor::Green, {0.5f, 0.5f}, {0, 0}, {1400, 700},
                                             "icon/play", 72);
    } else {
      view->button = UIFactory::CreateButton(o, "Start", "START", ButtonColor::Green, {0.5f, 0}, {0, 130}, {500, 170},
                                             "icon/play", 72);
    }
    return view;
  };
}

}  // namespace Velmora::test
