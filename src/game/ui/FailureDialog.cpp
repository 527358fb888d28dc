/*
 * Offers a way on after a failed load. Create builds the whole dialog once and hides it; Update
 * then polls StartupFailure and shows the message when a failure is set. Retry hides the dialog,
 * clears the failure and runs a replaceable action, which by default looks at the current
 * procedure to decide what to load again. A new failure during that load brings the dialog back
 * through the same poll.
 */
#include "game/ui/FailureDialog.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/framework/DataTableComponent.h"
#include "engine/framework/FrameworkEvents.h"
#include "engine/framework/LocalizationComponent.h"
#include "engine/framework/ProcedureComponent.h"
#include "engine/framework/SceneComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "game/app/AssetUtil.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/StartupFailure.h"
#include "game/app/VelmoraLogger.h"
#include "game/app/procedures/SceneProcedures.h"
#include "game/app/procedures/StartupProcedures.h"
#include "game/data/DataTableExtension.h"

namespace Velmora {

namespace {

// The fallback covers a failure that comes before the localization component or its texts exist.
// Create asks once, so the dialog keeps the wording known at that moment.
std::string Localized(const char* key, const char* fallback) {
  if (GameEntry::Localization && GameEntry::Localization->HasRawString(key)) return GameEntry::Localization->GetString(key);
  return fallback;
}

}  // namespace

// A static inside the function is built on first use, so SetRetryAction works however early it is
// called. Both the setter and Retry go through this one reference.
std::function<void()>& FailureDialog::RetryAction() {
  static std::function<void()> action = &FailureDialog::RetryCurrentLoad;
  return action;
}

FailureDialog* FailureDialog::Create(vengine::World& world) {
  using namespace vengine;
  SceneObject* root = UIFactory::CreateCanvas(world, "FailureDialog", SortingOrder);
  // The dialog has to outlive scene changes, since a failed scene load is one of the cases it
  // reports.
  root->DontDestroyOnLoad();
  auto* dialog = root->AddComponent<FailureDialog>();

  // Only this child is switched on and off. The component sits on the root, so hiding the dialog
  // does not deactivate the object whose Update watches for failures.
  SceneObject* content = world.CreateObject("Content", &root->transform());
  content->AddComponent<RectTransform>()->SetStretch();
  auto* dim = UIFactory::CreateImage(content, "Dim", "", {0.5f, 0.5f}, {}, {}, Hex(0x0E1626, 0.72f));
  dim->rectTransform()->SetStretch();  // swallows every touch below the dialog

  SceneObject* panel = UIFactory::CreatePanel(content, "Panel", {0.5f, 0.5f}, {0, 0}, {1120, 700});
  UIFactory::CreateImage(panel, "Icon", "icon/close", {0.5f, 1}, {0, -36}, {100, 100}, Hex(0xFF6B4A))
      ->raycastTarget = false;
  UIFactory::CreateText(panel, "Title", Localized("UI/FailureDialog/Title", "Something went wrong"), 64, {0.5f, 1},
                        {0, -146}, {1020, 90}, TextLook::Title);
  Text* body = UIFactory::CreateText(
      panel, "Body",
      Localized("UI/FailureDialog/Body",
                "Part of the game could not be loaded.\nTry again, or reinstall the game if it keeps happening."),
      38, {0.5f, 1}, {0, -246}, {1020, 110}, TextLook::Body);
  body->bold = true;
  // The technical reason, small, in a dark well so it reads as detail.
  auto* well = UIFactory::CreateImage(panel, "DetailWell", "ui/pill_dark", {0.5f, 1}, {0, -378}, {1000, 104});
  well->type = ImageType::Sliced;
  well->pixelsPerUnitMultiplier = UIStyle::kSpriteScale;
  well->raycastTarget = false;
  Text* detail = UIFactory::CreateText(&well->sceneObject(), "Detail", "", 27, {0.5f, 0.5f}, {0, 0}, {940, 90},
                                       TextLook::Body);
  detail->color = Hex(0xE6EEF8);

  Button* retry = UIFactory::CreateButton(panel, "Retry", Localized("UI/Common/Retry", "Retry"), ButtonColor::Green,
                                          {0.5f, 0}, {-240, 56}, {420, 136});
  Button* quit = UIFactory::CreateButton(panel, "Quit", Localized("UI/Common/Quit", "Quit"), ButtonColor::Orange,
                                         {0.5f, 0}, {240, 56}, {420, 136});
  // The raw pointer is captured because the buttons belong to the same object tree as the dialog.
  retry->onClick.AddListener([dialog] { dialog->Retry(); });
  quit->onClick.AddListener([dialog] { dialog->Quit(); });

  dialog->_content = content;
  dialog->_retry = retry;
  dialog->_quit = quit;
  dialog->_detail = detail;
  content->SetActive(false);
  return dialog;
}

bool FailureDialog::IsShown() const { return _content && _content->activeSelf(); }

void FailureDialog::Show(const std::string& detail) {
  if (vengine::Text* text = _detail.get()) text->text = detail;
  if (vengine::SceneObject* content = _content.get()) content->SetActive(true);
}

void FailureDialog::Hide() {
  if (vengine::SceneObject* content = _content.get()) content->SetActive(false);
}

void FailureDialog::Update() {
  // While the dialog is up the text is not refreshed, so a second failure's message does not
  // replace the first.
  if (StartupFailure::HasFailed() && !IsShown()) Show(StartupFailure::Message());
}

// The failure is cleared before the action runs: a load that fails at once records a new failure,
// and clearing afterwards would erase it. With an empty action the dialog just closes.
void FailureDialog::Retry() {
  Hide();
  StartupFailure::Clear();
  if (auto& action = RetryAction()) action();
}

void FailureDialog::Quit() { world().RequestQuit(); }

// Picks the load by the current procedure's type: launch, preload or scene change. In another
// procedure, or with none, it does nothing.
void FailureDialog::RetryCurrentLoad() {
  auto* procedures = GameEntry::Procedure;
  if (!procedures) return;
  vengine::ProcedureBase* current = procedures->CurrentProcedure();
  if (auto* launch = dynamic_cast<ProcedureLaunch*>(current)) {
    VelmoraLogger::Log("FailureDialog", "Reading the build configuration again");
    launch->LoadBuildConfig();
    return;
  }
  if (auto* preload = dynamic_cast<ProcedurePreload*>(current)) {
    if (!GameEntry::DataTable) return;
    for (std::string_view name : AssetUtil::GetDataTableNames()) {
      const std::string asset = AssetUtil::GetDataTableAsset(name, true);
      auto flag = preload->LoadedFlags().find(asset);
      // Asks only for tables that are listed but not yet loaded. With flags {A: true, B: false}
      // and a table C not listed, only B is requested, so finished tables are not loaded twice.
      if (flag == preload->LoadedFlags().end() || flag->second) continue;
      VelmoraLogger::Log("FailureDialog", "Loading data table '" + asset + "' again");
      DataTableExtension::LoadDataTable(*GameEntry::DataTable, name, asset, vengine::UserDataOf(preload));
    }
    return;
  }
  if (auto* change = dynamic_cast<ProcedureChangeScene*>(current)) {
    // The target scene is read from the data the procedures share; a missing value becomes "" and
    // ends the retry.
    const std::string next = procedures->GetData<std::string>(Constant::ProcedureData::NextSceneId).value_or("");
    if (next.empty() || !GameEntry::Scene) return;
    const std::string asset = AssetUtil::GetSceneAsset(next);
    VelmoraLogger::Log("FailureDialog", "Loading scene '" + asset + "' again");
    GameEntry::Scene->LoadScene(asset, 0, vengine::UserDataOf(change));
  }
}

}  // namespace Velmora
