#pragma once
// What a headless or autopiloted launch does around the runs: the built-in driver on the
// pedals, a tap through the menu and the settlement, the map and vehicle asked for (--map,
// --vehicle: chosen in the menu, first bought with the player's gold when not owned yet), the
// run count (--runs), the time limit of a run (--max-run-seconds) and the one-line JSON summary
// of every run (--summary).
//
// The line tells what the road paid ("pickedGold", "fuelCans", "gems": counted where the vehicle
// credits them) and what the garage cost before the run ("spentBefore": the shopping and the map
// or vehicle bought for --map / --vehicle).
//
// Besides the run's own figures the line carries what a soak watches for leaks: the process's
// resident and peak memory at the run's end ("rssKb", "peakRssKb"; left out where the platform
// does not tell; "heapKb", the live heap, in sanitizer builds), and the physics world's live bodies and joints ("physics") at the run's start,
// right after every road segment swap (min/max over the run), at its end, and back in the menu,
// plus the most pick-ups ever found behind the road's start after a swap ("staleSensors"): those
// belong to a removed segment and should have gone with it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "game/app/LaunchOptions.h"

namespace Velmora {

class Autopilot;
class GameController;
class GroundController;
class MainView;

/// Resident memory of this process, from /proc/self/status on Linux.
struct ProcessMemory {
  std::int64_t rssKb = 0;   // VmRSS
  std::int64_t peakKb = 0;  // VmHWM
  /// Nothing where the platform does not report it.
  static std::optional<ProcessMemory> Read();
  /// Parses the text of a /proc/<pid>/status file; nothing unless both lines are there.
  static std::optional<ProcessMemory> Parse(std::string_view status);
  /// Bytes the program holds allocated right now, in kB, where a sanitizer's allocator tells
  /// (its own bookkeeping makes the resident size of such a build grow without a leak).
  static std::optional<std::int64_t> LiveHeapKb();
};

/// Live Box2D bodies and joints of the game's physics world, how many of the bodies are
/// trigger-only (the one body the road's pick-ups share) or solid (vehicle, road, bridge
/// planks), and the loose triggers themselves (pick-ups lying on the road); -1 where there is
/// no world.
struct PhysicsCounts {
  int bodies = -1;
  int joints = -1;
  int sensors = -1;
  int solid = -1;
  int triggers = -1;
  bool operator==(const PhysicsCounts&) const = default;
  static PhysicsCounts Sample();
};

class RunSession {
 public:
  explicit RunSession(const LaunchOptions& options);
  ~RunSession();

  /// A procedure was entered (in order).
  void OnProcedureEntered(std::string_view name);
  /// After every frame: `procedure` is current and has run `framesInProcedure` frames.
  void AfterFrame(const std::string& procedure, std::int64_t framesInProcedure, std::int64_t frame);
  /// The launch has played what it was asked to.
  bool Finished() const { return _finished; }
  int RunsCompleted() const { return _runsCompleted; }

 private:
  void Drive(GameController& run);
  /// Every fifth visit of the menu: buys what a saving player would, one tap at a time. False
  /// once nothing more is worth a tap (the last purchase, a map or a vehicle, is made directly).
  bool SpendGold(MainView& view);
  /// Chooses the asked map and vehicle before a run; what cannot be had is said once.
  void ChooseAsked();
  /// Records the run that just ended; the line is printed once the menu is back, so that its
  /// procedure trace covers the whole cycle.
  void Record(GameController& run, std::int64_t frame);
  void Print();
  /// Follows the road of the run being played, so that every segment swap is sampled.
  void WatchGround();

  /// Shared with the road's segment observer, which may outlive this session or the reverse.
  struct SwapProbe {
    bool pending = false;
    float removedRightX = 0.0f;  // where the road now begins
  };

  LaunchOptions _options;
  std::unique_ptr<Autopilot> _autopilot;
  std::vector<std::string> _trace;
  nlohmann::json _pending;  // the recorded run, waiting for the menu
  int _runsCompleted = 0;
  int _menuVisits = 0;
  bool _shopping = false;
  int _shoppingTaps = 0;
  int _startTaps = 0;
  int _escapes = 0;
  int _bonusTaps = 0;
  int _goldBeforeShopping = 0;
  int _spentBeforeRun = 0;
  std::int64_t _runStartFrame = 0;
  std::shared_ptr<SwapProbe> _swapProbe = std::make_shared<SwapProbe>();
  vengine::Ref<GroundController> _watchedGround;  // the road the probe is attached to
  PhysicsCounts _startCounts;
  bool _startSampled = false;
  PhysicsCounts _swapMin;
  PhysicsCounts _swapMax;
  int _swaps = 0;
  int _staleSensors = 0;  // most trigger bodies found behind the road's start after a swap
  bool _finished = false;
  bool _setupDone = false;  // --part-levels applied
  bool _toldMap = false;
  bool _toldVehicle = false;
  bool _choseForPlayer = false;
  bool _pedalGas = false;
  bool _pedalBrake = false;
};

}  // namespace Velmora
