/*
 * Shows a short tip at one of seven places on the screen, animated in and out. OnOpen sets the
 * hidden starting state and starts ShowRoutine, which turns and fades the text in, plays a sound
 * and may later call FadeScaleClose. That starts the closing tweens, and Update calls Close once
 * the growth has ended. OnClose sets `_closed`, which the routine and Rotate check before touching
 * anything, and stops what still runs.
 */
#include "game/ui/GamePlayTipsPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/framework/sound/SoundComponent.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/audio/SoundExtension.h"

namespace Velmora {
namespace {

// Anchor points of the seven positions, in the order of GamePlayTipsPosition.
constexpr std::array<vengine::Vector2, 7> kAnchors = {{
    {0.22f, 0.78f}, {0.5f, 0.8f}, {0.78f, 0.78f}, {0.5f, 0.58f}, {0.22f, 0.3f}, {0.5f, 0.26f}, {0.78f, 0.3f},
}};

}  // namespace

vengine::UIFormLogic* GamePlayTipsPopup::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  using namespace vengine;
  SceneObject* root = world.CreateObject(FormName, &parent);
  root->AddComponent<RectTransform>()->SetStretch();
  auto* popup = root->AddComponent<GamePlayTipsPopup>();
  // The loop index is the enum's value, so SetPosition can look an anchor up directly. The array
  // of anchors and the enum must keep the same order.
  for (std::size_t i = 0; i < kAnchors.size(); ++i) {
    SceneObject* anchor = UIFactory::CreateRect(root, "Anchor" + std::to_string(i), kAnchors[i], {0, 0}, {900, 160});
    popup->_positions[i] = anchor->GetComponent<RectTransform>();
  }
  Text* text = UIFactory::CreateText(root, "Tips", "", 100, {0.5f, 0.5f}, {0, 0}, {900, 160}, TextLook::Gold);
  text->wrap = false;
  text->bestFit = true;
  popup->_tips = text;
  // The text gets a group of its own, so its alpha can fade apart from the popup's group.
  text->sceneObject().AddComponent<CanvasGroup>();
  return popup;
}

void GamePlayTipsPopup::OnInit(const std::any& userData) {
  BasePopup::OnInit(userData);
  if (_tips) {
    _cgTips = _tips->GetComponent<vengine::CanvasGroup>();
    _rtfTips = _tips->GetComponent<vengine::RectTransform>();
  }
  // The tips never take touches: the pedals stay usable under them.
  if (m_CanvasGroup) m_CanvasGroup->blocksRaycasts = false;
}

void GamePlayTipsPopup::OnOpen(const std::any& userData) {
  BasePopup::OnOpen(userData);
  if (m_CanvasGroup) m_CanvasGroup->blocksRaycasts = false;
  _vo = RecordOf<GamePlayTipsPopupVo>(userData);
  // Reset on each open: a `_closed` left at true would end ShowRoutine at its first check, and a
  // `_closingByScale` left at true would make FadeScaleClose return early.
  _closingByScale = false;
  _closed = false;
  // Without a record the popup opens but starts no routine, so it does not close by itself.
  if (!_vo || !_tips) return;
  _tips->text = _vo->Content;
  _tips->fontSize = static_cast<float>(_vo->FontSize);
  SetPosition(_vo->TipsPosition);
  // Tilted by 60 degrees and transparent, the state from which ShowRoutine animates. The scale is
  // set back because FadeScaleClose grows it to 1.5.
  _tips->transform().SetLocalRotation(60.0f);
  _tips->transform().SetLocalScale({1, 1, 1});
  if (_cgTips) _cgTips->alpha = 0.0f;
  StartRoutine(ShowRoutine());
}

void GamePlayTipsPopup::SetPosition(GamePlayTipsPosition position) {
  const int index = static_cast<int>(position);
  // A value outside 0 to 6, such as 7 or -1, falls back to the centre.
  vengine::RectTransform* anchor =
      _positions[static_cast<std::size_t>(index >= 0 && index < 7 ? index : static_cast<int>(GamePlayTipsPosition::Center))].get();
  if (!anchor || !_rtfTips) return;
  _tips->transform().SetParent(&anchor->transform(), false);
  // Anchored to both sides with a width delta of 0, the text is as wide as its anchor, 900 units.
  // Its height stays at the 160 given in Build.
  _rtfTips->anchorMin = {0, 0.5f};
  _rtfTips->anchorMax = {1, 0.5f};
  _rtfTips->anchoredPosition = {0, 0};
  _rtfTips->sizeDelta = {0, _rtfTips->sizeDelta.y};
}

std::shared_ptr<vengine::Tween> GamePlayTipsPopup::Rotate(float from, float to, float seconds) {
  if (_closed || !_tips) return nullptr;
  vengine::Transform* t = &_tips->transform();
  // Set before the tween is made, because the tween's getter reads the current rotation as its
  // start.
  t->SetLocalRotation(from);
  auto tween = world().tweens().To<float>([t] { return t->localRotation(); }, [t](float r) { t->SetLocalRotation(r); }, to,
                                          seconds);
  Track(*tween, *_tips);
  return tween;
}

