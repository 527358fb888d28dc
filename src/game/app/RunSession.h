#pragma once
// What a headless or autopiloted launch does around the runs: the built-in driver on the
// pedals, a tap through the menu and the settlement, the run count (--runs), the time limit of a
// run (--max-run-seconds) and the one-line JSON summary of every run (--summary).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/app/LaunchOptions.h"

namespace Velmora {

class Autopilot;
class GameController;
class MainView;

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
  /// Records the run that just ended; the line is printed once the menu is back, so that its
  /// procedure trace covers the whole cycle.
  void Record(GameController& run, std::int64_t frame);
  void Print();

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
  int _goldBeforeShopping = 0;
  int _spentBeforeRun = 0;
  std::int64_t _runStartFrame = 0;
  bool _finished = false;
  bool _pedalGas = false;
  bool _pedalBrake = false;
};

}  // namespace Velmora
