#include "game/ui/guide/MaskEventPass.h"

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Velmora {

void MaskEventPass::Awake() {
  if (!rtf) rtf = GetComponent<velmora::RectTransform>();
}

template <typename Handler, typename Call>
void MaskEventPass::Pass(velmora::PointerEventData& e, Call call) {
  if (rtf) e.position = rtf->ScreenCenter();
  velmora::EventSystem* events = velmora::EventSystem::Current();
  if (!events) return;
  const std::vector<velmora::RaycastResult> hits = events->RaycastAll(e.position);
  // A handler may close forms on the way: hold the objects by reference, not by address.
  std::vector<velmora::Ref<velmora::SceneObject>> targets;
  targets.reserve(hits.size());
  for (const velmora::RaycastResult& hit : hits) {
    if (hit.object && hit.object != &sceneObject()) targets.emplace_back(hit.object);
  }
  for (const auto& target : targets) {
    if (velmora::SceneObject* object = target.get()) velmora::ExecuteEvents::Execute<Handler>(object, call);
  }
}

void MaskEventPass::Run(const std::function<void()>& callback) {
  // The callback may close the overlay and with it this component: run a copy.
  if (!callback) return;
  const std::function<void()> copy = callback;
  copy();
}

void MaskEventPass::OnPointerDown(velmora::PointerEventData& e) {
  Pass<velmora::IPointerDownHandler>(e, [&e](velmora::IPointerDownHandler& h) { h.OnPointerDown(e); });
  Run(OnDown);
}

void MaskEventPass::OnPointerUp(velmora::PointerEventData& e) {
  Pass<velmora::IPointerUpHandler>(e, [&e](velmora::IPointerUpHandler& h) { h.OnPointerUp(e); });
  Run(OnUp);
}

void MaskEventPass::OnPointerClick(velmora::PointerEventData& e) {
  Pass<velmora::IPointerClickHandler>(e, [&e](velmora::IPointerClickHandler& h) { h.OnPointerClick(e); });
  Run(OnClicked);
}

}  // namespace Velmora
