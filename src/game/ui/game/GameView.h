#pragma once
// The in-game view: the gas and brake pedals, the boost and engine-speed needles, the fuel
// gauge with its low-fuel warning, the pause button, and the distance ruler and balances. Every
// frame it hands the pedal states to the run controller.
//
// Pedals: pointer down / up on the pedal pictures; on the desktop also Right/D (gas), Left/A
// (brake) and a gamepad's right trigger or A (gas), left trigger or B (brake). Lifting the
// first touch (or the mouse button) anywhere releases the on-screen gas pedal, never the brake.

#include <array>
#include <memory>
#include <random>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/core/Tween.h"
#include "engine/framework/EventBus.h"
#include "game/ui/framework/BaseView.h"

namespace vengine {
class Button;
class Animator;
class CanvasGroup;
class Image;
class InputState;
class Slider;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class DistanceProgress;
class GameController;

/// The fuel fill's colours by fuel value: red when empty, amber at half, green when full.
struct FuelGradient {
  vengine::Color empty = vengine::Hex(0xE53935);
  vengine::Color half = vengine::Hex(0xFFB300);
  vengine::Color full = vengine::Hex(0x5BD33F);
  vengine::Color Evaluate(float t) const;
};

/// The two needle angles (degrees) and their end angles.
struct NeedleState {
  float boost = -50.0f;
  float rpm = -50.0f;
  float minBoost = -50.0f;
  float maxBoost = -100.0f;
  float minRpm = -50.0f;
  float maxRpm = -250.0f;
};

class GameView : public BaseView {
 public:
  static constexpr const char* FormName = "Game/GameView";
  static constexpr const char* Exit = "Exit";
  static constexpr float LowFuelThreshold = 0.2f;
  static constexpr float EmptyFuelThreshold = 0.001f;

  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);

  /// One frame of the needles. `jitter` draws a value in [-5, 5] (uniform).
  template <typename Rng>
  static void StepNeedles(NeedleState& s, bool gas, bool brake, float vx, float dt, Rng& rng);
  /// Whether the low-fuel warning shows at fuel value v.
  static bool IsLowFuel(float v) { return !(v > LowFuelThreshold || v <= EmptyFuelThreshold); }
  /// Whether this frame's input lifts the on-screen gas pedal: the first touch ended or was
  /// cancelled, or the primary mouse button went up.
  static bool ReleasesGas(const vengine::InputState& input);

  // Handlers of the pedals and buttons.
  void Gas(bool pressed) { _isPressGas = pressed; }
  void Brake(bool pressed) { _isPressBrake = pressed; }
  void Pause();
  void ShowBannerAd();
  void HideBannerAd();
  /// Plays the exit animation (the last second before settlement).
  void Hide();
  void InitState();

  vengine::Button* PauseButton() const { return _btnPause; }
  bool IsPressGas() const { return _isPressGas; }
  bool IsPressBrake() const { return _isPressBrake; }
  const NeedleState& Needles() const { return _needles; }
  bool IsLowFuelWarningShown() const;
  float FuelValue() const;
  vengine::Animator* animator() const { return _anim; }
  DistanceProgress* distanceProgress() const { return _distanceProgress; }
  /// Another input than the platform's (tests); null = the running program's.
  static void SetInputSource(vengine::InputState* input) { s_input = input; }
  /// Another run controller than the scene's (tests); null = the scene's.
  static void SetControllerSource(GameController* controller) { s_controller = controller; }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void ResetOptButton();
  void OnFuelProgressChanged(float v);
  void SetNeedle(vengine::Transform* needle, float angle);
  static GameController* Controller();
  static vengine::InputState* Input();

  vengine::Image* _imgBrake = nullptr;
  vengine::Button* _btnPause = nullptr;
  vengine::Image* _imgGas = nullptr;
  vengine::Transform* _tfBoostIndicator = nullptr;
  vengine::Transform* _tfRPMIndicator = nullptr;
  vengine::Transform* _gasGuidePoint = nullptr;
  vengine::Slider* _fuelProgress = nullptr;
  vengine::Image* _imgFuel = nullptr;
  FuelGradient _fuelColor;
  vengine::CanvasGroup* _cgLowFuelWarning = nullptr;
  std::array<std::string, 2> _brakeSprites{"hud/brake", "hud/brake_on"};
  std::array<std::string, 2> _gasSprites{"hud/gas", "hud/gas_on"};
  bool _isPressGas = false;
  bool _isPressBrake = false;
  NeedleState _needles;
  vengine::Animator* _anim = nullptr;
  vengine::CanvasGroup* _cgMask = nullptr;
  DistanceProgress* _distanceProgress = nullptr;

  std::shared_ptr<vengine::Tween> _warningTween;
  vengine::Subscription _restarted;
  std::uint64_t _fuelListener = 0;
  std::mt19937 _rng{std::random_device{}()};
  static inline vengine::InputState* s_input = nullptr;
  static inline GameController* s_controller = nullptr;
};

template <typename Rng>
void GameView::StepNeedles(NeedleState& s, bool gas, bool brake, float vx, float dt, Rng& rng) {
  namespace Mathf = vengine::Mathf;
  bool jitter = true;
  if (brake) {
    s.boost = vx > 0 ? Mathf::Lerp(s.boost, s.minBoost, 5 * dt) : Mathf::Lerp(s.boost, s.maxBoost, dt);
    s.rpm = vx > 0 ? Mathf::Lerp(s.rpm, s.minRpm, 8 * dt) : Mathf::Lerp(s.rpm, s.maxRpm, 5 * dt);
  } else if (gas && vx > 0) {
    s.boost = Mathf::Lerp(s.boost, s.maxBoost, dt);
    s.rpm = Mathf::Lerp(s.rpm, s.maxRpm, 5 * dt);
  } else {
    s.boost = Mathf::Lerp(s.boost, s.minBoost, 5 * dt);
    s.rpm = Mathf::Lerp(s.rpm, s.minRpm, 8 * dt);
    jitter = false;
  }
  if (jitter && s.rpm > s.maxRpm - 10) {
    std::uniform_real_distribution<float> d(-5.0f, 5.0f);
    s.rpm += d(rng);
  }
}

}  // namespace Velmora
