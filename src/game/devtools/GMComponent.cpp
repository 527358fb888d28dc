#include "game/devtools/GMComponent.h"

#include "engine/framework/ConfigComponent.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/FrameworkEvents.h"
#include "engine/framework/MiscComponents.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/WebRequestComponent.h"
#include "game/app/GameEntry.h"

namespace Velmora {

bool GMComponent::IsOpenGM() const {
  return _enable || (GameEntry::Setting && GameEntry::Setting->GetBool(GMUserKey, false));
}

void GMComponent::Start() {
  if (!_enable || !GameEntry::Event) return;
  _success = GameEntry::Event->Subscribe<velmora::WebRequestSuccessEventArgs>(
      [this](const velmora::EventSender&, const velmora::WebRequestSuccessEventArgs& e) {
        if (!e.IsFor(this)) return;
        OpenGM(true);
        if (GameEntry::Setting) GameEntry::Setting->SetBool(GMUserKey, true);
      });
}

void GMComponent::Init() {
  if (!GameEntry::WebRequest || !GameEntry::Config) return;
  const std::string endpoint = GameEntry::Config->GetString("GM.EndpointUrl");
  if (endpoint.empty()) return;
  GameEntry::WebRequest->AddWebRequest(endpoint + "/version", velmora::UserDataOf(this));
}

void GMComponent::OpenGM(bool isAuto) {
  if (_isShowView) return;
  if (GameEntry::Debugger) GameEntry::Debugger->SetActiveWindow(true);
  _isShowView = true;
  (void)isAuto;
}

void GMComponent::CloseGM() {
  if (!_isShowView) return;
  _isShowView = false;
  if (GameEntry::Debugger) GameEntry::Debugger->SetActiveWindow(false);
}

}  // namespace Velmora
