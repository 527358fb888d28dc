/*
 * Records finished tutorial parts as integer flags in the setting store and opens the guide popup.
 * TryGuide() checks the flag and gives ShowGuide() a callback that sets it later, while Complete()
 * sets it at once and notifies listeners.
 */
#include "game/data/GuideComponent.h"

#include <fmt/format.h>

#include "engine/framework/EventComponent.h"
#include "engine/framework/SettingComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/events/GameEvents.h"
#include "game/ui/GuidePopupLauncher.h"

namespace Velmora {

std::string GuideComponent::KeyOf(GuidePart part) { return fmt::format("guide_{}", ToString(part)); }

// Without a setting store no part counts as completed, so TryGuide() shows its guide on each call.
bool GuideComponent::IsCompleted(GuidePart part) const {
  return GameEntry::Setting && GameEntry::Setting->GetInt(KeyOf(part), 0) > 0;
}

void GuideComponent::Complete(GuidePart part) {
  if (GameEntry::Setting) GameEntry::Setting->SetInt(KeyOf(part), 1);
  if (GameEntry::Event) GameEntry::Event->Fire(this, VLM::GuideCompletedEventArgs::Create(part));
}

void GuideComponent::ShowGuide(vengine::Transform* guidePoint, bool isConstraint, bool triggerByClick,
                               std::function<void()> onCompleted) {
  OpenGuidePopup(guidePoint, isConstraint, triggerByClick, {1.5f, 1.5f}, std::move(onCompleted));
}

bool GuideComponent::TryGuide(GuidePart part, vengine::Transform* guidePoint, bool isConstraint, bool triggerByClick) {
  if (IsCompleted(part)) return false;
  // The flag is set on completion, not on opening, so an unfinished guide can be shown again. The
  // callback captures just the part and does not depend on this component's lifetime.
  ShowGuide(guidePoint, isConstraint, triggerByClick, [part] {
    if (GameEntry::Setting) GameEntry::Setting->SetInt(KeyOf(part), 1);
  });
  return true;
}

}  // namespace Velmora
