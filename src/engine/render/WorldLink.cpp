#include "engine/render/WorldLink.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace vengine {
namespace {

class WorldLinkProbe : public Component {
 public:
  explicit WorldLinkProbe(std::shared_ptr<bool> alive) : _alive(std::move(alive)) {}

 protected:
  void OnDestroy() override { *_alive = false; }

 private:
  std::shared_ptr<bool> _alive;
};

}  // namespace

WorldLink::WorldLink(World& world) : _world(world), _alive(std::make_shared<bool>(true)) {
  _probe = world.CreateObject("[WorldLink]");
  _probe->DontDestroyOnLoad();
  _probe->AddComponent<WorldLinkProbe>(_alive);
}

WorldLink::~WorldLink() {
  // The probe only reports; the world frees it. Destroy it if the world is still running.
  if (*_alive && _probe && !_probe->isDestroyed()) _world.Destroy(_probe);
}

}  // namespace vengine
