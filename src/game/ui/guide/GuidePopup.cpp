/*
 * Runs one tutorial step from a record: Build makes the object tree once, OnOpen freezes time,
 * arms the touch relay and starts the pulse, and LateUpdate keeps the window on its target. A
 * touch on the relay leads to OnCloseEvent, which reports acceptance and closes, and OnClose then
 * restores time. The ring's position is the shared state: the dimming bands and the window are
 * laid out from it.
 */
#include "game/ui/guide/GuidePopup.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TweenManager.h"
#include "engine/core/TweenSequence.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/ui/guide/MaskEventPass.h"

namespace Velmora {

namespace {
const vengine::Color kDim{0.02f, 0.04f, 0.1f, 0.72f};
}

vengine::UIFormLogic* GuidePopup::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  using namespace vengine;
  SceneObject* root = world.CreateObject("GuidePopup", &parent);
  root->AddComponent<RectTransform>()->SetStretch();
  auto* popup = root->AddComponent<GuidePopup>();
  popup->isFadeIn = false;
  popup->_maskParent = root->GetComponent<RectTransform>();

  // The touch blocker: invisible, it covers the screen when the step is a constraint.
  popup->_imgBg = UIFactory::CreateImage(root, "Bg", "ui/white", {0.5f, 0.5f}, {0, 0}, {0, 0}, Color{0, 0, 0, 0});
  popup->_imgBg->GetComponent<RectTransform>()->SetStretch();
  // The dimming, as four bands around the window so that the window itself stays clear.
  const char* names[] = {"ShadeTop", "ShadeBottom", "ShadeLeft", "ShadeRight"};
  for (std::size_t i = 0; i < popup->_shades.size(); ++i) {
    Image* band = UIFactory::CreateImage(root, names[i], "ui/white", {0.5f, 0.5f}, {0, 0}, {0, 0}, kDim);
    band->raycastTarget = false;
    popup->_shades[i] = band->GetComponent<RectTransform>();
  }
  Image* spot = UIFactory::CreateImage(root, "Window", "ui/spotlight", {0.5f, 0.5f}, {0, 0}, {HoleSize, HoleSize}, kDim);
  spot->raycastTarget = false;
  popup->_window = spot->GetComponent<RectTransform>();
  // The ring that pulses out of the window, and the touch relay on it.
  Image* hole = UIFactory::CreateImage(root, "CircleMask", "ui/ring", {0.5f, 0.5f}, {0, 0}, {HoleSize, HoleSize},
                                       Color{1, 0.95f, 0.6f, 1});
  popup->_rtfCircleMask = hole->GetComponent<RectTransform>();
  popup->_cgCircle = hole->sceneObject().AddComponent<CanvasGroup>();
  // The bands and the window take no touches, so the ring has to stay touchable for the relay on
  // it to receive any.
  popup->_cgCircle->blocksRaycasts = true;
  popup->_maskPass = hole->sceneObject().AddComponent<MaskEventPass>();
  popup->_maskPass->rtf = popup->_rtfCircleMask;
  return popup;
}

