#pragma once
// What the command line decided for this launch.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#ifndef VELMORA_DEFAULT_RESOURCE_MODE
#define VELMORA_DEFAULT_RESOURCE_MODE "editor"
#endif

namespace Velmora {

struct LaunchOptions {
  bool headless = false;
  bool autopilot = false;
  /// The autopilot only holds the gas, as a first-time player does (no brake, no tilting).
  bool gasOnly = false;
  bool summary = false;
  bool trace = false;
  bool gm = false;
  bool previewTerrain = false;
  /// A developer test scene to open on its own ("Test" or "BridgeTest"); empty for the game.
  std::string developerScene;
  /// Headless: draw every frame, not only the kept pictures (measuring the drawing cost).
  bool drawEveryFrame = false;
  bool gallery = false;         // every screen as pictures (ScreenTour), then quit
  int screenWidth = 0;          // 0: the default size (headless 1920x1080, a window 1280x720)
  int screenHeight = 0;
  bool testRig = false;          // the vehicle test scene instead of the game
  bool maxLevel = false;         // test scene: every part at its maximum level
  /// Balance measurements: "stock", "half" or "max" part levels bought before the first run
  /// (with the asked map and vehicle); empty for a normal launch.
  std::string partLevels;
  int runs = 0;                 // 0: play until quit
  std::int64_t frames = -1;     // -1: no frame limit
  float maxRunSeconds = 0.0f;   // 0: no limit
  std::optional<int> mapId;
  std::optional<int> vehicleId;
  std::uint64_t seed = 1;
  std::filesystem::path dataDir;
  std::filesystem::path screenshotDir;
  std::string language;         // "en", "zh" or empty for the system's
  /// "editor", "package" or "updatable"; the build's setting unless --resource-mode says otherwise.
  std::string resourceMode = VELMORA_DEFAULT_RESOURCE_MODE;

  /// Parses argv. On failure returns nothing and sets `error` to a message naming the option.
  static std::optional<LaunchOptions> Parse(int argc, const char* const* argv, std::string& error);
  static const char* Usage();
  /// Makes the screenshot folder and checks that a file can be written into it; false with an
  /// error naming the folder otherwise (nothing to do without --screenshot-dir).
  bool PrepareScreenshotDir(std::string& error) const;
};

}  // namespace Velmora
