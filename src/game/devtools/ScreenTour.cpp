/*
 * Plays through the game's screens with synthetic input and hands each settled screen to a
 * callback by name. The walker advances the app frame by frame, waits for conditions instead of
 * trusting single taps, and stops at the first step that fails. The menu part has to come first
 * and ends back on the vehicle it started from, the run part returns to the menu, and the optional
 * map part needs that menu for each map. The gallery command repeats the walk for each language
 * and window size on a fresh data folder and saves the pictures.
 */
#include "game/devtools/ScreenTour.h"

#include <SDL.h>

#include <cstdio>
#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/framework/ProcedureComponent.h"
#include "engine/framework/UIComponent.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "engine/input/SyntheticInput.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Toggle.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/app/LaunchOptions.h"
#include "game/app/procedures/SceneProcedures.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/GameComponent.h"
#include "game/data/MapComponent.h"
#include "game/data/MapInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/run/GameController.h"
#include "game/ui/framework/BasePopup.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/game/GameView.h"
#include "game/ui/main/MainView.h"
#include "game/ui/main/VehicleItem.h"
#include "game/ui/popups/GameExitConfirmPopup.h"
#include "game/ui/popups/GamePausedPopup.h"
#include "game/ui/popups/MapItem.h"
#include "game/ui/popups/MapPopup.h"
#include "game/ui/popups/MapUnlockPopup.h"
#include "game/ui/popups/QuestionnairePopup.h"
#include "game/ui/popups/SettingPopup.h"
#include "game/ui/popups/VehicleUnlockPopup.h"
#include "game/ui/settle/SettleMultipleRewardPopup.h"
#include "game/ui/settle/SettlePopup.h"

namespace Velmora {
namespace {

// Holds references only, so the app, the callback and the error string have to outlive it. Game
// time passes only through Frame, which makes the frame counts below the tour's sole clock.
class Walker {
 public:
  Walker(GameApp& app, const ScreenTour::Visit& visit, std::string& error) : _app(app), _visit(visit), _error(error) {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i) _app.Frame();
  }
  template <typename F>
  bool Until(F done, const char* what, int limit = 900) {
    // The condition is tested before each frame, so one that already holds costs no frame. It is
    // tested again after the loop, so it must bear repeated calls; several callers assign a
    // pointer inside it.
    for (int i = 0; i < limit && !done(); ++i) _app.Frame();
    if (done()) return true;
    // An earlier message is kept, so the first wait that failed is the one reported.
    if (_error.empty()) _error = fmt::format("the tour never reached {}", what);
    return false;
  }
  /// A finger on the middle of the object: press and release through SDL's queue.
  bool Tap(vengine::SceneObject* object, int framesAfter = 20) {
    // The result only says that there was something to tap, not that the tap had an effect; for
    // that, callers wait with Until.
    if (!object) return false;
    auto* rt = object->GetComponent<vengine::RectTransform>();
    if (!rt) return false;
    const vengine::Vector2 at = rt->ScreenRect().center();
    // Press and release are both queued before the next frame, so they take effect only in the
    // frames run afterwards; with framesAfter at 0 they would still be waiting on return.
    vengine::SyntheticInput::PushMouseButton(true, at);
    vengine::SyntheticInput::PushMouseButton(false, at);
    Frames(framesAfter);
    return true;
  }
  bool Tap(vengine::Component* c, int framesAfter = 20) { return c && Tap(&c->sceneObject(), framesAfter); }
  void Key(SDL_Keycode key, bool down) { vengine::SyntheticInput::PushKey(key, down); }
  void Shot(const std::string& name) {
    _app.Frame();  // the settled screen's frame, drawn
    _visit(name);
  }
  template <typename T>
  T* Popup(const char* name) {
    // Null means that the popup is not open or is of another type, so a wait for a non-null result
    // covers both.
    return GameEntry::UI ? dynamic_cast<T*>(UIExtension::GetPopup(*GameEntry::UI, name)) : nullptr;
  }
  bool Open(const char* name) const { return GameEntry::UI && UIExtension::HasPopup(*GameEntry::UI, name); }
  bool Close(const char* name) {
    BasePopup* popup = Popup<BasePopup>(name);
    if (!popup) return false;
    vengine::Button* close = popup->closeBtn.get();
    // The popup's own close button wins; otherwise the first child button named "Close" is taken.
    // With neither, the tap does nothing and the wait below fails after 120 frames.
    for (vengine::Button* b : popup->sceneObject().GetComponentsInChildren<vengine::Button>()) {
      if (!close && b->sceneObject().name() == "Close") close = b;
    }
    Tap(close, 40);
    return Until([&] { return !Open(name); }, fmt::format("{} closed", name).c_str(), 120);
  }
  // Non-null only while the main procedure is current and its view exists, so it also serves as
  // the test for being back in the menu.
  MainView* Menu() const {
    auto* main = GameEntry::Procedure ? dynamic_cast<ProcedureMain*>(GameEntry::Procedure->CurrentProcedure()) : nullptr;
    return main ? dynamic_cast<MainView*>(main->MainView()) : nullptr;
  }
  GameController* Run() const { return GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr; }
  std::string Procedure() const {
    auto* p = GameEntry::Procedure ? GameEntry::Procedure->CurrentProcedure() : nullptr;
    return p ? p->Name() : "";
  }
  GameView* Hud() const {
    vengine::UIForm* form = GameEntry::UI ? UIExtension::GetUIForm(*GameEntry::UI, GameView::FormName) : nullptr;
    return form ? dynamic_cast<GameView*>(form->Logic()) : nullptr;
  }

