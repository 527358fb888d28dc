#pragma once
// The short animated texts of a run (flips, air time, a new record, level messages): the text
// swings in at one of seven anchors, fades in, and either closes by itself after 5 s or stays
// until its opener closes it.

#include <array>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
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
  void OnDestroy() override;

 private:
  vengine::Routine ShowRoutine();
  void SetPosition(GamePlayTipsPosition position);
  void Track(vengine::Tween& tween, const vengine::Component& target);
  void KillTweens();
  std::shared_ptr<vengine::Tween> Rotate(float from, float to, float seconds);

  // Checked references: the text's object may go before the popup does.
  vengine::Ref<vengine::Text> _tips;
  std::array<vengine::Ref<vengine::RectTransform>, 7> _positions{};
  vengine::Ref<vengine::CanvasGroup> _cgTips;
  vengine::Ref<vengine::RectTransform> _rtfTips;
  std::shared_ptr<GamePlayTipsPopupVo> _vo;
  // The world's tween service owns the tweens; the popup only watches the ones it started.
  std::vector<std::weak_ptr<vengine::Tween>> _tweens;
  bool _closingByScale = false;
  bool _closed = false;
  std::weak_ptr<vengine::Tween> _closeWhenGrown;
};

}  // namespace Velmora
