/*
 * Translates short names into asset names and drives the UI manager with them, so that callers
 * need not know paths or serial ids. Popups and guides are ordinary forms with a fixed prefix and
 * group, and their calls end in the same OpenUI, HasUIForm and GetUIForm as the others. The
 * remaining helpers stand apart: routines that move a value frame by frame, the arithmetic that
 * finds the scroll position of a list item, and a picture loader that fills the renderer's sprite
 * cache. Fades and picture loads finish later than the call, so they check again that their target
 * still exists.
 */
#include "game/ui/framework/UIExtension.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/framework/ResourceComponent.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/app/AssetUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/ui/framework/BasePopup.h"
#include "game/ui/framework/ScrollRect.h"

namespace Velmora {

namespace {

// Returns the first match, so with several instances of one asset the others go unseen. The name
// must be the full asset name, not the short one.
vengine::UIForm* FindInGroup(vengine::UIGroup& group, std::string_view assetName) {
  for (vengine::UIForm* form : group.GetAllUIForms()) {
    if (form->UIFormAssetName() == assetName) return form;
  }
  return nullptr;
}

std::string Prefixed(const char* prefix, std::string_view name) {
  std::string s(prefix);
  s += name;
  return s;
}

}  // namespace

std::string UIExtension::AssetNameOf(std::string_view shortName) { return AssetUtil::GetUIFormAsset(shortName); }

void UIExtension::RegisterForm(std::string_view shortName, vengine::UIComponent::FormBuilder builder) {
  vengine::UIComponent::RegisterFormBuilder(AssetNameOf(shortName), std::move(builder));
}

void UIExtension::RegisterPopup(std::string_view popupName, vengine::UIComponent::FormBuilder builder) {
  RegisterForm(Prefixed(PopupPrefix, popupName), std::move(builder));
}

std::string UIExtension::PopupAssetNameOf(std::string_view popupName) { return AssetNameOf(Prefixed(PopupPrefix, popupName)); }

// --- forms -------------------------------------------------------------------------------------

std::optional<int> UIExtension::OpenUI(vengine::UIComponent& ui, std::string_view shortName, std::string_view groupName,
                                       bool isAllowMultiInstance, bool canPauseCoveredUIForm, std::any userData) {
  return OpenUI(ui, shortName, groupName, isAllowMultiInstance, canPauseCoveredUIForm, false, std::move(userData));
}

std::optional<int> UIExtension::OpenUI(vengine::UIComponent& ui, std::string_view shortName, std::string_view groupName,
                                       bool isAllowMultiInstance, bool canPauseCoveredUIForm, bool isImmediatelyClose,
                                       std::any userData) {
  const std::string assetName = AssetNameOf(shortName);
  if (!isAllowMultiInstance) {
    // A form that is still loading is tested for separately from an open one; without this, two
    // quick calls could both start a load.
    if (ui.IsLoadingUIForm(assetName)) return std::nullopt;
    if (ui.HasUIForm(assetName)) {
      if (!isImmediatelyClose) return std::nullopt;
      vengine::UIGroup* group = ui.GetUIGroup(groupName);
      // Only an instance in groupName is looked up for closing, although the test above asks the
      // manager as a whole.
      vengine::UIForm* open = group ? FindInGroup(*group, assetName) : nullptr;
      if (open) ui.CloseUIForm(open->SerialId());
    }
  }
  const int serialId =
      ui.OpenUIForm(assetName, groupName, UIFormPriority, canPauseCoveredUIForm, std::move(userData));
  // The manager reports failure as a negative id; callers get an empty optional instead, the same
  // answer as for a refused duplicate.
  if (serialId < 0) return std::nullopt;
  return serialId;
}

void UIExtension::CloseUI(vengine::UIComponent& ui, std::string_view shortName, std::string_view groupName) {
  const std::string assetName = AssetNameOf(shortName);
  vengine::UIGroup* group = ui.GetUIGroup(groupName);
  // A missing group and a form that is not open in it end in the same error.
  vengine::UIForm* form = group ? FindInGroup(*group, assetName) : nullptr;
  if (!form) {
    vengine::Log::Errorf("CloseUI: form '{}' is not open in UI group '{}'", assetName, groupName);
    return;
  }
  ui.CloseUIForm(form->SerialId());
}

void UIExtension::CloseUIForm(vengine::UIComponent& ui, vengine::UIFormLogic& logic) {
  // A logic object that has no manager entry is left alone.
  if (logic.form()) ui.CloseUIForm(logic.form());
}

bool UIExtension::HasUIForm(vengine::UIComponent& ui, std::string_view shortName, std::string_view groupName) {
  const std::string assetName = AssetNameOf(shortName);
  // Without a group the manager answers for all groups; with one, only that group's own list
  // counts.
  if (groupName.empty()) return ui.HasUIForm(assetName);
  vengine::UIGroup* group = ui.GetUIGroup(groupName);
  return group && FindInGroup(*group, assetName) != nullptr;
}

bool UIExtension::HasUIForm(vengine::UIComponent& ui, int serialId, std::string_view groupName) {
  if (groupName.empty()) return ui.HasUIForm(serialId);
  vengine::UIGroup* group = ui.GetUIGroup(groupName);
  if (!group) return false;
  const auto forms = group->GetAllUIForms();
  return std::any_of(forms.begin(), forms.end(), [&](vengine::UIForm* f) { return f->SerialId() == serialId; });
}

vengine::UIForm* UIExtension::GetUIForm(vengine::UIComponent& ui, std::string_view shortName,
                                        std::string_view groupName) {
  const std::string assetName = AssetNameOf(shortName);
  if (groupName.empty()) return ui.GetUIForm(assetName);
  vengine::UIGroup* group = ui.GetUIGroup(groupName);
  return group ? FindInGroup(*group, assetName) : nullptr;
}

// --- popups and guides -------------------------------------------------------------------------

std::optional<int> UIExtension::OpenPopup(vengine::UIComponent& ui, std::string_view popupName, std::any userData) {
  // Single instance, does not pause the forms it covers, and leaves an open copy in place: a
  // second call while the popup is open returns an empty optional.
  return OpenUI(ui, Prefixed(PopupPrefix, popupName), PopupGroup, false, false, false, std::move(userData));
}

std::optional<int> UIExtension::OpenPopup(vengine::UIComponent& ui, std::string_view popupName,
                                          bool isAllowMultiInstance, std::any userData) {
  return OpenUI(ui, Prefixed(PopupPrefix, popupName), PopupGroup, isAllowMultiInstance, false, false,
                std::move(userData));
}

bool UIExtension::HasPopup(vengine::UIComponent& ui, std::string_view popupName) {
  return HasUIForm(ui, Prefixed(PopupPrefix, popupName), PopupGroup);
}

BasePopup* UIExtension::GetPopup(vengine::UIComponent& ui, std::string_view popupName) {
  vengine::UIForm* form = GetUIForm(ui, Prefixed(PopupPrefix, popupName), PopupGroup);
  // Null both when the popup is not open and when its logic is not a BasePopup, so callers need
  // only one test.
  return form ? dynamic_cast<BasePopup*>(form->Logic()) : nullptr;
}

void UIExtension::ClosePopup(vengine::UIComponent& ui, std::string_view popupName) {
  if (BasePopup* popup = GetPopup(ui, popupName)) popup->Close(true, {});
}

void UIExtension::ClosePopups(vengine::UIComponent& ui, std::string_view popupName) {
  // Asks the manager by asset name rather than through PopupGroup, which is how instances in other
  // groups are reached.
  for (vengine::UIForm* form : ui.GetUIForms(AssetNameOf(Prefixed(PopupPrefix, popupName)))) {
    if (auto* popup = dynamic_cast<BasePopup*>(form->Logic())) popup->Close(true, {});
  }
}

int UIExtension::GetPopupCount(vengine::UIComponent& ui) {
  vengine::UIGroup* group = ui.GetUIGroup(PopupGroup);
  // Counts whatever forms sit in the popup group; guides have their own group and are not
  // included.
  return group ? group->UIFormCount() : 0;
}

bool UIExtension::HasGuide(vengine::UIComponent& ui, std::string_view guideName) {
  return HasUIForm(ui, Prefixed(GuidePrefix, guideName), GuideGroup);
}

std::optional<int> UIExtension::OpenGuide(vengine::UIComponent& ui, std::string_view guideName, std::any userData) {
  return OpenUI(ui, Prefixed(GuidePrefix, guideName), GuideGroup, false, false, false, std::move(userData));
}

void UIExtension::CloseGuide(vengine::UIComponent& ui, std::string_view guideName) {
  // Guides close through the BasePopup interface as well; a guide form with any other logic stays
  // open.
  vengine::UIForm* form = GetUIForm(ui, Prefixed(GuidePrefix, guideName), GuideGroup);
  if (!form) return;
  if (auto* popup = dynamic_cast<BasePopup*>(form->Logic())) popup->Close(true, {});
}

// --- values over time --------------------------------------------------------------------------

vengine::Routine UIExtension::FadeToAlpha(vengine::CanvasGroup* canvasGroup, float alpha, float duration) {
  // The Ref is tested again after each wait, because the canvas group may be destroyed while the
  // routine is suspended.
  vengine::Ref<vengine::CanvasGroup> group(canvasGroup);
  if (!group) co_return;
  const float original = group->alpha;
  float time = 0.0f;
  // The first step is written before the first wait: a 0.5 s fade from 1 to 0 at 0.25 s a frame
  // writes 0.5, then 0. A duration of zero skips the loop, and with it the division by duration.
  while (time < duration) {
    time += vengine::Time::deltaTime();
    if (!group) co_return;
    group->alpha = vengine::Mathf::Lerp(original, alpha, time / duration);
    co_await vengine::WaitEndOfFrame();
  }
  // Sets the exact end value, whatever the last frame's time overshot.
  if (group) group->alpha = alpha;
}

vengine::Routine UIExtension::SmoothValue(vengine::Slider* slider, float value, float duration) {
  vengine::Ref<vengine::Slider> target(slider);
  if (!target) co_return;
  // The start value is read once, so a change made to the slider from elsewhere during the run is
  // overwritten by the next step.
  const float original = target->value();
  float time = 0.0f;
  while (time < duration) {
    time += vengine::Time::deltaTime();
    if (!target) co_return;
    target->SetValue(vengine::Mathf::Lerp(original, value, time / duration));
    co_await vengine::WaitEndOfFrame();
  }
  if (target) target->SetValue(value);
}

// --- scroll views ------------------------------------------------------------------------------

void UIExtension::HorizontalPositionAt(ScrollRect& scrollView, int childIndex, bool inverse, float pixelOffset) {
  scrollView.SetHorizontalNormalizedPosition(
      GetScrollViewNormalizedPosition(scrollView, childIndex, inverse, pixelOffset));
}

// Vertical:   step = (child height + spacing) * i, span = content height - viewport height,
//             clamp01(inverse ? 1 - (step + offset) / span : (step - offset) / span).
// Horizontal: step = (child width + spacing) * i,  span = content width - viewport width,
//             clamp01(inverse ? 1 - (step - offset) / span : (step + offset) / span).
float UIExtension::GetScrollViewNormalizedPosition(ScrollRect& scrollView, int childIndex, bool inverse,
                                                   float pixelOffset) {
  // The starting end of the list for the chosen direction, also returned when the content fits or
  // neither axis is switched on.
  const float fallback = inverse ? 1.0f : 0.0f;
  vengine::RectTransform* content = scrollView.content.get();
  vengine::RectTransform* viewport = scrollView.viewport.get();
  if (!content || !viewport) {
    vengine::Log::Error("ScrollView的Content或Viewport为空");
    return fallback;
  }
  // The first child stands for all of them: the step below is right only when the children share
  // one size. It is taken even if it is inactive, while the layout groups skip inactive children.
  vengine::Transform* first = content->transform().childCount() > 0 ? content->transform().GetChild(0) : nullptr;
  auto* child = first ? first->sceneObject().GetComponent<vengine::RectTransform>() : nullptr;
  if (!child) {
    vengine::Log::Error("Content下面没有物体或不是RectTransform");
    return fallback;
  }
  if (scrollView.vertical && scrollView.horizontal) {
    vengine::Log::Error("vertical和horizontal只能勾选一个");
    return fallback;
  }
  const vengine::Vector2 childSize = RectSizeOf(*child);
  const vengine::Vector2 contentSize = RectSizeOf(*content);
  const vengine::Vector2 viewportSize = RectSizeOf(*viewport);
  if (scrollView.vertical) {
    auto* layout = content->sceneObject().GetComponent<VerticalLayoutGroup>();
    if (!layout) {
      vengine::Log::Error("获取VerticalLayoutGroup失败");
      return fallback;
    }
    // Distance from the list's start to the child's leading edge: height 100, spacing 10 and index
    // 3 give 330. The index is not checked against the child count; the clamp below absorbs values
    // out of range.
    const float step = (childSize.y + layout->spacing) * static_cast<float>(childIndex);
    const float span = contentSize.y - viewportSize.y;
    if (span <= 0.0f) return fallback;  // the content fits: nothing to scroll
    // Ten such children are 1090 high; in a viewport of 430 the span is 660, so inverse gives 1 -
    // 330 / 660 = 0.5. Passed to SetVerticalNormalizedPosition, that offsets the content by 330,
    // which puts child 3 at the viewport's top edge. A positive pixelOffset lowers the result in
    // both directions: 66 turns 0.5 into 0.4.
    return vengine::Mathf::Clamp01(inverse ? 1.0f - (step + pixelOffset) / span : (step - pixelOffset) / span);
  }
  if (scrollView.horizontal) {
    auto* layout = content->sceneObject().GetComponent<HorizontalLayoutGroup>();
    if (!layout) {
      vengine::Log::Error("获取HorizontalLayoutGroup失败");
      return fallback;
    }
    const float step = (childSize.x + layout->spacing) * static_cast<float>(childIndex);
    const float span = contentSize.x - viewportSize.x;
    if (span <= 0.0f) return fallback;  // the content fits: nothing to scroll
    // The offset has the opposite sign to the vertical case, so a positive one raises the result:
    // with step 330 and span 660, an offset of 66 gives 0.6 either way.
    return vengine::Mathf::Clamp01(inverse ? 1.0f - (step - pixelOffset) / span : (step + pixelOffset) / span);
  }
  return fallback;
}

// --- pictures ----------------------------------------------------------------------------------

vengine::Renderer* UIExtension::Renderer() {
  // A renderer given to SetRenderer wins over the current one, and the running program's is the
  // last resort.
  if (s_renderer) return s_renderer;
  if (vengine::Renderer* current = vengine::Renderer::Current()) return current;
  if (GameApp* app = GameApp::Current()) return &app->platform().renderer();
  return nullptr;
}

void UIExtension::LoadSprite(std::string_view path, std::function<void(const std::string&)> onLoaded) {
  LoadSpriteImpl(path, std::nullopt, std::move(onLoaded));
}

void UIExtension::LoadSprite(std::string_view path, std::array<float, 4> border,
                             std::function<void(const std::string&)> onLoaded) {
  LoadSpriteImpl(path, border, std::move(onLoaded));
}

void UIExtension::LoadSpriteImpl(std::string_view path, std::optional<std::array<float, 4>> border,
                                 std::function<void(const std::string&)> onLoaded) {
  vengine::Renderer* renderer = Renderer();
  // Without a call-back nothing is loaded, so this cannot be used to fill the cache in advance.
  if (!renderer || !onLoaded) return;
  const std::string name(path);
  // A picture the cache already holds is an image asset: hand it over as it is.
  if (renderer->sprites().Has(name)) {
    // Runs inside the caller's own call, before LoadSprite returns. A border passed along is
    // ignored here, since the cached sprite keeps the one it was defined with.
    onLoaded(name);
    return;
  }
  if (!GameEntry::Resource) return;
  // The lambda owns copies of the name and border, because the caller's string_view may be gone
  // when the load completes.
  GameEntry::Resource->LoadAsset(
      name, 0, [name, border, onLoaded = std::move(onLoaded)](const vengine::AssetLoadResult& result) {
        if (!result.success || result.bytes.empty()) return;
        // Looked up again rather than captured, as the renderer may have changed or gone during
        // the load.
        vengine::Renderer* r = Renderer();
        if (!r) return;
        // Two requests for one path can be under way together; the later one finds the sprite
        // defined and goes straight to its call-back.
        if (!r->sprites().Has(name)) {
          // SDL reads these bytes in place without copying, so decoding has to finish while result
          // is alive. The 1 passed to IMG_Load_RW makes it free the stream, even on failure.
          SDL_RWops* rw = SDL_RWFromConstMem(result.bytes.data(), static_cast<int>(result.bytes.size()));
          SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
          if (!surface) return;  // not a picture: no call-back
          vengine::Insets insets;
          // The border arrives as left, bottom, right, top and is passed on as left, top, right,
          // bottom: {1, 2, 3, 4} becomes {1, 4, 3, 2}.
          if (border) insets = {(*border)[0], (*border)[3], (*border)[2], (*border)[1]};
          r->sprites().DefineFromSurface(name, vengine::SurfacePtr(surface), insets, {0.5f, 0.5f}, 100.0f);
        }
        onLoaded(name);
      });
}

}  // namespace Velmora
