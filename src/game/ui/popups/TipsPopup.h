#pragma once
// The one-line toast: the message rises from y = -100 to y = 100 in 0.8 s (out-quint), holds
// 0.5 s and fades out with the popup (0.3 s), all on real time. The user data is a
// localisation key (or a literal text) or a {"Key": format key, "Param": argument} map. Popups
// are single-instance, so a second message while one shows is dropped.

#include <memory>

#include "engine/core/Math.h"
#include "game/ui/framework/BasePopup.h"

namespace vengine {
class RectTransform;
class Sequence;
class Text;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class TipsPopup : public BasePopup {
 public:
  static constexpr const char* FormName = "TipsPopup";
  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);
  /// The text the user data gives.
  static std::string MessageOf(const std::any& userData);

  const std::string& Message() const;
  vengine::RectTransform* MessageRect() const { return rtf; }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

 private:
  vengine::Text* text = nullptr;
  vengine::RectTransform* rtf = nullptr;
  std::shared_ptr<vengine::Sequence> mySequence;
  vengine::Vector2 vec{0, -100};
};

}  // namespace Velmora
