#pragma once
// Developer mode: whether this build or this device may open the developer overlay, the
// overlay's open state, the vehicle tuning record and the cheat switches gameplay reads.
//
//   GameEntry::GM->IsOpenGM();          // built in (--gm) or unlocked earlier on this device
//   GameEntry::GM->Init();              // asks "<GM.EndpointUrl>/version"; any answer unlocks
//                                       // (a developer build without an endpoint opens at once)
//   F10                                 // opens / closes the overlay on a developer's device
//   GameEntry::GM->OpenGM(false);       // overlay with every command shown
//   GameEntry::GM->CloseGM();
//
// Only the driver's head-hit death reads a cheat switch (IsInvincible, and only while Enable()).

#include <SDL.h>

#include <memory>

#include "engine/core/Ref.h"
#include "engine/framework/EventBus.h"
#include "engine/framework/FrameworkComponent.h"
#include "game/devtools/VehicleTestData.h"

namespace Velmora {

struct VehicleInfo;
class GMView;

class GMComponent : public vengine::FrameworkComponent {
 public:
  static constexpr const char* GMUserKey = "GMUser";
  static constexpr const char* EndpointConfigKey = "GM.EndpointUrl";
  static constexpr const char* VersionPath = "/version";
  /// Largest reply of the developer endpoint the probe reads.
  static constexpr std::size_t MaxReplyBytes = 16 * 1024;
  /// Opens and closes the overlay while IsOpenGM().
  static constexpr SDL_Keycode ToggleKey = SDLK_F10;

  /// Developer mode built in (the scene setting), or turned on for one launch by --gm.
  bool Enable() const { return _enable; }
  void SetEnable(bool enable) { _enable = enable; }
  /// Enable(), else the stored "GMUser".
  bool IsOpenGM() const;

  /// Asks the developer endpoint whether this device is a developer's ("/version").
  void Init();
  /// Nothing while an overlay is open; else the debugger window on, the overlay created (with
  /// the tuning record of the selected vehicle) and SetHide(!isAuto) on it.
  void OpenGM(bool isAuto);
  /// Nothing without an overlay; else the overlay destroyed and the debugger window off.
  void CloseGM();
  bool IsShowView() const { return _isShowView; }
  /// The open overlay, or null.
  GMView* View() const { return _gmView.get(); }
  /// An overlay is open in its reduced mode.
  bool IsHidePart() const;

  /// Creates the tuning record once from the vehicle's part levels and its template's masses;
  /// nothing when the record exists.
  void InitVehicleParam(const VehicleInfo& vehicleInfo);
  VehicleTestData* TestData() const { return _vehicleTestData.get(); }

  bool IsInfiniteFuel = false;
  bool IsInvincible = false;
  bool UsedCustomVehicleData = false;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool _enable = false;
  bool _isShowView = false;
  vengine::Ref<GMView> _gmView;
  std::unique_ptr<VehicleTestData> _vehicleTestData;
  vengine::Subscription _success;
  vengine::Subscription _failure;
};

}  // namespace Velmora