  bool MenuScreens();
  bool RunScreens();
  bool EveryMap();

 private:
  GameApp& _app;
  const ScreenTour::Visit& _visit;
  std::string& _error;
};

// Leaves the popups closed and the carousel where it began, which RunScreens relies on when it
// presses the start button.
bool Walker::MenuScreens() {
  if (!Until([&] { return Menu() != nullptr; }, "the menu")) return false;
  Frames(40);
  Shot("main");
  MainView* menu = Menu();

  Tap(menu->SettingButton(), 40);
  if (!Until([&] { return Open(SettingPopup::FormName); }, "the settings popup")) return false;
  Shot("settings");
  if (!Close(SettingPopup::FormName)) return false;

  menu->OpenQuestionnaire();  // offered once on the first menu; the button stays until answered
  if (!Until([&] { return Open(QuestionnairePopup::FormName); }, "the questionnaire")) return false;
  Frames(30);
  Shot("questionnaire");
  if (!Close(QuestionnairePopup::FormName)) return false;

  Tap(menu->MapButton(), 40);
  auto* maps = Popup<MapPopup>(MapPopup::FormName);
  // The condition assigns maps on each test, so after the wait the pointer is the popup that was
  // just found and not the possibly null one from before.
  if (!Until([&] { return (maps = Popup<MapPopup>(MapPopup::FormName)) != nullptr; }, "the map list")) return false;
  Frames(20);
  Shot("map-list");
  MapItem* locked = nullptr;
  for (MapItem* item : maps->Items()) {
    // Keeps the first locked entry; entries without map data are passed over.
    if (!locked && item->MapData() && !item->MapData()->IsUnlock) locked = item;
  }
  // With no locked map the unlock picture is left out, and the tour goes on.
  if (locked) {
    Tap(locked->GetToggle(), 10);
    Tap(maps->OkButton(), 40);
    if (!Until([&] { return Open(MapUnlockPopup::FormName); }, "the map unlock popup")) return false;
    Frames(20);
    Shot("map-unlock");
    if (!Close(MapUnlockPopup::FormName)) return false;
  }
  if (!Close(MapPopup::FormName)) return false;

  // Through the garage to the first vehicle still locked, and its offer.
  vengine::ScrollSnap* carousel = menu->Carousel();
  int steps = 0;
  // Counts the moves from the vehicle centred at the start. With two unlocked vehicles before the
  // locked one, it stops at steps = 2. The number of items bounds the loop when nothing is locked.
  for (; steps < static_cast<int>(menu->Items().size()); ++steps) {
    VehicleItem* centred = menu->Items()[static_cast<std::size_t>(carousel->centeredIndex())];
    if (!centred->IsUnlock()) break;
    // centeredIndex is read again on the next turn, so the 60 frames give the carousel time to
    // settle on the next vehicle.
    Tap(carousel->nextArrow.get(), 60);
  }
  Shot("garage-locked");
  Tap(menu->StartButton(), 40);
  // Pressing start on a locked vehicle is expected to bring up its offer instead of a run; if it
  // does not appear within 120 frames, the tour ends here.
  if (Until([&] { return Open(VehicleUnlockPopup::FormName); }, "the vehicle offer", 120)) {
    Frames(20);
    Shot("vehicle-unlock");
    if (!Close(VehicleUnlockPopup::FormName)) return false;
  } else {
    return false;
  }
  // The same number of moves back, so the next start press meets the vehicle that was centred at
  // first.
  for (int i = 0; i < steps; ++i) Tap(carousel->previousArrow.get(), 60);
  return true;
}

bool Walker::RunScreens() {
  MainView* menu = Menu();
  if (!menu) return false;
  // Two frames are enough to deliver the tap; the wait that follows covers the loading.
  Tap(menu->StartButton(), 2);
  // The view is part of the condition because its pause button is used further down without
  // another check.
  if (!Until([&] { return Run() && Run()->State() == GameState::Started && Hud(); }, "a started run")) return false;
  Frames(60);
  Shot("run-start");
  // The key counts as held from this event until its release is queued, here for 100 frames.
  // Without the release the vehicle would keep driving through the later steps.
  Key(SDLK_RIGHT, true);
  Frames(100);
  Key(SDLK_RIGHT, false);
  Frames(2);
  Shot("run-driving");

  Tap(Hud()->PauseButton(), 20);
  auto* paused = Popup<GamePausedPopup>(GamePausedPopup::FormName);
  if (!Until([&] { return (paused = Popup<GamePausedPopup>(GamePausedPopup::FormName)) != nullptr; }, "the pause popup"))
    return false;
  Frames(20);
  Shot("pause");
  Tap(paused->ExitButton(), 30);
  auto* leave = Popup<GameExitConfirmPopup>(GameExitConfirmPopup::FormName);
  if (!Until([&] { return (leave = Popup<GameExitConfirmPopup>(GameExitConfirmPopup::FormName)) != nullptr; },
             "the leave confirmation"))
    return false;
  Shot("leave-confirm");
  // The confirmation is opened only for its picture; cancelling keeps the run alive for the ending
  // below.
  Tap(leave->CancelButton(), 30);
  if (!Until([&] { return !Open(GameExitConfirmPopup::FormName); }, "the leave confirmation closed", 120)) return false;
  // Looked up again, since the popup found earlier may be gone by now; if it is, there is nothing
  // to resume.
  if ((paused = Popup<GamePausedPopup>(GamePausedPopup::FormName))) Tap(paused->ResumeButton(), 30);
  if (!Until([&] { return !Open(GamePausedPopup::FormName); }, "the run resumed", 120)) return false;

  // The end of the run (as when the fuel runs out), the settlement and its bonus offer, which
  // comes only for a run that earned something: a coin's worth is picked up first.
  if (GameEntry::Currency && Run()->GoldCollected() == 0) GameEntry::Currency->Add(CurrencyType::Gold, 25, true, 1);
  Frames(2);
  Run()->EndRun();
  Frames(60);
  Shot("run-over");
  // Both parts are needed: the procedure can change before its popup is open.
  if (!Until([&] { return Procedure() == "ProcedureSettle" && Popup<SettlePopup>(SettlePopup::FormName); }, "the settlement"))
    return false;
  Frames(30);
  Shot("settle");
  if (!Until([&] { return Popup<SettleMultipleRewardPopup>(SettleMultipleRewardPopup::FormName) != nullptr; }, "the bonus offer",
             240))
    return false;
  Frames(40);
  Shot("settle-bonus");
  if (!Close(SettleMultipleRewardPopup::FormName)) return false;
  Frames(20);
  Shot("settle-continue");
  auto* settle = Popup<SettlePopup>(SettlePopup::FormName);
  // If the popup is already gone the tap is skipped, and the wait for the menu decides the
  // outcome.
  if (settle) Tap(settle->ContinueButton(), 30);
  return Until([&] { return Menu() != nullptr; }, "the menu after the settlement", 600);
}

// Each round starts in the menu and has to end there, since the next map is started from it.
bool Walker::EveryMap() {
  if (!GameEntry::Map) return false;
  for (MapInfo* map : GameEntry::Map->GetAllMaps()) {
    if (!map || map->Id == 1) continue;
    if (!map->IsUnlock && GameEntry::Currency) {
      // The price is added first so that UnlockMap can be paid for, and the unlock comes before
      // the selection. Without a currency component the map is selected as it is.
      GameEntry::Currency->Add(CurrencyType::Gold, map->UnlockGold);
      GameEntry::Map->UnlockMap(map->Id);
    }
    GameEntry::Map->Select(map->Id);
    MainView* menu = Menu();
    if (!menu) return false;
    Frames(10);
    Tap(menu->StartButton(), 2);
    // Kept in a named string because Until takes a plain pointer, which has to stay valid for the
    // whole wait.
    const std::string what = fmt::format("a run on map {}", map->Id);
    if (!Until([&] { return Run() && Run()->State() == GameState::Started && Hud(); }, what.c_str())) return false;
    Key(SDLK_RIGHT, true);
    Frames(90);
    Key(SDLK_RIGHT, false);
    Shot(fmt::format("run-map{}", map->Id));
    // Leave through the pause popup and its confirmation.
    Tap(Hud()->PauseButton(), 20);
    // These two taps have no waits of their own; if either popup is missing, the run is not left
    // and the wait for the menu reports it.
    if (auto* paused = Popup<GamePausedPopup>(GamePausedPopup::FormName)) Tap(paused->ExitButton(), 30);
    if (auto* leave = Popup<GameExitConfirmPopup>(GameExitConfirmPopup::FormName)) Tap(leave->AcceptButton(), 30);
    if (!Until([&] { return Menu() != nullptr; }, "the menu after leaving a run", 600)) return false;
    Frames(20);
  }
  return true;
}

}  // namespace

