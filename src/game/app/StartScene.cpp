/*
 * Builds the object that carries the whole game and wires its parts together. Build registers the
 * forms, adds the components, points the resource loader at the data directory, and only then
 * reads configuration and texts through it. It next opens the settings store, puts it behind the
 * setting component, and prepares the UI groups and procedures. Nothing is started here: the
 * OnReady hook set at the end sets up sound and enters the first procedure. The store sits in one
 * process-wide slot that each Build replaces and Store() hands out.
 */
#include "game/app/StartScene.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "game/ui/framework/UIExtension.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "engine/framework/BaseComponent.h"
#include "engine/framework/ConfigComponent.h"
#include "engine/framework/DataTableComponent.h"
#include "engine/framework/DownloadComponent.h"
#include "engine/framework/EntityComponent.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/LocalizationComponent.h"
#include "engine/framework/MiscComponents.h"
#include "engine/framework/ObjectPoolComponent.h"
#include "engine/framework/ProcedureComponent.h"
#include "engine/framework/ResourceComponent.h"
#include "engine/framework/SceneComponent.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/UIComponent.h"
#include "engine/framework/WebRequestComponent.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "engine/framework/sound/SoundComponent.h"
#include "game/ads/AdComponent.h"
#include "game/ads/AdOverlayView.h"
#include "game/analytics/AnalysisComponent.h"
#include "game/analytics/AnalysisExtension.h"
#include "game/data/MapInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/app/AppComponent.h"
#include "game/app/AssetComponent.h"
#include "game/app/AssetUtil.h"
#include "game/app/BuildConfig.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/CommonComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/PhysicsHost.h"
#include "game/app/SaveNotice.h"
#include "game/app/SecureStoreSettingHelper.h"
#include "game/app/StandardForms.h"
#include "game/app/procedures/ResourceProcedures.h"
#include "game/app/procedures/SceneProcedures.h"
#include "game/app/procedures/StartupProcedures.h"
#include "game/audio/SoundSetup.h"
#include "game/devtools/DeveloperScenes.h"
#include "game/run/RunForms.h"
#include "game/ui/main/MenuForms.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/GameComponent.h"
#include "game/data/GuideComponent.h"
#include "game/data/MapComponent.h"
#include "game/data/UserComponent.h"
#include "game/data/VehicleComponent.h"
#include "game/devtools/GMComponent.h"
#include "game/remote_config/RemoteConfigComponent.h"
#include "game/ui/framework/UIFrameworkSetup.h"

namespace Velmora {
namespace {

// Returns a reference so that Build can replace the pointer. The slot is created empty on first
// use, so Store() gives null before the first Build.
std::shared_ptr<vengine::SecureKeyValueStore>& StoreSlot() {
  static std::shared_ptr<vengine::SecureKeyValueStore> store;
  return store;
}

}  // namespace

std::string StartScene::SystemLanguage() {
  // The user's preferred languages, most wanted first, as the desktop (or the phone) lists them;
  // the first one the game has texts for wins.
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string found;
    // SDL ends the list with an entry whose language is null. Only the language part is compared,
    // so the region plays no role: a list of de, zh, en gives "zh", because German is passed over
    // and the loop stops at the first match.
    for (const SDL_Locale* l = locales; l->language && found.empty(); ++l) {
      const std::string_view language(l->language);
      if (language == "zh") found = "zh";
      if (language == "en") found = "en";
    }
    // The list is a single allocation, so one free releases the entries and their strings too;
    // found holds its own copy.
    SDL_free(locales);
    if (!found.empty()) return found;
  }
  // Reached when SDL gives no list or none of its languages matches. The first variable that is
  // set and not empty decides alone: LC_ALL=de_DE gives "en" even if LANG is zh_CN.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* v = std::getenv(var); v && *v) return std::string_view(v).starts_with("zh") ? "zh" : "en";
  }
  return "en";
}