void GamePlayTipsPopup::Track(vengine::Tween& tween, const vengine::Component& target) {
  // The tween writes into `target`'s object through raw pointers: it dies with that object. The
  // popup only watches it, to kill it when the popup closes or goes first.
  tween.SetLink(target.lifeLink());
  // Held weakly, so the list does not keep finished tweens alive.
  _tweens.push_back(tween.weak_from_this());
}

vengine::Routine GamePlayTipsPopup::ShowRoutine() {
  // Holds only a checked reference across its waits: the popup may close (and go) meanwhile.
  vengine::Ref<GamePlayTipsPopup> self(this);
  co_await vengine::Wait(0.3f);
  if (!self || self->_closed) co_return;
  self->Rotate(60.0f, self->_vo ? self->_vo->Angle : 0.0f, 0.2f);
  if (vengine::CanvasGroup* cg = self->_cgTips.get()) {
    auto fade = self->world().tweens().To<float>([cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 1.0f, 0.2f);
    self->Track(*fade, *cg);
    std::weak_ptr<vengine::Tween> watch = fade;
    // Drops the routine's own hold on the tween. The wait then ends when the tween is inactive or
    // gone, so a killed fade cannot leave the routine waiting.
    fade.reset();
    auto faded = [watch] {
      auto t = watch.lock();
      return !t || !t->IsActive();
    };
    co_await vengine::WaitUntil(faded);
    if (!self || self->_closed) co_return;
  }
  // The tip's sound is a game sound (it lives in the "Sound" group beside the coins), not a UI click.
  if (GameEntry::Sound) SoundExtension::PlaySound(*GameEntry::Sound, Constant::Sound::TextPopup);
  // Without auto-close the tip stays until something else closes it. With it, the closing starts
  // about 5.5 seconds after opening: 0.3 waiting, 0.2 fading in and 5.0 shown.
  if (!self->_vo || !self->_vo->IsAutoClosed) co_return;
  co_await vengine::Wait(5.0f);
  if (self && !self->_closed) self->FadeScaleClose();
}

// Turns from level to the record's angle, while RotateUpdateText starts at 60 degrees and takes
// its own angle. Neither restarts the auto-close wait.
void GamePlayTipsPopup::UpdateText(const std::string& content, bool anim, float animTime) {
  SetText(content);
  if (anim) Rotate(0.0f, _vo ? _vo->Angle : 0.0f, animTime);
}

void GamePlayTipsPopup::RotateUpdateText(const std::string& content, float angle, float animTime) {
  SetText(content);
  Rotate(60.0f, angle, animTime);
}

void GamePlayTipsPopup::SetText(const std::string& content) {
  if (_tips) _tips->text = content;
}

const std::string& GamePlayTipsPopup::TipsText() const {
  // The result is a reference, so the empty answer needs a string that outlives the call.
  static const std::string empty;
  return _tips ? _tips->text : empty;
}

void GamePlayTipsPopup::FadeScaleClose() {
  // A second call while the tip is already closing would start another pair of tweens.
  if (_closingByScale || IsClosing()) return;
  _closingByScale = true;
  if (!_tips || !_cgTips) {
    Close(true, {});
    return;
  }
  vengine::CanvasGroup* cg = _cgTips.get();
  vengine::Transform* t = &_tips->transform();
  auto fade = world().tweens().To<float>([cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 0.0f, 0.2f);
  Track(*fade, *cg);
  // Reads x alone and writes it to both axes, so the text grows evenly from 1 to 1.5 while it
  // fades.
  auto grow = world().tweens().To<float>([t] { return t->localScale().x; }, [t](float s) { t->SetLocalScale({s, s, 1}); },
                                         1.5f, 0.2f);
  Track(*grow, *_tips);
  // Closed from the frame update once the growth ends, never from inside a tween's callback.
  _closeWhenGrown = grow;
}

void GamePlayTipsPopup::Update() {
  if (_closingByScale && !_closed && !IsClosing()) {
    auto grow = _closeWhenGrown.lock();
    // A tween that is gone counts as ended, so the popup still closes if the growth was killed.
    if (!grow || !grow->IsActive()) {
      _closeWhenGrown.reset();
      Close(true, {});
    }
  }
}

void GamePlayTipsPopup::OnDestroy() {
  // Destroyed without a close (the component alone, or its object before the form manager).
  KillTweens();
  BasePopup::OnDestroy();
}

void GamePlayTipsPopup::KillTweens() {
  std::vector<std::weak_ptr<vengine::Tween>> tweens;
  // Empties the member first, so a change to `_tweens` during a Kill does not disturb the loop.
  tweens.swap(_tweens);
  for (auto& weak : tweens) {
    if (auto t = weak.lock()) t->Kill();
  }
}

void GamePlayTipsPopup::OnClose(bool isShutdown, const std::any& userData) {
  // Set first, so a Rotate call made from OnClosed starts no new tween. Routines and tweens are
  // stopped before the callback runs, and a shutdown skips the callback.
  _closed = true;
  _closeWhenGrown.reset();
  StopAllRoutines();
  KillTweens();
  if (!isShutdown && _vo && _vo->OnClosed) _vo->OnClosed();
  BasePopup::OnClose(isShutdown, userData);
}

}  // namespace Velmora
