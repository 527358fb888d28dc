/*
 * Builds a row of planks under this object, each hinged to the one before it, with the two ends
 * hinged to the world. Bodies stay kinematic during that pass and turn dynamic in a second loop,
 * so no plank falls before its neighbour is attached.
 */
#include "game/devtools/BridgeTest.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer2D.h"

namespace Velmora {

void BridgeTest::Start() {
  const float w = BlockWidth();
  const vengine::Vector2 right{1.0f, 0.0f};
  std::vector<vengine::Rigidbody2D*> bodies;
  _blocks.clear();
  for (int i = 0; i < blockCount; ++i) {
    vengine::SceneObject* plank = world().CreateObject(fmt::format("Plank_{}", i), &transform());
    // With the defaults the step is 1.5 − 0.02 = 1.48, so plank 2 sits at 2 × 1.48 + 0.1 = 3.06 on
    // x.
    plank->transform().SetLocalPosition(direction * (w * static_cast<float>(i)) + vengine::Vector3{0.1f, 0.0f, 0.0f});
    plank->SetLayer(vengine::Physics2D::kGroundLayer);
    plank->SetTag("Bridge");
    auto* rb = plank->AddComponent<vengine::Rigidbody2D>();
    rb->SetBodyType(vengine::RigidbodyType2D::Kinematic);  // dynamic once every hinge is in place
    plank->AddComponent<vengine::BoxCollider2D>()->SetSize({pictureWidth, pictureHeight});
    auto* mesh = plank->AddComponent<vengine::MeshRenderer2D>();
    const float hx = pictureWidth * 0.5f, hy = pictureHeight * 0.5f;
    const vengine::Color colour = vengine::Color::FromBytes(170, 120, 60);
    mesh->vertices = {{{-hx, -hy}, colour, {0, 1}}, {{hx, -hy}, colour, {1, 1}}, {{hx, hy}, colour, {1, 0}}, {{-hx, hy}, colour, {0, 0}}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateBounds();

    auto* hinge = plank->AddComponent<vengine::HingeJoint2D>();
    if (i == 0) {
      hinge->SetAnchor(right * (-w * headBlockAnchorCoef));  // pinned to the world
    } else {
      // By default −1.48 × 0.6 = −0.888, past this plank's own edge at −0.75 and 0.592 right of
      // the previous plank's centre.
      hinge->SetAnchor(right * (-w * tailBlockAnchorCoef));
      hinge->SetConnectedBody(bodies.back());
    }
    // A second hinge on the last plank; with a blockCount of 1 the same plank is pinned at both
    // ends.
    if (i == blockCount - 1) plank->AddComponent<vengine::HingeJoint2D>()->SetAnchor(right * (w * headBlockAnchorCoef));
    rb->SetMass(bridgeMass);
    bodies.push_back(rb);
    _blocks.emplace_back(rb);
  }
  for (vengine::Rigidbody2D* rb : bodies) rb->SetBodyType(vengine::RigidbodyType2D::Dynamic);
}

}  // namespace Velmora
