/*
 * Picks a random gap length, spans gaps with Bridge components on new scene objects, and destroys
 * the earliest one on request. GetBridgeLen has to run before the one-argument Generate, which
 * reads the remembered length; until then that length is 0.
 */
#include "game/world/BridgeController.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/app/VelmoraLogger.h"

namespace Velmora {

void BridgeController::SetBridgeLenRange(int min, int max) {
  if (max <= min) {
    VelmoraLogger::LogError("BridgeController", fmt::format("bridge length range {}..{} is empty; kept {}..{}", min, max,
                                                            _minBridgeLen, _maxBridgeLen));
    return;
  }
  _minBridgeLen = min;
  _maxBridgeLen = max;
}

int BridgeController::GetBridgeLen() {
  if (_random) {
    _bridgeLen = _random(_minBridgeLen, _maxBridgeLen);
  } else {
    // This distribution includes both ends, so the − 1 keeps the upper bound exclusive as with
    // _random: 8 and 16 give 8 to 15.
    std::uniform_int_distribution<int> dist(_minBridgeLen, _maxBridgeLen - 1);
    _bridgeLen = dist(_rng);
  }
  return _bridgeLen;
}

float BridgeController::Generate(vengine::Vector3 startPos, vengine::Vector3 endPos) {
  const vengine::Vector3 dir = endPos - startPos;
  const float length = vengine::Vector2(dir.x, dir.y).Length();
  vengine::SceneObject* o = world().CreateObject("Bridge");
  auto* bridge = o->AddComponent<Bridge>();
  bridge->SetTemplate(_bridgeTemplate);
  bridge->Init(length, startPos, dir);
  std::erase_if(_bridges, [](const vengine::Ref<Bridge>& b) { return !b; });
  _bridges.emplace_back(bridge);
  return length;
}

float BridgeController::Generate(vengine::Vector3 pos) {
  return Generate(pos, pos + vengine::Vector3{static_cast<float>(_bridgeLen), 0, 0});
}

void BridgeController::DeleteBridge() {
  // Entries already gone or marked destroyed are dropped first, so the call takes down a bridge
  // that still stands.
  std::erase_if(_bridges, [](const vengine::Ref<Bridge>& b) { return !b || b->sceneObject().isDestroyed(); });
  if (_bridges.empty()) return;
  world().Destroy(&_bridges.front()->sceneObject());
  _bridges.erase(_bridges.begin());
}

}  // namespace Velmora