namespace {

// Texts live in one folder per language (Localization/en/*.json): each part of the game keeps
// its own file, and the files of a language are merged into one table. A key defined twice is an
// error naming both files (the first definition stays).
void LoadTexts(vengine::LocalizationComponent& texts, vengine::ResourceComponent& resources, const std::string& lang) {
  // Both languages are loaded whichever one is wanted, and the choice is made once at the end. A
  // bad file is logged and skipped, so the other files still supply their texts.
  for (const char* language : {"en", "zh"}) {
    nlohmann::json merged = nlohmann::json::object();
    // Remembers which file each key came from, for the message about a duplicate.
    std::map<std::string, std::string> origin;
    for (const auto& asset : resources.ListAssets(fmt::format("Localization/{}", language))) {
      if (!asset.ends_with(".json")) continue;
      std::string text, error;
      if (!resources.ReadAllText(asset, text, error)) {
        vengine::Log::Errorf("Texts file '{}' could not be read: {}", asset, error);
        continue;
      }
      // The last argument turns exceptions off: malformed JSON comes back as a discarded value,
      // which the next check catches together with valid JSON that is not an object.
      nlohmann::json part = nlohmann::json::parse(text, nullptr, false);
      if (part.is_discarded() || !part.is_object()) {
        vengine::Log::Errorf("Texts file '{}' is not a JSON object of key to text", asset);
        continue;
      }
      for (const auto& [key, value] : part.items()) {
        // Catches only keys repeated across files; within one file the parser has already reduced
        // a repeated key to one entry.
        if (merged.contains(key)) {
          vengine::Log::Errorf("Text key '{}' is defined in both '{}' and '{}'", key, origin[key], asset);
          continue;
        }
        merged[key] = value;
        origin[key] = asset;
      }
    }
    if (!texts.LoadLanguageFromString(language, merged.dump(), fmt::format("Localization/{}", language))) {
      vengine::Log::Errorf("Texts for '{}' could not be loaded: {}", language, texts.LastError());
    }
  }
  texts.SetLanguage(lang);
}

}  // namespace

std::filesystem::path StartScene::DefaultDataDir() {
  // SDL creates the folder if needed and returns a string the caller must free, so the path is
  // copied first. Null means no such folder could be had, and a folder under the working directory
  // is used instead.
  char* path = SDL_GetPrefPath("Velmora", "VelmoraDrive");
  if (!path) return std::filesystem::current_path() / "velmora-data";
  std::filesystem::path result(path);
  SDL_free(path);
  return result;
}

std::shared_ptr<vengine::SecureKeyValueStore> StartScene::Store() { return StoreSlot(); }