void GuidePopup::OnOpen(const std::any& userData) {
  BasePopup::OnOpen(userData);
  if (auto vo = RecordOf<GuidePopupVo>(userData)) _vo = std::move(vo);
  // An empty record stands in when none was ever given, so the code below can use _vo without a
  // check.
  if (!_vo) _vo = std::make_shared<GuidePopupVo>();
  _completed = false;
  vengine::Time::SetTimeScale(0.0f);

  _imgBg->raycastTarget = _vo->IsConstraint;
  // All three callbacks are cleared because a popup opened again could still hold the one from its
  // previous step, and only one is set below.
  _maskPass->OnClicked = nullptr;
  _maskPass->OnDown = nullptr;
  _maskPass->OnUp = nullptr;
  // The relay's callback holds a reference that yields null once the popup is gone, so a late
  // touch does nothing.
  vengine::Ref<GuidePopup> self(this);
  auto complete = [self] {
    if (GuidePopup* p = self.get()) p->OnCloseEvent();
  };
  if (_vo->IsClicked) {
    _maskPass->OnClicked = complete;
  } else {
    _maskPass->OnDown = complete;
  }

  PlaceHole();
  if (_seq && _seq->IsActive()) _seq->Kill();
  vengine::Transform* t = &_rtfCircleMask->transform();
  vengine::CanvasGroup* cg = _cgCircle;
  t->SetLocalScale({0.5f, 0.5f, 0.5f});
  cg->alpha = 1.0f;
  auto& tweens = world().tweens();
  const vengine::Vector2 scale = _vo->MaskScale;
  _seq = tweens.CreateSequence();
  _seq->Append(tweens.To<float>([t] { return t->localScale().x; },
                                [t, scale](float s) {
                                  // Both axes move together from 0.5 towards the record's scale.
                                  const float k = (s - 0.5f) / std::max(0.0001f, scale.x - 0.5f);
                                  // With a record scale of 1.5 by 1.0, s = 1.0 gives k = 0.5 and a
                                  // height scale of 0.75; at s = 1.5, k is 1 and the height
                                  // reaches 1.0. The floor on the divisor avoids dividing by zero
                                  // when scale.x is 0.5.
                                  t->SetLocalScale({s, 0.5f + (scale.y - 0.5f) * k, 0.0f});
                                },
                                scale.x, 0.5f));
  _seq->Append(tweens.To<float>([cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 0.0f, 0.5f));
  // The game's time scale is 0 here, so the pulse has to run on unscaled time.
  _seq->SetLoops(-1).SetUpdate(true).SetLink(lifeLink());
}

void GuidePopup::OnCloseEvent() {
  if (_completed) return;
  // Set before the callback runs, so a second touch or a call back into this method cannot
  // complete the step twice.
  _completed = true;
  if (_vo && _vo->OnAccepted) {
    // The callback runs from a copy, so it stays alive even if the record is replaced or released
    // meanwhile.
    const auto accepted = _vo->OnAccepted;
    accepted();
  }
  Close(true, {});
}

void GuidePopup::OnClose(bool isShutdown, const std::any& userData) {
  // A shutdown skips all of this: the time scale is left as it is and OnClosed is not called. In
  // an ordinary close OnClosed runs whether or not the step was accepted.
  if (!isShutdown) {
    if (_seq && _seq->IsActive()) _seq->Kill();
    _seq.reset();
    vengine::Time::SetTimeScale(1.0f);
    if (_vo && _vo->OnClosed) {
      const auto closed = _vo->OnClosed;
      closed();
    }
  }
  BasePopup::OnClose(isShutdown, userData);
}

bool GuidePopup::Pulsing() const { return _seq && _seq->IsPlaying(); }

vengine::Vector2 GuidePopup::HoleScreenCenter() const { return _rtfCircleMask->ScreenCenter(); }

void GuidePopup::LateUpdate() {
  // The target may still be settling into place on the first frames (layout, a camera easing).
  PlaceHole();
}

void GuidePopup::PlaceHole() {
  vengine::Transform* source = _vo ? _vo->SourceTransform : nullptr;
  vengine::Vector2 screen{};
  bool found = false;
  if (source) {
    // A UI target that is not laid out yet matches neither branch, so the window stays where it
    // was until a later frame finds it. Only a target without a rectangle goes through the world
    // camera.
    if (auto* rect = source->sceneObject().GetComponent<vengine::RectTransform>(); rect && rect->laidOut()) {
      screen = rect->ScreenCenter();
      found = true;
    } else if (!source->sceneObject().GetComponent<vengine::RectTransform>()) {
      if (vengine::Camera* camera = vengine::Camera::Main()) {
        const vengine::Vector3 p = source->position();
        screen = camera->WorldToScreen({p.x, p.y});
        found = true;
      }
    }
  }
  if (found && _maskParent->laidOut()) {
    _rtfCircleMask->anchoredPosition = _maskParent->ScreenToLocal(screen);
  } else if (!source) {
    _rtfCircleMask->anchoredPosition = {0.0f, 0.0f};
  }
  PlaceShades();
}

void GuidePopup::PlaceShades() {
  // Bands in the root's local space (pivot in the middle): above, below, left and right of the
  // window's unscaled square.
  const vengine::RectF area = _maskParent->rect();
  const vengine::Vector2 c = _rtfCircleMask->anchoredPosition;
  const float h = HoleSize * 0.5f;
  const float left = c.x - h, right = c.x + h, bottom = c.y - h, top = c.y + h;
  const auto set = [](vengine::RectTransform* r, float x0, float y0, float x1, float y1) {
    r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    // A window hanging over the screen edge would give a band a negative size; it becomes 0
    // instead.
    r->sizeDelta = {std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  };
  set(_shades[0], area.x, top, area.xMax(), area.yMax());
  set(_shades[1], area.x, area.y, area.xMax(), bottom);
  set(_shades[2], area.x, bottom, left, top);
  set(_shades[3], right, bottom, area.xMax(), top);
  set(_window, left, bottom, right, top);
}

}  // namespace Velmora
