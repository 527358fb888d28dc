#pragma once
// Gives a UI group a canvas of its own, sorted by the group's depth, so the forms of a higher
// group ("Popup" 2000) always draw above those of a lower one ("Default" 1000).
//
//   UGuiGroupHelper::AttachToGroups(*ui);   // after the groups are added

#include "engine/core/Component.h"

namespace vengine {
class Canvas;
class UIComponent;
class UIGroup;
}  // namespace vengine

namespace Velmora {

class UGuiGroupHelper : public vengine::Component {
 public:
  static constexpr int DepthFactor = 1;  // kept for the asset format; not applied

  /// Stores the depth and puts the group canvas at sorting order `depth`.
  void SetDepth(int depth);
  int depth() const { return m_Depth; }
  vengine::Canvas* canvas() const { return m_CachedCanvas; }

  /// Attaches a helper to the group's object (once) with the group's depth.
  static UGuiGroupHelper* AttachTo(vengine::UIGroup& group);
  /// Attaches helpers to every group of the manager.
  static void AttachToGroups(vengine::UIComponent& ui);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Apply();
  int m_Depth = 0;
  vengine::Canvas* m_CachedCanvas = nullptr;
};

}  // namespace Velmora
