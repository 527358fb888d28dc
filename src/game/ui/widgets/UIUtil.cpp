/*
 * Answers whether a touch or the mouse is over the UI, and computes scales, scroll positions and
 * curve points without keeping state. The hit tests need both a current app and an event system,
 * and answer false otherwise. The scroll helper logs an error and returns its fallback when the
 * view lacks a part it needs. The Bezier overload with a percent derives its control point through
 * GetBetweenPoint, then uses the other overload.
 */
#include "game/ui/widgets/UIUtil.h"

#include "engine/core/SceneObject.h"
#include "engine/input/InputState.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/platform/Platform.h"
#include "game/app/Constant.h"
#include "game/app/GameApp.h"
#include "game/app/VelmoraLogger.h"
#include "game/ui/framework/ScrollRect.h"

namespace Velmora {

using vengine::Vector3;

namespace {
const vengine::InputState* CurrentInput() {
  GameApp* app = GameApp::Current();
  return app ? &app->platform().input() : nullptr;
}
}  // namespace

bool UIUtil::IsTouchedUI() {
  vengine::EventSystem* events = vengine::EventSystem::Current();
  const vengine::InputState* in = CurrentInput();
  if (!events || !in) return false;
  const vengine::InputState& input = *in;
  if (input.touchCount() == 0) return false;
  return events->IsPointerOverUI(input.GetTouch(0).fingerId);
}

bool UIUtil::IsPointerOverGameObject() {
  vengine::EventSystem* events = vengine::EventSystem::Current();
  const vengine::InputState* input = CurrentInput();
  if (!events || !input) return false;
  // Every hit is checked, not just the first, so a UI object behind one on another layer still
  // counts.
  for (const vengine::RaycastResult& hit : events->RaycastAll(input->mousePosition())) {
    if (hit.object && hit.object->layer() == Constant::Layer::UILayerId) return true;
  }
  return false;
}

Vector3 UIUtil::GetFixedScale(float w, float h, float maxW, float maxH) {
  float f = 1.0f;
  if (w > maxW && h > maxH) {
    // The side that overshoots more sets the scale: 200 x 100 in 100 x 80 has ratios 2 and 1.25,
    // so f = 0.5 gives 100 x 50.
    f = w / maxW > h / maxH ? maxW / w : maxH / h;
  } else if (w > maxW) {
    f = maxW / w;
  } else if (h > maxH) {
    f = maxH / h;
  } else if (w < maxW && h < maxH) {
    f = maxW / w > maxH / h ? maxH / h : maxW / w;
  }
  return {f, f, f};
}

Vector3 UIUtil::GetFixedMaxScale(float w, float h, float maxW, float maxH) {
  const float b = maxW > maxH ? maxW : maxH;
  const float m = w > h ? w : h;
  float f = 1.0f;
  // With both sides below or both above b, the larger side is brought to b: 50 x 20 with b = 100
  // gives 2. A side equal to b leaves f at 1, even if the other is larger.
  if ((w < b && h < b) || (w > b && h > b)) {
    f = b / m;
  } else if (w > b && h < b) {
    f = b / w;
  } else if (w < b && h > b) {
    f = b / h;
  }
  return {f, f, f};
}

float UIUtil::GetScrollViewNormalizedPosition(ScrollRect& view, int i, bool inverse, float offset) {
  const float fallback = inverse ? 1.0f : 0.0f;
  vengine::RectTransform* content = view.content.get();
  vengine::RectTransform* viewport = view.viewport.get();
  if (!content || !viewport) {
    VelmoraLogger::LogError("ScrollView的Content或Viewport为空");
    return fallback;
  }
  // The first child's size stands for all of them, so the result fits lists of equally sized
  // items.
  vengine::Transform* first = content->transform().childCount() > 0 ? content->transform().GetChild(0) : nullptr;
  auto* child = first ? first->sceneObject().GetComponent<vengine::RectTransform>() : nullptr;
  if (!child) {
    VelmoraLogger::LogError("Content下面没有物体或不是RectTransform");
    return fallback;
  }
  if (view.vertical && view.horizontal) {
    VelmoraLogger::LogError("暂时不考虑ScrollView的vertical、horizontal同时勾选的情况");
    return fallback;
  }
  const vengine::Vector2 childSize = RectSizeOf(*child);
  const vengine::Vector2 contentSize = RectSizeOf(*content);
  const vengine::Vector2 viewportSize = RectSizeOf(*viewport);
  if (view.vertical) {
    auto* layout = content->sceneObject().GetComponent<VerticalLayoutGroup>();
    if (!layout) {
      VelmoraLogger::LogError("获取VerticalLayoutGroup失败");
      return fallback;
    }
    // Distance from the first item to item i: size 100, spacing 10 and i = 2 give 220. With a span
    // of 600 and no offset, the position is 0.367, or 0.633 when inverse.
    const float step = (childSize.y + layout->spacing) * static_cast<float>(i);
    const float span = contentSize.y - viewportSize.y;
    // Content no longer than the viewport cannot scroll, and a zero span would divide by zero.
    if (span <= 0.0f) return fallback;
    return vengine::Mathf::Clamp01(inverse ? 1.0f - (step + offset) / span : (step - offset) / span);
  }
  if (view.horizontal) {
    auto* layout = content->sceneObject().GetComponent<HorizontalLayoutGroup>();
    if (!layout) {
      VelmoraLogger::LogError("获取HorizontalLayoutGroup失败");
      return fallback;
    }
    const float step = (childSize.x + layout->spacing) * static_cast<float>(i);
    const float span = contentSize.x - viewportSize.x;
    if (span <= 0.0f) return fallback;
    // A positive offset raises the position here, inverse or not, while in the vertical branch it
    // lowers it.
    return vengine::Mathf::Clamp01(inverse ? 1.0f - (step - offset) / span : (step + offset) / span);
  }
  return fallback;
}

Vector3 UIUtil::Bezier(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
  const Vector3 p0p1 = p0 * (1.0f - t) + p1 * t;
  const Vector3 p1p2 = p1 * (1.0f - t) + p2 * t;
  return p0p1 * (1.0f - t) + p1p2 * t;
}

Vector3 UIUtil::Bezier(Vector3 start, Vector3 end, float t, float percent, Vector3 r) {
  const Vector3 between = GetBetweenPoint(start, end, percent);
  // r scales the control point's own coordinates, not its distance from the line, so the bend
  // depends on where the origin lies.
  const Vector3 control{between.x * r.x, between.y * r.y, between.z * r.z};
  return Bezier(start, control, end, t);
}

Vector3 UIUtil::GetBetweenPoint(Vector3 start, Vector3 end, float percent) {
  const Vector3 d = end - start;
  const float distance = d.Length();
  // Coinciding points have no direction; zero avoids the division and makes the result start.
  const Vector3 direction = distance > 1e-6f ? d / distance : Vector3::Zero();
  return start + direction * (distance * percent);
}

}  // namespace Velmora
