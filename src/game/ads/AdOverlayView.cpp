/*
 * Builds the ad screen and the banner once, in Awake, and from then on only switches them on and
 * off and refreshes their texts. Each Update finds the SDK, advances the running ad by the frame's
 * unscaled time, reads back what is being presented and makes the objects match it. The view keeps
 * no ad state of its own: the close button only tells the SDK, and the screen disappears when the
 * SDK stops reporting a presentation.
 */
#include "game/ads/AdOverlayView.h"

#include "game/ads/AdConstant.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/framework/LocalizationComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRaycaster.h"
#include "game/ads/AdComponent.h"
#include "game/ads/TradPlusAdManager.h"
#include "game/app/GameEntry.h"

namespace Velmora {
namespace {

using vengine::Color;
using vengine::SceneObject;
using vengine::Vector2;

// Falls back to the built-in English text when there is no localization component or it lacks the
// key, so the overlay also works without loaded language data.
std::string Texts(const char* key, const char* fallback) {
  if (GameEntry::Localization && GameEntry::Localization->HasRawString(key)) return GameEntry::Localization->GetString(key);
  return fallback;
}

std::string TextsWithSeconds(const char* key, const char* fallback, int seconds) {
  if (GameEntry::Localization && GameEntry::Localization->HasRawString(key)) {
    return GameEntry::Localization->GetString(key, seconds);
  }
  // The fallback is a runtime argument, so fmt cannot check it at compile time; it must be a valid
  // pattern with {0} for the seconds. "Close in {0} s" with 5 gives "Close in 5 s".
  return fmt::format(fmt::runtime(fallback), seconds);
}

SceneObject* Rect(vengine::World& world, const char* name, SceneObject* parent) {
  SceneObject* o = world.CreateObject(name, &parent->transform());
  o->AddComponent<vengine::RectTransform>();
  return o;
}

// Stretches the text over its parent, so the parent box decides position and size, and callers
// adjust only what differs from white outlined text.
vengine::Text* Label(vengine::World& world, const char* name, SceneObject* parent, float size) {
  SceneObject* o = Rect(world, name, parent);
  o->GetComponent<vengine::RectTransform>()->SetStretch();
  auto* t = o->AddComponent<vengine::Text>();
  t->fontSize = size;
  t->color = Color::White();
  t->outline = true;
  return t;
}

}  // namespace

void AdOverlayView::Awake() { Build(); }

void AdOverlayView::Build() {
  vengine::World& world = sceneObject().world();
  SceneObject* canvasObject = world.CreateObject("AdOverlay", &sceneObject().transform());
  canvasObject->AddComponent<vengine::RectTransform>();
  auto* canvas = canvasObject->AddComponent<vengine::Canvas>();
  canvas->sortingOrder = SortingOrder;
  canvasObject->AddComponent<vengine::CanvasScaler>();
  // Without a raycaster on this canvas its graphics would not count as raycastable, and the close
  // button could not be pressed.
  canvasObject->AddComponent<vengine::UIRaycaster>();

  // The full-screen advertisement; its backdrop takes every touch while it is up.
  _adRoot = Rect(world, "Advertisement", canvasObject);
  _adRoot->GetComponent<vengine::RectTransform>()->SetStretch();
  _adRoot->AddComponent<vengine::Image>()->color = vengine::Hex(0x101820, 0.94f);
  SceneObject* titleBox = Rect(world, "Title", _adRoot);
  titleBox->GetComponent<vengine::RectTransform>()->SetAnchored({0.5f, 0.6f}, {0, 0}, {1200, 160});
  _title = Label(world, "TitleText", titleBox, 96);
  SceneObject* countBox = Rect(world, "Countdown", _adRoot);
  countBox->GetComponent<vengine::RectTransform>()->SetAnchored({0.5f, 0.42f}, {0, 0}, {1200, 100});
  _countdown = Label(world, "CountdownText", countBox, 56);
  _closeRoot = Rect(world, "Close", _adRoot);
  _closeRoot->GetComponent<vengine::RectTransform>()->SetAnchored({1.0f, 1.0f}, {-40, -40}, {220, 100});
  _closeRoot->AddComponent<vengine::Image>()->color = vengine::Hex(0xE8E8E8);
  _closeButton = _closeRoot->AddComponent<vengine::Button>();
  _closeButton->onClick.AddListener([this] {
    // The SDK is looked up at the moment of the click, not captured, because the backend may not
    // exist yet when Build runs.
    if (SimulatedMediationSdk* sdk = CurrentSdk()) sdk->PressClose();
  });
  vengine::Text* closeText = Label(world, "CloseText", _closeRoot, 44);
  closeText->text = Texts("UI/Ads/Close", "Close");
  closeText->color = vengine::Hex(0x202020);
  closeText->outline = false;
  _adRoot->SetActive(false);

  // The banner, 56 units high across the bottom (the size the SDK reports scales it).
  _bannerRoot = Rect(world, "Banner", canvasObject);
  auto* bannerRect = _bannerRoot->GetComponent<vengine::RectTransform>();
  // The anchors span the bottom edge, so a sizeDelta width of 0 means the full canvas width, and
  // the pivot at the bottom lets the height grow upwards.
  bannerRect->anchorMin = {0.0f, 0.0f};
  bannerRect->anchorMax = {1.0f, 0.0f};
  bannerRect->pivot = {0.5f, 0.0f};
  bannerRect->sizeDelta = {0.0f, Constant::Ad::BannerHeight};
  _bannerRoot->AddComponent<vengine::Image>()->color = vengine::Hex(0x2B5FAF, 0.96f);
  _bannerText = Label(world, "BannerText", _bannerRoot, 40);
  _bannerRoot->SetActive(false);
}

// An SDK given through SetSdk wins. Otherwise the current backend is asked every time, which picks
// up one created after this view. The cast gives null for a backend of another type, and the
// overlay then shows nothing. The caller does not own the result.
SimulatedMediationSdk* AdOverlayView::CurrentSdk() const {
  if (_sdk) return _sdk.get();
  if (!GameEntry::Ad) return nullptr;
  auto* mediation = dynamic_cast<TradPlusAdManager*>(GameEntry::Ad->AdManager());
  return mediation ? &mediation->Sdk() : nullptr;
}

void AdOverlayView::Update() {
  SimulatedMediationSdk* sdk = CurrentSdk();
  std::optional<SimulatedMediationSdk::Presentation> ad;
  if (sdk) {
    // The countdown moves only through this call, so it must come before the presentation is read.
    sdk->AdvancePresentation(vengine::Time::unscaledDeltaTime());
    ad = sdk->CurrentPresentation();
    if (ad && ad->CanClose && _autoClose) {
      sdk->PressClose();
      // Read again after closing, so an ad that has just ended is not drawn for another frame.
      ad = sdk->CurrentPresentation();
    }
  }
  if (ad) {
    const bool rewarded = ad->Kind == SimulatedMediationSdk::AdKind::Rewarded;
    // Rounded up so that the count never shows 0 while time is left: 4.2 s reads 5 and 0.3 s reads
    // 1. Only at 0 does the text change to the final one.
    const int seconds = static_cast<int>(std::ceil(ad->SecondsLeft()));
    _title->text = Texts("UI/Ads/Advertisement", "Advertisement");
    if (seconds > 0) {
      _countdown->text = rewarded ? TextsWithSeconds("UI/Ads/RewardIn", "Reward in {0} s", seconds)
                                  : TextsWithSeconds("UI/Ads/CloseIn", "Close in {0} s", seconds);
    } else {
      _countdown->text = rewarded ? Texts("UI/Ads/RewardEarned", "Reward earned") : "";
    }
  }
  // The active state is touched only when it differs, so an unchanged frame causes no switching.
  if (_adRoot->activeSelf() != ad.has_value()) _adRoot->SetActive(ad.has_value());
  const bool closable = ad && ad->CanClose;
  if (_closeRoot->activeSelf() != closable) _closeRoot->SetActive(closable);

  const auto banner = sdk ? sdk->VisibleBanner() : std::nullopt;
  const bool showBanner = banner.has_value() && !ad;
  if (showBanner) {
    // The reported height is doubled into layout units: 56 becomes 112, the value of BannerHeight
    // that Build starts with.
    _bannerRoot->GetComponent<vengine::RectTransform>()->sizeDelta = {0.0f, static_cast<float>(banner->Height) * 2.0f};
    _bannerText->text = Texts("UI/Ads/Banner", "Ad");
  }
  if (_bannerRoot->activeSelf() != showBanner) _bannerRoot->SetActive(showBanner);
}

bool AdOverlayView::IsAdShown() const { return _adRoot && _adRoot->activeSelf(); }
bool AdOverlayView::IsBannerShown() const { return _bannerRoot && _bannerRoot->activeSelf(); }
// The close object keeps its own active flag even under a hidden ad screen, so both have to be
// checked.
bool AdOverlayView::IsCloseShown() const { return IsAdShown() && _closeRoot->activeSelf(); }
std::string AdOverlayView::CountdownText() const { return _countdown ? _countdown->text : std::string(); }

}  // namespace Velmora
