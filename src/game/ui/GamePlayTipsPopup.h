#pragma once
// The short animated texts of a run (flips, air time, a new record, level messages): the text
// swings in at one of seven anchors, fades in, and either closes by itself after 5 s or stays
// until its opener closes it.

#include <array>
#include <memory>
#include <string>

#include "engine/core/Tween.h"
#include "game/ui/framework/BasePopup.h"
#include "game/ui/framework/BasePopupVo.h"

namespace vengine {
class CanvasGroup;
class RectTransform;
class Text;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class GamePlayTipsPopup : public BasePopup {
 public:
  static constexpr const char* FormName = "GamePlayTipsPopup";
  /// Builds the popup's objects under `parent` (the form builder).
  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);

  /// Replaces the text; with `anim` the text turns from upright to the record's angle over `animTime`.
  void UpdateText(const std::string& content, bool anim, float animTime);
  /// Replaces the text, sets it to 60° and turns it to `angle` over `animTime`.
  void RotateUpdateText(const std::string& content, float angle, float animTime);
  /// Fades the text out while growing it to 1.5 over 0.2 s, then closes (no popup fade).
  void FadeScaleClose();
  void SetText(const std::string& content);
  const std::string& TipsText() const;
  const GamePlayTipsPopupVo* Record() const { return _vo.get(); }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

 protected:
  void Update() override;

 private:
  vengine::Routine ShowRoutine();
  void SetPosition(GamePlayTipsPosition position);
  void KillTweens();
  std::shared_ptr<vengine::Tween> Rotate(float from, float to, float seconds);

  vengine::Text* _tips = nullptr;
  std::array<vengine::RectTransform*, 7> _positions{};
  vengine::CanvasGroup* _cgTips = nullptr;
  vengine::RectTransform* _rtfTips = nullptr;
  std::shared_ptr<GamePlayTipsPopupVo> _vo;
  std::vector<std::shared_ptr<vengine::Tween>> _tweens;
  bool _closingByScale = false;
  bool _closed = false;
  std::shared_ptr<vengine::Tween> _closeWhenGrown;
};

}  // namespace Velmora
