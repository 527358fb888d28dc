/*
 * Asks two multiple-choice questions and one free-text question and pays gold for the answers.
 * Build lays out the form, OnOpen stores the record and connects the toggles, and each toggle
 * change runs RefreshClaim, which decides whether the claim button is live. OnClaim relies on that
 * state, pays, calls the record's OnAccepted, closes and sends the answers. The held record
 * doubles as the right to claim: once it is dropped, OnClaim does nothing until OnOpen receives
 * another.
 */
#include "game/ui/popups/QuestionnairePopup.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "game/analytics/AnalysisConstant.h"
#include "game/app/GameEntry.h"
#include "game/app/GameEnums.h"
#include "game/data/CurrencyComponent.h"
#include "game/ui/framework/EventTriggerListener.h"
#include "game/ui/popups/MenuUi.h"

namespace Velmora {
namespace {
constexpr int kOptions = 3;
}

vengine::UIFormLogic* QuestionnairePopup::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  using namespace vengine;
  SceneObject* root = nullptr;
  SceneObject* card = MenuUi::BuildDialog(world, parent, FormName, root, {1500, 920}, MenuUi::Text("UI/Questionnaire/Title"));
  auto* popup = root->AddComponent<QuestionnairePopup>();
  // Adds a question text at y with its row of options 80 units lower: question 1 sits at -170 and
  // its row at -250. The group and option list are reference parameters, so the popup's own fields
  // are filled.
  const auto question = [&](int q, float y, ToggleGroup*& group, std::vector<Toggle*>& options) {
    UIFactory::CreateText(card, fmt::format("Q{}", q), MenuUi::Text(fmt::format("UI/Questionnaire/Q{}", q)), 40, {0.5f, 1.0f},
                          {0, y}, {1360, 60}, TextLook::Body);
    SceneObject* row = UIFactory::CreateRect(card, fmt::format("Options{}", q), {0.5f, 1.0f}, {0, y - 80}, {1400, 80});
    group = row->AddComponent<ToggleGroup>();
    // Lets a question have no option switched on, which is how both start; ChosenOf reports that
    // state as -1.
    group->allowSwitchOff = true;
    for (int i = 0; i < kOptions; ++i) {
      // The indices 0, 1 and 2 give x = -440, 0 and 440, so the middle option is centred.
      Toggle* t = UIFactory::CreateToggle(row, fmt::format("Option{}", i + 1),
                                          MenuUi::Text(fmt::format("UI/Questionnaire/Q{}_{}", q, i + 1)), {0.5f, 0.5f},
                                          {(static_cast<float>(i) - 1.0f) * 440.0f, 0}, 400);
      t->SetIsOnWithoutNotify(false);
      t->SetGroup(group);
      options.push_back(t);
    }
  };
  question(1, -170, popup->_tgQuestion1, popup->_question1Options);
  question(2, -360, popup->_tgQuestion2, popup->_question2Options);
  UIFactory::CreateText(card, "Q3", MenuUi::Text("UI/Questionnaire/Q3"), 40, {0.5f, 1.0f}, {0, -550}, {1360, 60}, TextLook::Body);
  popup->_inputField = UIFactory::CreateInputField(card, "Answer3", MenuUi::Text("UI/Questionnaire/Q3Hint"), {0.5f, 1.0f},
                                                   {0, -640}, {1200, 90});
  popup->_btnClaim = UIFactory::CreateButton(card, "Claim", MenuUi::Format("UI/Questionnaire/Claim", _rewardCount),
                                             ButtonColor::Green, {0.5f, 0.0f}, {0, 44}, {520, 130}, "icon/coin", 48);
  popup->_btnClose = UIFactory::CreateIconButton(card, "Close", "icon/close", ButtonColor::Grey, {1.0f, 1.0f}, {-30, -30}, 96);
  popup->_btnClose->onClick.AddListener([popup] { popup->ClosePopup(); });
  return popup;
}

void QuestionnairePopup::OnOpen(const std::any& userData) {
  BasePopup::OnOpen(userData);
  auto vo = RecordOf<BasePopupVo>(userData);
  if (!vo) return;
  _vo = vo;
  EventTriggerListener::Get(&_btnClaim->sceneObject())->onClick = [this](vengine::SceneObject*) { OnClaim(); };
  for (auto* list : {&_question1Options, &_question2Options}) {
    for (vengine::Toggle* t : *list) {
      // The toggles outlive a single open, so old listeners go first; otherwise each further open
      // would add one more RefreshClaim per change.
      t->onValueChanged.RemoveAllListeners();
      t->onValueChanged.AddListener([this](bool) { RefreshClaim(); });
    }
  }
  MenuUi::SetGrey(_btnClaim, true);
  RefreshClaim();
}

// Gives the 1-based place of the first option that is on: off, on, off returns 2. With none on it
// returns -1, so a result above 0 means the question was answered.
int QuestionnairePopup::ChosenOf(const std::vector<vengine::Toggle*>& options) {
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i]->isOn()) return static_cast<int>(i) + 1;
  }
  return -1;
}

void QuestionnairePopup::RefreshClaim() {
  // Choices 2 and 3 make the button live; 2 and -1 keep it grey.
  MenuUi::SetGrey(_btnClaim, !(ChosenOf(_question1Options) > 0 && ChosenOf(_question2Options) > 0));
}

void QuestionnairePopup::OnClaim() {
  if (!_vo || !_btnClaim->interactable() || IsClosing()) return;
  // The answers are read before the callback and the close, so the events sent last don't depend
  // on what those do to the widgets.
  const int q1 = ChosenOf(_question1Options);
  const int q2 = ChosenOf(_question2Options);
  const std::string q3 = _inputField ? _inputField->text() : std::string();
  if (GameEntry::Currency) GameEntry::Currency->Add(CurrencyType::Gold, _rewardCount, true, 1);
  auto vo = _vo;
  // The local copy still holds the record for OnAccepted, while a second click now fails the first
  // test above.
  _vo.reset();  // claimed once
  if (vo->OnAccepted) vo->OnAccepted();
  ClosePopup();
  MenuUi::Send(Constant::Analysis::Question1Answer, {{Constant::Analysis::CustomPara, std::to_string(q1)}});
  MenuUi::Send(Constant::Analysis::Question2Answer, {{Constant::Analysis::CustomPara, std::to_string(q2)}});
  MenuUi::Send(Constant::Analysis::Question3Answer, {{Constant::Analysis::CustomPara, q3}});
}

// Serves the close button and a finished claim alike, which is why OnClaim plays no click of its
// own.
void QuestionnairePopup::ClosePopup() {
  MenuUi::PlayClick();
  Close(true, {});
}

}  // namespace Velmora
