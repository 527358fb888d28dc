/*
 * Runs the engine's sound, fuel use and mid-air rotation on top of the base throttle. Setup
 * requests a looping sound, and the handler added in OnEnable stores its id once it plays; until
 * then ShapeSound does nothing. The frame tick shapes the sound and then drains fuel, while the
 * physics tick handles rotation. StopWorking ends the sound, whether it is playing or still
 * loading.
 */
#include "game/vehicle/VehicleFuelEngine.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/framework/sound/SoundComponent.h"
#include "game/app/AssetUtil.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/audio/SoundExtension.h"
#include "game/data/VehicleData.h"
#include "game/vehicle/ISupportable.h"
#include "game/vehicle/IVehicle.h"
#include "game/vehicle/VehicleEnergyPart.h"

namespace Velmora {

// Each lookup repeats until it succeeds, so a part that is missing at Setup can still be found by
// a later tick.
void VehicleFuelEngine::FindParts() {
  if (!_supportablePart) _supportablePart = sceneObject().GetComponent<ISupportable>();
  if (!_energyPart) _energyPart = sceneObject().GetComponent<VehicleEnergyPart>();
}

void VehicleFuelEngine::Setup(IVehicle* vehicle, std::shared_ptr<VehicleData> partData) {
  VehicleDriveablePart::Setup(vehicle, std::move(partData));
  FindParts();
  _isStartConsumeEnergy = false;
  if (vengine::SoundComponent* sound = GameEntry::Sound) {
    _requestedSound = SoundExtension::PlaySound(*sound, Constant::Sound::Engine, true, IdleVolume);
  }
}

void VehicleFuelEngine::OnEnable() {
  vengine::SoundComponent* sound = GameEntry::Sound;
  // A non-zero id means the handler is already registered; a second one would leave the first
  // impossible to remove.
  if (!sound || _soundHandler != 0) return;
  const std::string engineAsset = AssetUtil::GetSoundAsset(Constant::Sound::Engine);
  vengine::Ref<VehicleFuelEngine> self(this);
  _soundHandler = sound->AddPlaySoundSuccessHandler([self, engineAsset](const vengine::PlaySoundSuccessEventArgs& e) {
    if (VehicleFuelEngine* engine = self.get(); engine && e.soundAssetName == engineAsset) engine->_engineSound = e.serialId;
  });
}

void VehicleFuelEngine::OnDisable() {
  if (_soundHandler != 0 && GameEntry::Sound) GameEntry::Sound->RemoveHandler(_soundHandler);
  _soundHandler = 0;
}

void VehicleFuelEngine::OnDestroy() {
  // A vehicle taken off the road (restart in place, leaving the run) takes its engine with it,
  // so no looping engine outlives the vehicle that started it.
  StopWorking();
}

void VehicleFuelEngine::StopWorking() {
  vengine::SoundComponent* sound = GameEntry::Sound;
  if (!sound) return;
  // A playing sound is stopped by its reported id, one still loading by its requested id. Both are
  // then cleared, so calling this from Stop and again from OnDestroy does no harm.
  if (_engineSound) sound->StopSound(*_engineSound);
  else if (_requestedSound && sound->IsLoadingSound(*_requestedSound)) sound->StopSound(*_requestedSound);
  _engineSound.reset();
  _requestedSound.reset();
}

void VehicleFuelEngine::ShapeSound(float pitchTarget, float volumeTarget) {
  if (!_engineSound || !GameEntry::Sound) return;
  vengine::SoundAgent* agent = GameEntry::Sound->FindSoundAgent(*_engineSound);
  if (!agent) return;
  // The step is a share of the remaining gap: from 1 towards 1.5 the pitch goes to 1.005, then
  // 1.00995.
  agent->SetPitch(vengine::Mathf::Lerp(agent->Pitch(), pitchTarget, SoundEasing));
  const float effective = agent->VolumeInSoundGroup() * agent->soundGroup().volume();
  agent->SetVolumeInSoundGroup(vengine::Mathf::Lerp(effective, volumeTarget, SoundEasing));
}

void VehicleFuelEngine::OnWork() {
  FindParts();
  // Once set, the flag holds until the next Setup, so fuel keeps burning in the air and with no
  // pedal pressed. The base skips OnWork when the vehicle is dead, which ends the drain.
  if (_isStartConsumeEnergy) {
    if (_energyPart) _energyPart->Consume();
  } else {
    _isStartConsumeEnergy = _supportablePart && _supportablePart->IsOnGround();
  }
}

void VehicleFuelEngine::CheckRotation() {
  FindParts();
  if (!_vehicle || !_partData) return;
  const bool anyDown = _supportablePart && _supportablePart->AnyOnGround();
  if (anyDown) {
    _inAir = false;
    return;
  }
  // Here _inAir means that this flight's flip is used up, not merely that the wheels are off the
  // ground. After a flip the spin agrees with the throttle; pressing the other pedal later in the
  // flight adds torque but no second flip. Any wheel touching down restores the flip.
  if (!_inAir) {
    const float w = _vehicle->GetAngularVelocity();
    if ((w < 0.0f && _moveInput > 0.0f) || (w > 0.0f && _moveInput < 0.0f)) {
      _vehicle->CancelAngularVelocity();
      _inAir = true;
    }
  }
  // Full throttle with _rotationSpeed 200 and a 0.02 s step gives a torque of 4.
  _vehicle->Rotate(_moveInput * _partData->_rotationSpeed * vengine::Time::fixedDeltaTime());
}

}  // namespace Velmora
