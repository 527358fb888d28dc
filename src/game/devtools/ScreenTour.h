#pragma once
// A returning player's walk through every screen of the game: the menu and garage, each menu
// popup, a run with its pause and leave popups, and the settlement with its bonus offer. Every
// step is a tap or a key pushed into SDL's queue at the control's place on the screen, so a screen
// is only reached the way a player reaches it. Used by the picture gallery (`--gallery`) and by
// the tests that read what each screen shows.

#include <filesystem>
#include <functional>
#include <string>

namespace Velmora {

class GameApp;
struct LaunchOptions;

class ScreenTour {
 public:
  /// Called once a screen has settled and its frame was drawn; `name` is short and file-safe
  /// ("main", "map-list", "run", "settle-bonus" ...).
  using Visit = std::function<void(const std::string& name)>;

  /// Prepares `dataDir` for a returning player who has seen the tutorial and the questionnaire
  /// offer and has gold to spend, so the launch stops in the menu.
  static void PrepareReturningPlayer(const std::filesystem::path& dataDir);

  /// Walks `app` (launched headless on a prepared data dir, drawing every frame) from the menu
  /// through every screen and back to the menu. False, with `error` naming the step, when a
  /// screen did not appear. `everyMap`: then a short run on each other map ("run-map<N>"; the maps
  /// are unlocked for it), to show every backdrop.
  static bool Walk(GameApp& app, const Visit& visit, std::string& error, bool everyMap = false);
};

/// `--gallery`: every screen in English and Chinese at 1920x1080 and 1280x720 as PNGs under
/// `options.screenshotDir` (<lang>-<w>x<h>/<nn>-<screen>.png). Returns the process exit code.
int RunGalleryCommand(const LaunchOptions& options);

}  // namespace Velmora
