#pragma once
// The reward questionnaire: two multiple-choice questions and an optional free-text answer.
// Claiming (possible once both questions are answered) gives 10000 gold once, stores the
// answer through the record's OnAccepted and sends the three answers; closing without claiming
// stores nothing.

#include <memory>
#include <vector>

#include "game/ui/framework/BasePopup.h"

namespace vengine {
class Button;
class InputField;
class Toggle;
class ToggleGroup;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class QuestionnairePopup : public BasePopup {
 public:
  static constexpr const char* FormName = "QuestionnairePopup";
  static constexpr int _rewardCount = 10000;
  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);

  void OnClaim();
  void ClosePopup();
  vengine::Button* ClaimButton() const { return _btnClaim; }
  const std::vector<vengine::Toggle*>& Question1Options() const { return _question1Options; }
  const std::vector<vengine::Toggle*>& Question2Options() const { return _question2Options; }
  vengine::InputField* Answer3() const { return _inputField; }

  void OnOpen(const std::any& userData) override;

 private:
  void RefreshClaim();
  static int ChosenOf(const std::vector<vengine::Toggle*>& options);

  vengine::Button* _btnClaim = nullptr;
  vengine::Button* _btnClose = nullptr;
  vengine::ToggleGroup* _tgQuestion1 = nullptr;
  vengine::ToggleGroup* _tgQuestion2 = nullptr;
  vengine::InputField* _inputField = nullptr;
  std::vector<vengine::Toggle*> _question1Options;
  std::vector<vengine::Toggle*> _question2Options;
  std::shared_ptr<BasePopupVo> _vo;
};

}  // namespace Velmora
