// velmora: the game. See README.md for the command line.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/app/AppComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/LaunchOptions.h"
#include "game/app/StartScene.h"
#include "game/app/StartupFailure.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = Velmora::LaunchOptions::Parse(argc, argv, error);
  if (!options) {
    if (error == "help") {
      std::fputs(Velmora::LaunchOptions::Usage(), stdout);
      return 0;
    }
    std::fprintf(stderr, "velmora: %s\n%s", error.c_str(), Velmora::LaunchOptions::Usage());
    return 2;
  }
  // Errors always reach stderr, whatever the developer-mode log switch says.
  velmora::Log::SetErrorsAlwaysShown(true);

  Velmora::AppComponent::SetDeterministic(options->headless);

  velmora::World world;
  Velmora::StartScene::Build(world, *options, [&](std::string_view name) {
    if (options->trace) {
      std::printf("procedure %.*s\n", static_cast<int>(name.size()), name.data());
      std::fflush(stdout);
    }
  });

  const float dt = 1.0f / 60.0f;
  for (std::int64_t frame = 0; options->frames < 0 || frame < options->frames; ++frame) {
    world.Tick(dt);
    if (Velmora::StartupFailure::HasFailed()) {
      std::fprintf(stderr, "velmora: %s\n", Velmora::StartupFailure::Message().c_str());
      return 3;
    }
    if (world.quitRequested()) break;
  }
  return 0;
}