vengine::SceneObject* StartScene::Build(vengine::World& world, const LaunchOptions& options,
                                        std::function<void(std::string_view)> onProcedureEntered) {
  GameEntry::ResetForTests();
  BuildConfig::Unload();  // read again through this launch's resource loader
  // Goes before the registrations of the full screens, which may replace the bare forms. On a
  // later Build in the same process, a main or game view builder that is already registered is
  // kept.
  RegisterStandardForms();
  RegisterRunForms();
  RegisterDeveloperScenes();
  RegisterMenuForms();
  RegisterResourceForms();

  vengine::SceneObject* root = world.CreateObject("Velmora");
  root->DontDestroyOnLoad();
  root->AddComponent<GameEntry>();
  root->AddComponent<vengine::MainThreadDispatcher>();
  root->AddComponent<PhysicsHost>();

  // Framework services, in look-up order.
  auto* base = root->AddComponent<vengine::BaseComponent>();
  auto* config = root->AddComponent<vengine::ConfigComponent>();
  root->AddComponent<vengine::DataNodeComponent>();
  root->AddComponent<vengine::DataTableComponent>();
  root->AddComponent<vengine::DebuggerComponent>();
  root->AddComponent<vengine::DownloadComponent>();
  auto* entity = root->AddComponent<vengine::EntityComponent>();
  root->AddComponent<vengine::EventComponent>();
  root->AddComponent<vengine::FsmComponent>()->Register("Procedure");
  root->AddComponent<vengine::NetworkComponent>();
  root->AddComponent<vengine::ObjectPoolComponent>();
  auto* procedure = root->AddComponent<vengine::ProcedureComponent>();
  auto* resources = root->AddComponent<vengine::ResourceComponent>();
  root->AddComponent<vengine::SceneComponent>();
  auto* setting = root->AddComponent<vengine::SettingComponent>();
  // The sound options belong to the class, not to an instance, so they are set before the
  // component is added.
  if (options.headless) vengine::SoundComponent::SetDeviceOptions({"null", ""});
  root->AddComponent<vengine::SoundComponent>();
  auto* ui = root->AddComponent<vengine::UIComponent>();
  root->AddComponent<vengine::WebRequestComponent>();
  auto* texts = root->AddComponent<vengine::LocalizationComponent>();

  // Game components, in look-up order.
  root->AddComponent<AppComponent>();
  auto* builtin = root->AddComponent<BuiltinDataComponent>();
  root->AddComponent<UserComponent>();
  root->AddComponent<AdComponent>();
  // Draws the simulated SDK's ads and banner over everything; the autopilot closes them itself.
  root->AddComponent<AdOverlayView>()->SetAutoClose(options.autopilot);
  root->AddComponent<RemoteConfigComponent>();
  root->AddComponent<AnalysisComponent>();
  root->AddComponent<GameComponent>();
  root->AddComponent<GMComponent>()->SetEnable(options.gm);
  root->AddComponent<AssetComponent>();
  root->AddComponent<CurrencyComponent>();
  root->AddComponent<CommonComponent>();
  root->AddComponent<VehicleComponent>();
  root->AddComponent<MapComponent>();
  root->AddComponent<GuideComponent>();

  // Progress and downloaded resources live in the data directory.
  const std::filesystem::path dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  // Has to come before every read below, since configuration, texts and build record all go
  // through this component. The next line also depends on it, as it derives the editor mode from
  // the resource mode left here.
  ConfigureResources(*resources, options, dataDir);
  base->SetEditorResourceMode(resources->resourceMode() == vengine::ResourceMode::Unspecified);

  // What the start scene carries: configuration, texts, the build record.
  std::string text, error;
  // A file that cannot be read leaves the configuration as it is, without a log line; text that
  // does not parse is logged. Neither stops the launch.
  if (resources->ReadAllText("Assets/Project/Config/Config.json", text, error)) {
    if (!config->ParseConfig(text, error)) vengine::Log::Errorf("Config.json: {}", error);
  }
  LoadTexts(*texts, *resources, options.language.empty() ? StartScene::SystemLanguage() : options.language);
  if (resources->ReadAllText("Assets/Project/Config/BuildInfo.json", text, error)) builtin->SetBuildInfoText(text);

  // Replaces the store of an earlier Build; the old one lives on for as long as someone else still
  // holds it. The notice is reset right after, so that it is due again for this new store.
  StoreSlot() = std::make_shared<vengine::SecureKeyValueStore>(dataDir);
  SaveNotice::Reset();
  auto helper = std::make_unique<SecureStoreSettingHelper>(StoreSlot());
  // A write the disk refused (full, failing, read-only): the game goes on with what it has and
  // says so, at most once every ten seconds, instead of losing progress in silence.
  helper->onWriteFailed = [] {
    // Static, so the time outlives the helper and carries over to a later Build. The start value
    // lies far enough back that a first failure at time 0 is told: 0 - (-1000) is well over 10.
    static float lastTold = -1000.0f;
    const float now = vengine::Time::realtimeSinceStartup();
    // After a message at 50 s, a failure at 55 s stays silent and one at 60 s is told. A clock
    // that reads less than lastTold has started again, so at 2 s the message is shown rather than
    // held back until 60 s. Without a UI the time is not noted, and the next failure can still be
    // told.
    if ((now >= lastTold && now - lastTold < 10.0f) || !GameEntry::UI) return;
    lastTold = now;
    UIExtension::OpenPopup(*GameEntry::UI, "TipsPopup", std::string("UI/Common/SaveFailed"));
  };
  setting->SetSettingHelper(std::move(helper));
  // Taken from the same store as the helper, so settings and device preferences share one owner.
  setting->SetDevicePreferences(StoreSlot()->SharedPreferences());

  entity->AddEntityGroup("Vehicle");
  ui->AddUIGroup("Default", 1000);
  ui->AddUIGroup("Popup", 2000);
  ui->AddUIGroup("Guide", 3000);
  ui->AddUIGroup("Mask", 4000);
  UIFrameworkSetup::Install(world, *ui, *builtin);

  procedure->Initialize(std::make_unique<ProcedureLaunch>(), std::make_unique<ProcedureSDK>(),
                        std::make_unique<ProcedureSplash>(), std::make_unique<ProcedureInitResources>(),
                        std::make_unique<ProcedureCheckVersion>(), std::make_unique<ProcedureUpdateVersion>(),
                        std::make_unique<ProcedureCheckResources>(), std::make_unique<ProcedureUpdateResources>(),
                        std::make_unique<ProcedurePreload>(),
                        std::make_unique<ProcedureInitData>(), std::make_unique<ProcedureChangeScene>(),
                        std::make_unique<ProcedureMain>(), std::make_unique<ProcedurePreGame>(),
                        std::make_unique<ProcedureGame>(), std::make_unique<ProcedureSettle>(),
                        std::make_unique<ProcedureMenu>());
  // Set before the first procedure is started, so the callback sees ProcedureLaunch as well.
  if (onProcedureEntered) procedure->SetOnProcedureEntered(std::move(onProcedureEntered));
  // The analytics common parameters read the catalogues once they exist.
  AnalysisExtension::SelectedMapMaxDistance = []() -> std::optional<float> {
    const MapInfo* map = GameEntry::Map ? GameEntry::Map->GetSelectedMapInfo() : nullptr;
    return map ? std::optional<float>(map->MaxDistance) : std::nullopt;
  };
  AnalysisExtension::SelectedVehicleSumLevels = []() -> std::optional<int> {
    const VehicleInfo* vehicle = GameEntry::Vehicle ? GameEntry::Vehicle->GetSelectedVehicle() : nullptr;
    return vehicle ? std::optional<int>(vehicle->SumOfLevels()) : std::nullopt;
  };
  // Starting waits for this hook because GameEntry::Procedure is filled only in the first frame,
  // after Build has returned. Sound is set up first, so it is ready when ProcedureLaunch is
  // entered.
  GameEntry::OnReady = [] {
    SetUpGameSound();
    GameEntry::Procedure->StartProcedure<ProcedureLaunch>();
  };
  return root;
}

}  // namespace Velmora
