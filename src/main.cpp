// velmora: the game. See README.md for the command line.

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "game/app/GameApp.h"
#include "game/world/RoadSeeds.h"
#include "game/app/LaunchOptions.h"
#include "game/app/TerrainPreviewCommand.h"
#include "game/data/VehicleComponent.h"
#include "game/devtools/DeveloperScenes.h"
#include "game/devtools/ScreenTour.h"
#include "game/vehicle/VehicleTestRigCommand.h"

// Exit codes: 0 after printing help, 2 for bad arguments or an unusable screenshot folder, 1 when
// the display or renderer fails to start; otherwise the code of the chosen command, the data
// folder lock or the game itself.
int main(int argc, char** argv) {
  std::string error;
  auto options = Velmora::LaunchOptions::Parse(argc, argv, error);
  if (!options) {
    // A help request also arrives as an empty result, told apart only by this error text.
    if (error == "help") {
      std::fputs(Velmora::LaunchOptions::Usage(), stdout);
      return 0;
    }
    std::fprintf(stderr, "velmora: %s\n%s", error.c_str(), Velmora::LaunchOptions::Usage());
    return 2;
  }
  if (!options->PrepareScreenshotDir(error)) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 2;
  }
  // Errors always reach stderr, whatever the developer-mode log switch says.
  vengine::Log::SetErrorsAlwaysShown(true);

  // Both seeds are set before a mode is chosen, so every command below starts from the same launch
  // seed.
  Velmora::VehicleComponent::SetRandomSeed(options->seed);
  Velmora::RoadSeeds::Launch() = Velmora::RoadSeeds(options->seed);
  // The first match wins: with several modes set, the gallery runs before the test rig.
  if (options->gallery) return Velmora::RunGalleryCommand(*options);
  if (options->testRig) return Velmora::RunVehicleTestRigCommand(*options);
  if (options->previewTerrain) return Velmora::RunTerrainPreviewCommand(*options);
  if (!options->developerScene.empty()) return Velmora::RunDeveloperSceneCommand(*options);

  const bool trace = options->trace;
  Velmora::GameApp app(*options);
  // The lock comes before Init, so a refused launch ends without initialising the app.
  if (const int refused = app.LockDataDirectory(); refused != 0) return refused;
  if (!app.Init([trace](std::string_view name) {
        if (!trace) return;
        // A string_view need not end in a zero byte, so its length is passed as the precision,
        // which printf expects as an int.
        std::printf("procedure %.*s\n", static_cast<int>(name.size()), name.data());
        std::fflush(stdout);
      })) {
    std::fprintf(stderr, "velmora: the display or renderer could not be started\n");
    return 1;
  }
  return app.Run();
}