// Writes straight into the store in dataDir, so it has to run before an app opens that folder. The
// store goes out of scope on return, ahead of the app's own use.
void ScreenTour::PrepareReturningPlayer(const std::filesystem::path& dataDir) {
  vengine::SecureKeyValueStore store(dataDir);
  store.SetInt("guide_GasGuide", 1);
  store.SetInt("guide_UpgradeGuide", 1);
  store.SetInt(MainView::FirstShowQuestionnaire, 1);
  store.SetInt(MainView::FirstClickStart, 1);
}

bool ScreenTour::Walk(GameApp& app, const Visit& visit, std::string& error, bool everyMap) {
  Walker walker(app, visit, error);
  // The short circuit matters: a failed menu part may leave a popup open, and the run part would
  // then tap into it.
  if (!walker.MenuScreens() || !walker.RunScreens()) return false;
  return !everyMap || walker.EveryMap();
}

// Returns 2 for a missing folder option, 1 when the renderer does not start or a walk stops early,
// and 0 when all the walks finish.
int RunGalleryCommand(const LaunchOptions& options) {
  if (options.screenshotDir.empty()) {
    std::fprintf(stderr, "velmora: --gallery needs --screenshot-dir DIR\n");
    return 2;
  }
  struct Size {
    int w, h;
  };
  int failures = 0;
  // Two languages times two sizes make four sets, named like "en-1920x1080". A walk that stops
  // early is counted and the next set still runs.
  for (const char* language : {"en", "zh"}) {
    for (Size size : {Size{1920, 1080}, Size{1280, 720}}) {
      const std::string set = fmt::format("{}-{}x{}", language, size.w, size.h);
      const std::filesystem::path folder = options.screenshotDir / set;
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      const std::filesystem::path data = std::filesystem::temp_directory_path() / fmt::format("velmora-gallery-{}", set);
      // Progress left from an earlier run would change which maps and vehicles are locked, so the
      // folder is emptied before the returning player is written into it.
      std::filesystem::remove_all(data, ec);
      ScreenTour::PrepareReturningPlayer(data);
      LaunchOptions o = options;
      o.headless = true;
      // The callback saves what the last frame drew, so frames have to be drawn although no window
      // is shown.
      o.drawEveryFrame = true;
      o.dataDir = data;
      o.language = language;
      o.screenWidth = size.w;
      o.screenHeight = size.h;
      // Cleared in this copy only; the pictures go to the folder worked out above from the
      // original options.
      o.screenshotDir.clear();
      int index = 0;
      std::string error;
      bool walked = false;
      {
        // The inner scope ends the app before its data folder is removed below; the results are
        // declared outside because the status line needs them.
        GameApp app(o);
        if (!app.Init()) {
          std::fprintf(stderr, "velmora: the headless renderer could not be started\n");
          return 1;
        }
        walked = ScreenTour::Walk(app, [&](const std::string& name) {
          // The index counts pictures and not steps, so the files sort in tour order, from
          // "00-main.png" and "01-settings.png" on, without gaps when an optional picture is left
          // out.
          const auto path = folder / fmt::format("{:02}-{}.png", index++, name);
          app.platform().SaveScreenshot(path.string());
        }, error, true);
      }
      std::filesystem::remove_all(data, ec);
      std::printf("%s: %d pictures in %s%s%s\n", set.c_str(), index, folder.string().c_str(), walked ? "" : ", stopped: ",
                  walked ? "" : error.c_str());
      if (!walked) ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace Velmora
