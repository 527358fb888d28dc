/*
 * Builds the driving screen in code and links the player's input to the run. Pointer handlers only
 * set pedal flags; Update merges them with keys and gamepads, sends the result to the run
 * controller, then moves the needles and the fuel slider from the vehicle's state. The slider's
 * change listener in turn drives the low-fuel warning. Build creates the objects, OnOpen resets
 * them and subscribes to restarts, Hide starts the exit animation, and OnClose and OnDestroy
 * release what is held. The controller and the input source can both be null, and each use allows
 * for it.
 */
#include "game/ui/game/GameView.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/ads/AdComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameApp.h"
#include "engine/framework/EventComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/events/GameEvents.h"
#include "game/data/GameComponent.h"
#include "game/run/GameController.h"
#include "game/ui/framework/EventTriggerListener.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/game/DistanceProgress.h"
#include "game/ui/game/GemBar.h"
#include "game/ui/game/GhostGapLabel.h"
#include "game/ui/game/GoldBar.h"
#include "game/ui/game/HudArt.h"
#include "game/run/GameTips.h"
#include "game/vehicle/VehicleEntity.h"

namespace Velmora {
namespace {

constexpr const char* kPausedPopup = "GamePausedPopup";
// The gauges sweep from the lower left round to the right; the needle picture points up.
constexpr float kNeedleOffset = 185.0f;

vengine::Transform* CreateGauge(vengine::SceneObject* parent, const std::string& name, const std::string& label,
                                vengine::Vector2 position) {
  using namespace vengine;
  Image* dial = UIFactory::CreateImage(parent, name, "hud/dial", {0.5f, 0}, position, {250, 250});
  dial->raycastTarget = false;
  // The needle hangs on an empty pivot at the dial's centre, so callers turn the pivot and the
  // picture's own fixed offset stays untouched.
  SceneObject* pivot = UIFactory::CreateRect(&dial->sceneObject(), "Indicator", {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image* needle = UIFactory::CreateImage(pivot, "Needle", "hud/needle", {0.5f, 0.5f}, {0, 0}, {28, 104});
  needle->raycastTarget = false;
  auto* nrt = needle->rectTransform();
  // Places the turning point near the needle's lower end instead of its middle.
  nrt->pivot = {0.5f, 0.08f};
  // Adds to the pivot's angle: at -50 the picture stands at 135 degrees, at the far end of -250 it
  // stands at -65.
  needle->transform().SetLocalRotation(kNeedleOffset);
  Image* hub = UIFactory::CreateImage(&dial->sceneObject(), "Hub", "ui/circle", {0.5f, 0.5f}, {0, 0}, {34, 34}, Hex(0xE8EEF8));
  hub->raycastTarget = false;
  Text* t = UIFactory::CreateText(&dial->sceneObject(), "Label", label, 30, {0.5f, 0}, {0, 28}, {200, 44}, TextLook::Label);
  t->raycastTarget = false;
  return &pivot->transform();
}

}  // namespace

vengine::Color FuelGradient::Evaluate(float t) const {
  // Clamping first keeps a value outside 0 to 1 on the end colours.
  t = vengine::Mathf::Clamp01(t);
  // Each half of the range is stretched to a full blend: 0.25 lies midway between empty and half,
  // 0.75 midway between half and full. At 0.5 the second blend starts from the half colour, so the
  // two meet without a jump.
  if (t < 0.5f) return vengine::Color::Lerp(empty, half, t * 2.0f);
  return vengine::Color::Lerp(half, full, (t - 0.5f) * 2.0f);
}

vengine::UIFormLogic* GameView::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  using namespace vengine;
  if (vengine::Renderer* renderer = UIExtension::Renderer()) HudArt::Register(renderer->sprites());
  SceneObject* root = world.CreateObject("GameView", &parent);
  root->AddComponent<RectTransform>()->SetStretch();
  auto* view = root->AddComponent<GameView>();

  // Pedals in the bottom corners, big enough for thumbs.
  SceneObject* pedals = UIFactory::CreateRect(root, "Pedals", {0.5f, 0.5f}, {}, {});
  // Stretched over the root so the pedals' corner anchors mean the view's corners, while the exit
  // clip can move both pedals through this one object.
  pedals->GetComponent<RectTransform>()->SetStretch();
  view->_imgBrake = UIFactory::CreateImage(pedals, "Brake", "hud/brake", {0, 0}, {70, 50}, {270, 270});
  view->_imgGas = UIFactory::CreateImage(pedals, "Gas", "hud/gas", {1, 0}, {-70, 50}, {220, 374});
  UIFactory::CreateText(&view->_imgBrake->sceneObject(), "Label", GameTips::Text("UI/Game/Brake"), 40, {0.5f, 0.5f}, {0, 0}, {240, 60},
                        TextLook::Label)
      ->raycastTarget = false;
  UIFactory::CreateText(&view->_imgGas->sceneObject(), "Label", GameTips::Text("UI/Game/Gas"), 44, {0.5f, 0.5f}, {0, 0}, {200, 60}, TextLook::Label)
      ->raycastTarget = false;
  view->_gasGuidePoint = &UIFactory::CreateRect(&view->_imgGas->sceneObject(), "GuidePoint", {0.5f, 0.5f}, {}, {})->transform();
  auto* gas = EventTriggerListener::Get(&view->_imgGas->sceneObject());
  // The handlers only record the state. Update passes it on every frame, so a held pedal needs no
  // repeated events.
  gas->onDown = [view](SceneObject*) { view->Gas(true); };
  gas->onUp = [view](SceneObject*) { view->Gas(false); };
  auto* brake = EventTriggerListener::Get(&view->_imgBrake->sceneObject());
  brake->onDown = [view](SceneObject*) { view->Brake(true); };
  brake->onUp = [view](SceneObject*) { view->Brake(false); };

  // The two gauges between the pedals.
  SceneObject* gauges = UIFactory::CreateRect(root, "Gauges", {0.5f, 0}, {0, 0}, {700, 300});
  view->_tfBoostIndicator = CreateGauge(gauges, "Boost", GameTips::Text("UI/Game/Boost"), {-150, 20});
  view->_tfRPMIndicator = CreateGauge(gauges, "RPM", GameTips::Text("UI/Game/RPM"), {150, 20});
  // Both gauges are authored with the same sweep as the engine speed.
  view->_needles.minBoost = -50.0f;
  // NeedleState defaults maxBoost to -100; with that value the boost needle would sweep 50 degrees
  // instead of the 200 of the engine speed.
  view->_needles.maxBoost = -250.0f;

  // Fuel gauge top left.
  SceneObject* fuel = UIFactory::CreateRect(root, "Fuel", {0, 1}, {40, -36}, {480, 96});
  Image* fuelIcon = UIFactory::CreateImage(fuel, "Icon", "icon/fuel", {0, 0.5f}, {0, 0}, {96, 96});
  fuelIcon->raycastTarget = false;
  Slider* slider = UIFactory::CreateSlider(fuel, "FuelProgress", {0, 0.5f}, {110, 0}, {350, 54});
  // The slider serves as a display only: it takes no input, its handle is hidden and its track
  // lets pointers through, so a touch cannot change the shown fuel.
  slider->SetInteractable(false);
  if (slider->handleRect) slider->handleRect->sceneObject().SetActive(false);
  slider->handleRect = nullptr;
  if (auto* track = slider->GetComponent<Image>()) track->raycastTarget = false;
  view->_fuelProgress = slider;
  // The fill picture is kept because its colour is set from the fuel value next to each SetValue
  // call.
  if (slider->fillRect) view->_imgFuel = slider->fillRect->GetComponent<Image>();
  // Under the gold and gem counters (they reach 246 down), clear of both.
  Text* warning = UIFactory::CreateText(root, "LowFuelWarning", GameTips::Text("UI/Game/LowFuel"), 52, {0, 1}, {56, -262}, {440, 70}, TextLook::Title);
  warning->color = Hex(0xFF5247);
  warning->raycastTarget = false;
  // The group's alpha is what the blinking tween in OnFuelProgressChanged changes.
  view->_cgLowFuelWarning = warning->sceneObject().AddComponent<CanvasGroup>();

  // Balances under the fuel gauge, the ruler top centre, pause top right.
  SceneObject* goldObject = nullptr;
  Text* goldText = UIFactory::CreateCounter(root, "GoldBar", "icon/coin", "0", {0, 1}, {56, -170}, 300);
  // The counter is handed back as its text, so the balance component goes on the text's parent and
  // is then bound to that text.
  goldObject = goldText->transform().parent() ? &goldText->transform().parent()->sceneObject() : nullptr;
  if (goldObject) goldObject->AddComponent<GoldBar>()->Bind(goldText);
  Text* gemText = UIFactory::CreateCounter(root, "GemBar", "icon/gem", "0", {0, 1}, {400, -170}, 240);
  if (auto* p = gemText->transform().parent()) p->sceneObject().AddComponent<GemBar>()->Bind(gemText);
  view->_distanceProgress = DistanceProgress::Create(root, {0.5f, 1}, {0, -30});
  // The ghost's gap top right under the pause button, clear of the stunt banners at the centre.
  GhostGapLabel::Create(root, {1, 1}, {-40, -180});
  Button* pause = UIFactory::CreateIconButton(root, "Pause", "icon/pause", ButtonColor::Blue, {1, 1}, {-40, -36}, 120);
  pause->onClick.AddListener([view] { view->Pause(); });
  view->_btnPause = pause;

  // The exit: pedals and gauges drop away, everything fades.
  auto* anim = root->AddComponent<Animator>();
  auto exit = std::make_shared<AnimationClip>("Exit");
  // Clip paths are child names and must match the names given to CreateRect above; the empty path
  // is the root itself. Both children rest at y 0, which is why the curves start there.
  exit->Add("Pedals", AnimProperty::PositionY, {{0, 0}, {0.4f, -420, AnimEase::InBack}});
  exit->Add("Gauges", AnimProperty::PositionY, {{0, 0}, {0.4f, -340, AnimEase::InBack}});
  exit->Add("", AnimProperty::Alpha, {{0, 1}, {0.5f, 0}});
  auto show = std::make_shared<AnimationClip>("Show");
  // The exit clip leaves the parts lowered and the root transparent, so this clip has to write the
  // resting values back for a view that is shown again.
  show->Add("Pedals", AnimProperty::PositionY, {{0, 0}});
  show->Add("Gauges", AnimProperty::PositionY, {{0, 0}});
  show->Add("", AnimProperty::Alpha, {{0, 1}});
  anim->AddState("Show", show);
  anim->AddState(Exit, exit);
  // The constant Exit names both the state and the bool parameter: true leads into the exit state,
  // false leads back to Show.
  anim->AddTransition("Show", Exit, {{Exit, ConditionKind::IfTrue}});
  anim->AddTransition(Exit, "Show", {{Exit, ConditionKind::IfFalse}});
  view->_anim = anim;
  return view;
}

void GameView::OnInit(const std::any& userData) {
  BaseView::OnInit(userData);
  // Read after the base call, so a group assigned during BaseView::OnInit is the one picked up.
  _cgMask = m_CanvasGroup;
  // Build has already set the animator; the lookup serves a view whose field is still null.
  if (!_anim) _anim = GetComponent<vengine::Animator>();
}

void GameView::OnOpen(const std::any& userData) {
  BaseView::OnOpen(userData);
  if (GameEntry::Event) {
    _restarted = GameEntry::Event->Subscribe<VLM::GameRestartedEventArgs>(
        [this](const vengine::EventSender&, const VLM::GameRestartedEventArgs&) {
          // A restart can follow Hide, so besides refilling the fuel and freeing the pedals the
          // exit flag is cleared to bring the controls back. The ruler listens for the same event
          // itself.
          InitState();
          if (_anim) _anim->SetBool(Exit, false);
        });
  }
  // Both needles start at their rest angles, so a reopened view does not show where the last run
  // left them.
  _needles.boost = _needles.minBoost;
  _needles.rpm = _needles.minRpm;
  SetNeedle(_tfBoostIndicator, _needles.boost);
  SetNeedle(_tfRPMIndicator, _needles.rpm);
  if (_fuelProgress) {
    // Removing the previous listener by its stored id keeps reopening from stacking several
    // handlers on the slider.
    _fuelProgress->onValueChanged.RemoveListener(_fuelListener);
    _fuelListener = _fuelProgress->onValueChanged.AddListener([this](float v) { OnFuelProgressChanged(v); });
  }
  if (_cgLowFuelWarning) {
    _cgLowFuelWarning->alpha = 0.0f;
    _cgLowFuelWarning->sceneObject().SetActive(false);
  }
  if (_anim) _anim->SetBool(Exit, false);
  InitState();
  // Opening raises no restart event here, so the ruler is reset directly.
  if (_distanceProgress) _distanceProgress->InitState();
}

void GameView::InitState() {
  if (_fuelProgress) {
    _fuelProgress->SetValue(1.0f);
    // The colour is taken from the slider's stored value, not from the number passed in, so fill
    // length and colour agree.
    if (_imgFuel) _imgFuel->color = _fuelColor.Evaluate(_fuelProgress->value());
  }
  ResetOptButton();
}

void GameView::ResetOptButton() {
  // Clearing the flags stops a pedal held at the end of one run from carrying over into the next.
  // Keys and gamepads are read afresh in Update and need no reset.
  _isPressGas = false;
  _isPressBrake = false;
  if (_imgBrake) _imgBrake->sprite = _brakeSprites[0];
  if (_imgGas) _imgGas->sprite = _gasSprites[0];
}

bool GameView::ReleasesGas(const vengine::InputState& input) {
  if (input.touchCount() > 0) {
    // Index 0 is read only after the count check. Lifting a second finger while the first stays
    // down does not count as a release.
    const vengine::TouchPhase phase = input.GetTouch(0).phase;
    if (phase == vengine::TouchPhase::Ended || phase == vengine::TouchPhase::Canceled) return true;
  }
  return input.GetMouseButtonUp(SDL_BUTTON_LEFT);
}

GameController* GameView::Controller() {
  // The source set through SetControllerSource takes precedence; otherwise the current run is
  // asked for on each call, and null means there is none.
  if (s_controller) return s_controller;
  return GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr;
}

vengine::InputState* GameView::Input() {
  if (s_input) return s_input;
  GameApp* app = GameApp::Current();
  return app ? &app->platform().input() : nullptr;
}

void GameView::Update() {
  bool keyGas = false;
  bool keyBrake = false;
  if (vengine::InputState* input = Input()) {
    // Clears only the on-screen flag; gas from a key or gamepad is worked out separately below and
    // goes on while it is held.
    if (ReleasesGas(*input)) _isPressGas = false;
    keyGas = input->GetKey(SDLK_RIGHT) || input->GetKey(SDLK_d);
    keyBrake = input->GetKey(SDLK_LEFT) || input->GetKey(SDLK_a);
    for (int i = 0; i < input->gamepadCount(); ++i) {
      const vengine::Gamepad* pad = input->GetGamepad(i);
      if (!pad || !pad->connected()) continue;
      // Results are or-ed over the connected pads, so one pad at rest cannot cancel another. A
      // trigger counts once it is pulled past 0.3.
      keyGas = keyGas || pad->GetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.3f || pad->GetButton(SDL_CONTROLLER_BUTTON_A);
      keyBrake = keyBrake || pad->GetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0.3f || pad->GetButton(SDL_CONTROLLER_BUTTON_B);
    }
  }
  const bool gas = _isPressGas || keyGas;
  const bool brake = _isPressBrake || keyBrake;
  GameController* run = Controller();
  if (_imgGas) _imgGas->sprite = _gasSprites[gas ? 1 : 0];
  if (_imgBrake) _imgBrake->sprite = _brakeSprites[brake ? 1 : 0];
  if (run) {
    // Press or release is sent every frame in whatever state the run is, and both pedals may be
    // down together. Only the gauges below wait for a started run.
    if (gas) {
      run->VehicleGas();
    } else {
      run->VehicleReleaseGas();
    }
    if (brake) {
      run->VehicleBrake();
    } else {
      run->VehicleReleaseBrake();
    }
  }
  if (!run || run->State() != GameState::Started) return;
  VehicleEntity* vehicle = run->Vehicle();
  if (!vehicle) return;
  // With gas held, moving forward, at dt 0.02 and both needles at -50, boost goes to -54 and rpm
  // to -70 before the random jitter. Brake takes precedence over gas when both are down.
  StepNeedles(_needles, gas, brake, vehicle->GetVelocity().x, vengine::Time::deltaTime(), _rng);
  SetNeedle(_tfBoostIndicator, _needles.boost);
  SetNeedle(_tfRPMIndicator, _needles.rpm);
  if (_fuelProgress) {
    // Setting the slider is also what feeds the warning, through the listener added in OnOpen.
    _fuelProgress->SetValue(vehicle->FuelAmount());
    if (_imgFuel) _imgFuel->color = _fuelColor.Evaluate(_fuelProgress->value());
  }
}

void GameView::SetNeedle(vengine::Transform* needle, float angle) {
  if (needle) needle->SetLocalRotation(angle);
}

void GameView::OnFuelProgressChanged(float v) {
  if (!_cgLowFuelWarning) return;
  vengine::SceneObject& warning = _cgLowFuelWarning->sceneObject();
  // Low means above 0.001 and up to 0.2: at 0.2 the warning shows, at 0.21 it does not, and on an
  // empty tank it goes away again.
  if (!IsLowFuel(v)) {
    // The tween loops without end, so it is killed explicitly instead of only dropping the pointer
    // to it.
    if (_warningTween) _warningTween->Kill();
    _warningTween.reset();
    warning.SetActive(false);
    return;
  }
  // The value keeps changing while the fuel runs down; without this return each change would start
  // the fade again from zero.
  if (warning.activeSelf()) return;
  warning.SetActive(true);
  vengine::CanvasGroup* cg = _cgLowFuelWarning;
  cg->alpha = 0.0f;
  _warningTween = world().tweens().To<float>([cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 1.0f, 1.5f);
  // Alpha rises for 1.5 s and falls for 1.5 s until killed. The link ties the tween to this
  // component's life, since its callbacks hold a raw pointer to the group.
  _warningTween->SetEase(vengine::Ease::Linear).SetLoops(-1, vengine::LoopType::Yoyo).SetLink(lifeLink());
}

bool GameView::IsLowFuelWarningShown() const { return _cgLowFuelWarning && _cgLowFuelWarning->sceneObject().activeSelf(); }

// Without a slider the result is 0, the same as for an empty tank.
float GameView::FuelValue() const { return _fuelProgress ? _fuelProgress->value() : 0.0f; }

void GameView::Pause() {
  GameController* run = Controller();
  if (!run) return;
  // The form builder is looked up by the popup's asset name; with no UI or no builder the button
  // toggles the run directly.
  if (!GameEntry::UI || !vengine::UIComponent::HasFormBuilder(UIExtension::PopupAssetNameOf(kPausedPopup))) {
    // Without the pause popup in this build the button holds and releases the run.
    if (run->State() == GameState::Paused) {
      run->ResumeGame();
    } else {
      run->PausedGame();
    }
    return;
  }
  // Nothing to hold before the vehicle is shown or once the run is over.
  if (!run->CanPause() || UIExtension::HasPopup(*GameEntry::UI, kPausedPopup)) return;
  PlayUISound(Constant::Sound::BtnClick);
  // On this path the run itself is not paused here; only the popup is opened.
  UIExtension::OpenPopup(*GameEntry::UI, kPausedPopup);
}

void GameView::ShowBannerAd() {
  if (GameEntry::Ad) GameEntry::Ad->ShowBanner(GameEntry::Ad->GetBannerAdId(0), BannerPosition::Bottom);
}

void GameView::HideBannerAd() {
  // Uses the same banner index 0 as ShowBannerAd and OnDestroy; the three must stay in step to act
  // on one banner.
  if (GameEntry::Ad) GameEntry::Ad->HideBanner(GameEntry::Ad->GetBannerAdId(0));
}

void GameView::Hide() {
  // Only sets the animator's flag: the form stays open, and Update keeps running until it is
  // closed.
  if (_anim) _anim->SetBool(Exit, true);
}

void GameView::OnClose(bool isShutdown, const std::any& userData) {
  // At shutdown the subscription and the banner are left alone here, and OnDestroy deals with
  // both. The tween is ended in either case, before the base class closes the form.
  if (!isShutdown) {
    _restarted.Reset();
    HideBannerAd();
  }
  if (_warningTween) _warningTween->Kill();
  _warningTween.reset();
  BaseView::OnClose(isShutdown, userData);
}

void GameView::OnDestroy() {
  // Covers a view destroyed without a normal close, so the handler that captures this does not
  // outlive it.
  _restarted.Reset();
  if (GameEntry::Ad) GameEntry::Ad->DestroyBanner(GameEntry::Ad->GetBannerAdId(0));
}

}  // namespace Velmora
