/*
 * Relays pointer events in two steps: Pass moves the event to the hole's middle and runs the
 * matching handler on what lies there, then Run calls the owner's callback. The order matters, as
 * the callback may close the overlay.
 */
#include "game/ui/guide/MaskEventPass.h"

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Velmora {

void MaskEventPass::Awake() {
  if (!rtf) rtf = GetComponent<vengine::RectTransform>();
}

template <typename Handler, typename Call>
void MaskEventPass::Pass(vengine::PointerEventData& e, Call call) {
  // The event itself is changed, so the receiving handlers also see the middle as the touch
  // position.
  if (rtf) e.position = rtf->ScreenCenter();
  vengine::EventSystem* events = vengine::EventSystem::Current();
  if (!events) return;
  const std::vector<vengine::RaycastResult> hits = events->RaycastAll(e.position);
  // A handler may close forms on the way: hold the objects by reference, not by address.
  std::vector<vengine::Ref<vengine::SceneObject>> targets;
  targets.reserve(hits.size());
  for (const vengine::RaycastResult& hit : hits) {
    // Leaving out the own object keeps the relay from sending the event to itself again without
    // end.
    if (hit.object && hit.object != &sceneObject()) targets.emplace_back(hit.object);
  }
  for (const auto& target : targets) {
    // An object destroyed by an earlier handler yields null here and is skipped.
    if (vengine::SceneObject* object = target.get()) vengine::ExecuteEvents::Execute<Handler>(object, call);
  }
}

void MaskEventPass::Run(const std::function<void()>& callback) {
  // The callback may close the overlay and with it this component: run a copy.
  if (!callback) return;
  const std::function<void()> copy = callback;
  copy();
}

void MaskEventPass::OnPointerDown(vengine::PointerEventData& e) {
  Pass<vengine::IPointerDownHandler>(e, [&e](vengine::IPointerDownHandler& h) { h.OnPointerDown(e); });
  Run(OnDown);
}

void MaskEventPass::OnPointerUp(vengine::PointerEventData& e) {
  Pass<vengine::IPointerUpHandler>(e, [&e](vengine::IPointerUpHandler& h) { h.OnPointerUp(e); });
  Run(OnUp);
}

void MaskEventPass::OnPointerClick(vengine::PointerEventData& e) {
  Pass<vengine::IPointerClickHandler>(e, [&e](vengine::IPointerClickHandler& h) { h.OnPointerClick(e); });
  Run(OnClicked);
}

}  // namespace Velmora
