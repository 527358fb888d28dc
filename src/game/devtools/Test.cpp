/*
 * Key releases are read in the frame update, torque is applied in the physics step, and
 * `_skipStep` carries the release from one to the other.
 */
#include "game/devtools/Test.h"

#include <SDL.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Platform.h"
#include "game/app/GameApp.h"

namespace Velmora {

void Test::Awake() { _body = sceneObject().GetComponent<vengine::Rigidbody2D>(); }

void Test::Update() {
  GameApp* app = GameApp::Current();
  if (app && app->platform().input().GetKeyUp(SDLK_k)) OnKeyReleased();
}

void Test::OnKeyReleased() {
  // A spin of 3 becomes −6; the torque flips even without a body.
  if (vengine::Rigidbody2D* body = _body.get()) body->SetAngularVelocity(body->angularVelocity() * -2.0f);
  torque = -torque;
  _skipStep = true;
}

void Test::FixedUpdate() {
  if (_skipStep) {
    _skipStep = false;
    return;
  }
  if (vengine::Rigidbody2D* body = _body.get()) body->AddTorque(torque);
}

vengine::Routine Test::WaitForSpinAlongTorque() {
  // Zero spin or a missing body keeps the wait going.
  co_await vengine::WaitUntil([this] {
    const vengine::Rigidbody2D* body = _body.get();
    return body && body->angularVelocity() * torque > 0.0f;
  });
}

}  // namespace Velmora
