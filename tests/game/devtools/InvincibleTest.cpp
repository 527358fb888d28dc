// The developer invincibility: the driver's head touching the road ends nothing while developer
// mode is on with the switch set, and ends the drive again as soon as the switch goes off.

#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/app/GameEntry.h"
#include "game/devtools/GMComponent.h"
#include "game/vehicle/DeadFromHeadHit.h"
#include "game/vehicle/VehicleFixture.h"

namespace Velmora::testing {
namespace {

class InvincibleTest : public VehicleFixture {
 protected:
  InvincibleTest() {
    GameEntry::ResetForTests();
    GameEntry::GM = world.CreateObject("GM")->AddComponent<GMComponent>();
  }
  ~InvincibleTest() override { GameEntry::ResetForTests(); }

  /// A head hanging free above the road, watched.
  DeadFromHeadHit* DropHead() {
    vengine::SceneObject* head = world.CreateObject("driver-head");
    head->transform().SetPosition(vengine::Vector2{0.0f, 1.0f});
    head->AddComponent<vengine::Rigidbody2D>();
    head->AddComponent<vengine::CircleCollider2D>()->SetRadius(0.2f);
    auto* hinge = head->AddComponent<vengine::HingeJoint2D>();
    hinge->SetEnabled(false);  // free fall
    return head->AddComponent<DeadFromHeadHit>();
  }
};

TEST_F(InvincibleTest, HeadContactsIgnoredOnlyInDeveloperModeWithTheSwitchOn) {
  struct Case {
    bool enable;
    bool invincible;
    bool dies;
  };
  for (const Case c : {Case{true, true, false}, Case{false, true, true}, Case{true, false, true}}) {
    GameEntry::GM->SetEnable(c.enable);
    GameEntry::GM->IsInvincible = c.invincible;
    vengine::SceneObject* road = Ground(20.0f);
    DeadFromHeadHit* watcher = DropHead();
    int deaths = 0;
    watcher->OnDead = [&] { ++deaths; };
    Frame(80);  // fallen and resting on the road
    EXPECT_EQ(watcher->IsDead, c.dies) << c.enable << " " << c.invincible;
    EXPECT_EQ(deaths, c.dies ? 1 : 0);
    if (!c.dies) {
      // Still lying on the road when the switch goes off: the next step ends the drive.
      GameEntry::GM->IsInvincible = false;
      Frame(2);
      EXPECT_TRUE(watcher->IsDead);
      EXPECT_EQ(deaths, 1);
    }
    world.Destroy(&watcher->sceneObject());
    world.Destroy(road);
    Frame(1);
  }
}

}  // namespace
}  // namespace Velmora::testing
