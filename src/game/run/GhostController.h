#pragma once
// The ghost of a run: records the player's run (chassis, wheels, driver body and head, 10 Hz) and
// plays back the best earlier run of the same map and vehicle beside it.
//
// At the scene's start the ghost of the selected map and vehicle is read from the GhostStore. Each
// frame of a run the controller samples the vehicle at the run's time; when the run ends (game
// over, restart in place, leaving) the recording replaces the stored ghost only if it drove
// further than the ghost did. A replaced ghost is raced from the next restart on; the run that set
// it still shows the ghost it beat, so the gap at its end is measured against that one.
//
// The ghost has no physics body at all: it is a GhostRenderer drawing sprites at recorded poses,
// so it can neither touch the world nor take the road's items. Ghosts can be switched off in the
// settings ("Setting.Ghost", on when absent); the run is still recorded then.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ComponentSingleton.h"
#include "engine/core/Ref.h"
#include "game/app/GameEnums.h"
#include "game/run/GhostRecording.h"

namespace vengine {
class SceneObject;
}

namespace Velmora {

class GameController;
class GhostRenderer;
class GhostStore;
class VehicleEntity;

class GhostController : public vengine::ComponentSingleton<GhostController> {
 public:
  static constexpr const char* EnabledKey = "Setting.Ghost";
  /// A run shorter than this (metres) never becomes a ghost.
  static constexpr float MinDistance = 1.0f;

  GhostController();
  ~GhostController() override;

  /// The run controller of the scene; the ghost draws through `renderer` (on its own object).
  void Link(GameController* run, GhostRenderer* renderer);
  /// Another store than the game's (tests).
  void SetStore(std::unique_ptr<GhostStore> store);

  /// Whether ghosts are switched on in the settings (read at the scene's start and each restart).
  bool Enabled() const { return _enabled; }
  /// The ghost this run races, or null: none stored, switched off, or made with another number of
  /// parts than the vehicle now has.
  const GhostRecording* Ghost() const;
  /// The run's time now (seconds): where the ghost is drawn.
  float RunTime() const;
  /// The player's driven distance minus the ghost's at the same run time (metres; positive when
  /// ahead). Nothing without a ghost.
  std::optional<float> Gap() const;
  /// Whether the player has driven past the point where the ghost's run ended.
  bool PassedGhostEnd() const;
  /// The recording of the run in progress.
  const GhostRecording& Recording() const { return _recording; }

  /// One frame of the run (LateUpdate calls it with the run controller's state): samples the
  /// vehicle when a sample is due, closes the recording when the run ended or started again.
  void Step(GameState state, float runTime, float drivenDistance, VehicleEntity* vehicle);
  /// Races `ghost` from now on instead of the stored one (tools and benchmarks).
  void Race(GhostRecording ghost);

  /// The gap's signed whole metres as the HUD shows them: "+12", "−5" (U+2212 minus); the HUD puts
  /// the language's unit after it.
  static std::string GapText(float metres);

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void BeginRecording(VehicleEntity& vehicle);
  void Sample(float time, bool replaceLast);
  void Finish();
  void PrepareRace();

  GameController* _run = nullptr;
  GhostRenderer* _renderer = nullptr;
  std::unique_ptr<GhostStore> _store;
  bool _enabled = true;
  int _mapId = 0;
  int _vehicleId = 0;
  std::optional<GhostRecording> _ghost;   // raced in this attempt
  std::optional<GhostRecording> _better;  // set by an earlier attempt of this scene, raced after restart
  GhostRecording _recording;
  vengine::Ref<VehicleEntity> _vehicle;
  std::vector<vengine::Ref<vengine::SceneObject>> _parts;  // chassis, wheels, driver body, driver head
  std::vector<GhostPose> _poses;
  float _nextSample = 0.0f;
  float _lastTime = 0.0f;
  float _lastDistance = 0.0f;
  float _runTime = 0.0f;
  float _drivenDistance = 0.0f;
  bool _finished = false;
  bool _partsMatch = true;
};

}  // namespace Velmora
