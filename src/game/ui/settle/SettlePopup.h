#pragma once
// The settlement of a run, shown while the game is frozen: why the run ended, the distance, the
// run's gold and trick counts, the offer to double the gold for a rewarded video (its own button,
// and the bonus popup at most once a minute), and the continue button back to the menu, possibly
// after an interstitial. Everything here runs on unscaled time.
//
//   SettlePopup::OpenForRun([] { /* back to the menu */ });

#include <functional>
#include <memory>

#include "engine/core/Tween.h"
#include "game/ui/framework/BasePopup.h"
#include "game/ui/framework/BasePopupVo.h"

namespace vengine {
class Animator;
class Button;
class Text;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class SettlePopup : public BasePopup {
 public:
  static constexpr const char* FormName = "SettlePopup";
  static constexpr const char* EntranceState = "PopupIn";
  static constexpr float BonusPopupDelay = 0.5f;
  static constexpr float CountTime = 0.5f;

  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);
  /// Opens the settlement of the finished run; `onClosed` runs once the player left it.
  static void OpenForRun(std::function<void()> onClosed);

  void DoubleGet(vengine::SceneObject* clicked);
  void TapToContinue();
  /// Once per opening, when the entrance has played: offers the bonus popup or frees continue.
  void CheckRewardBonus();
  /// The reward of a watched video: the run's gold once more.
  void AcceptBonus();

  vengine::Button* ContinueButton() const { return _tapToContinue; }
  vengine::Button* DoubleButton() const { return _btnGet; }
  vengine::Text* GoldText() const { return _txtGold; }
  vengine::Text* ReasonText() const { return _txtReason; }
  bool IsClosingSettlement() const { return _isClosing; }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

 protected:
  void Update() override;

 private:
  vengine::Routine OpenBonusPopupLater();
  void SetContinueInteractable();

  vengine::Text* _txtReason = nullptr;
  vengine::Text* _txtDistance = nullptr;
  vengine::Text* _txtGold = nullptr;
  vengine::Text* _txtAirTimeCount = nullptr;
  vengine::Text* _txtFlipCount = nullptr;
  vengine::Text* _txtBackFlipCount = nullptr;
  vengine::Text* _txtNeckFlipCount = nullptr;
  vengine::Button* _tapToContinue = nullptr;
  vengine::Button* _btnGet = nullptr;
  std::shared_ptr<SettlePopupVo> _vo;
  vengine::Animator* _anim = nullptr;
  bool _isClosing = false;
  bool _interactable = false;

  bool _bonusChecked = false;
  bool _closed = false;
  int _runGold = 0;
  int _shownGold = 0;
  std::shared_ptr<vengine::Tween> _countTween;
};

}  // namespace Velmora
