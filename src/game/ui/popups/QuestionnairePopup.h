#pragma once
// The reward questionnaire: two multiple-choice questions and an optional free-text answer.
// Claiming (possible once both questions are answered) gives 10000 gold once, stores the
// answer through the record's OnAccepted and sends the three answers; closing without claiming
// stores nothing.

#include <memory>
#include <vector>

#include "game/ui/framework/BasePopup.h"

namespace velmora {
class Button;
class InputField;
class Toggle;
class ToggleGroup;
class Transform;
class World;
}  // namespace velmora

namespace Velmora {

class QuestionnairePopup : public BasePopup {
 public:
  static constexpr const char* FormName = "QuestionnairePopup";
  static constexpr int _rewardCount = 10000;
  static velmora::UIFormLogic* Build(velmora::World& world, velmora::Transform& parent, std::string& error);

  void OnClaim();
  void ClosePopup();
  velmora::Button* ClaimButton() const { return _btnClaim; }
  const std::vector<velmora::Toggle*>& Question1Options() const { return _question1Options; }
  const std::vector<velmora::Toggle*>& Question2Options() const { return _question2Options; }
  velmora::InputField* Answer3() const { return _inputField; }

  void OnOpen(const std::any& userData) override;

 private:
  void RefreshClaim();
  static int ChosenOf(const std::vector<velmora::Toggle*>& options);

  velmora::Button* _btnClaim = nullptr;
  velmora::Button* _btnClose = nullptr;
  velmora::ToggleGroup* _tgQuestion1 = nullptr;
  velmora::ToggleGroup* _tgQuestion2 = nullptr;
  velmora::InputField* _inputField = nullptr;
  std::vector<velmora::Toggle*> _question1Options;
  std::vector<velmora::Toggle*> _question2Options;
  std::shared_ptr<BasePopupVo> _vo;
};

}  // namespace Velmora
