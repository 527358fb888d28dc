#pragma once
// The developer test scenes: "Test" (a box the Test script spins; K reverses it) and
// "BridgeTest" (the test bridge with a crate dropped on it). Registered under the scene asset
// names "Assets/Project/Scenes/Test.scene" and ".../BridgeTest.scene"; `velmora --scene NAME`
// opens one on its own.

#include <string>

#include "game/app/LaunchOptions.h"

namespace vengine {
class World;
class Scene;
}  // namespace vengine

namespace Velmora {

bool BuildTestScene(vengine::World& world, vengine::Scene& scene, std::string& error);
bool BuildBridgeTestScene(vengine::World& world, vengine::Scene& scene, std::string& error);
void RegisterDeveloperScenes();
/// Runs a developer scene by name; prints one status line per simulated second.
int RunDeveloperSceneCommand(const LaunchOptions& options);

}  // namespace Velmora
