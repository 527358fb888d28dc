/*
 * Builds and drives a canvas with two layers, a loading panel with a progress bar and a cover for
 * scene changes. Create assembles the objects and hands them to the component. Start runs a
 * made-up progress and has the pictures built, until SetProgress puts the caller's values in its
 * place and CloseLoading destroys the panel. The page itself stays for reuse: ShowTransitions
 * turns it on with the cover opaque, and CloseTransitions fades the cover and turns the page off.
 */
#include "game/ui/widgets/LoadingPage.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/framework/LocalizationComponent.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIRaycaster.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/StartScene.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/framework/UIFormSupport.h"

namespace Velmora {

namespace {

// For example, 0.456 becomes 45.6, is rounded to 46 and shown as 46%.
std::string PercentText(float value) { return fmt::format("{:.0f}%", std::round(value * 100.0f)); }

// The fallback covers the time before the language is loaded, when the component or the key is not
// there yet.
std::string Localized(const char* key, const char* fallback) {
  if (GameEntry::Localization && GameEntry::Localization->HasRawString(key)) return GameEntry::Localization->GetString(key);
  return fallback;
}

}  // namespace

void LoadingPage::Start() {
  if (vengine::SceneObject* panel = loadingPanel.get()) panel->SetActive(true);
  if (vengine::CanvasGroup* cover = transitionPanel.get()) cover->alpha = 0.0f;
  // Shown when the build info cannot be read; the component and its info are tested separately, as
  // either may be null.
  std::string version = "0.1.0";
  if (GameEntry::BuiltinData && GameEntry::BuiltinData->BuildInfo()) version = GameEntry::BuiltinData->BuildInfo()->GameVersion;
  if (vengine::Text* text = versionText.get()) text->text = "v" + version;

  auto& tweens = world().tweens();
  // The tweens' lambdas hold Refs and test them at each step, since CloseLoading destroys the
  // panel that the text and the slider sit in.
  vengine::Ref<vengine::Text> label = progressText;
  tweener = tweens.Virtual(0.0f, FakeProgressEnd, FakeProgressTime, [label](float v) {
    if (vengine::Text* t = label.get()) t->text = PercentText(v);
  });
  tweener->SetEase(vengine::Ease::Linear).SetLink(UIFormSupport::LinkOf(*this));
  if (vengine::Slider* slider = progress.get()) {
    vengine::Ref<vengine::Slider> bar = slider;
    // Text and bar are two tweens with the same end, duration and linear ease, so the percentage
    // agrees with the bar, which Create leaves at zero.
    _sliderTween = tweens.To<float>([bar] { return bar ? bar->value() : 0.0f; },
                                    [bar](const float& v) {
                                      if (bar) bar->SetValueWithoutNotify(v);
                                    },
                                    FakeProgressEnd, FakeProgressTime);
    _sliderTween->SetEase(vengine::Ease::Linear).SetLink(UIFormSupport::LinkOf(*this));
  }
  // The pictures painted at a launch are kept in the data folder for the next one, unless this
  // session leaves the folder as it found it. Known before this page's first frame is drawn, so
  // the pictures of that frame (the backdrop's hills among them) come from the file too.
  if (vengine::Renderer* renderer = UIExtension::Renderer()) {
    const auto store = StartScene::Store();
    if (store && store->IsPersistent()) {
      renderer->sprites().SetBakeFile(store->DatabasePath().parent_path() / SpriteBakeFile);
    }
  }
  StartRoutine(BuildPictures());
}

vengine::Routine LoadingPage::BuildPictures() {
  // Waits one frame so that the page can be drawn before BuildAll, which runs here in a single
  // step.
  co_await vengine::NextFrame();
  if (vengine::Renderer* renderer = UIExtension::Renderer()) {
    const int failed = renderer->sprites().BuildAll();
    // Failed pictures are only logged; loading goes on without them.
    if (failed > 0) vengine::Log::Warningf("LoadingPage: {} pictures could not be drawn", failed);
  }
}

// Hiding the page by any route, CloseLoading included, ends the made-up progress here.
void LoadingPage::OnDisable() {
  StopTweens();
  UGuiForm::OnDisable();
}

bool LoadingPage::IsFakeProgressRunning() const { return tweener && tweener->IsActive(); }

void LoadingPage::StopTweens() {
  if (tweener && tweener->IsActive()) tweener->Kill();
  if (_sliderTween && _sliderTween->IsActive()) _sliderTween->Kill();
}

void LoadingPage::SetProgress(float value, const std::string& description) {
  if (tweener && tweener->IsActive()) {
    tweener->Kill(true);  // runs its completion, then stops
    if (_sliderTween && _sliderTween->IsActive()) _sliderTween->Kill();
  }
  // Written after the kill, because completing the first tween sets the text to its end
  // percentage, which would replace the description. The slider's tween needs no completion, as
  // its value is set here anyway.
  if (vengine::Slider* slider = progress.get()) slider->SetValueWithoutNotify(value);
  if (vengine::Text* text = progressText.get()) text->text = description;
}

bool LoadingPage::LocalizeTexts() {
  // The Loading key serves as the sign that the language is loaded. Until then the texts keep
  // their fallbacks, and the false result makes Update try again on the next frame.
  if (!GameEntry::Localization || !GameEntry::Localization->HasRawString("UI/Common/Loading")) return false;
  if (vengine::Text* t = titleText.get()) t->text = Localized("UI/Common/GameTitle", "VELMORA DRIVE");
  if (vengine::Text* t = taglineText.get()) t->text = Localized("UI/Common/Loading", "Loading...");
  if (vengine::Text* t = coverText.get()) t->text = Localized("UI/Common/Loading", "Loading...");
  return true;
}

void LoadingPage::Update() {
  if (!_localized) _localized = LocalizeTexts();
}

void LoadingPage::ShowTransitions() {
  LocalizeTexts();  // the language may have changed since
  if (vengine::CanvasGroup* cover = transitionPanel.get()) {
    // A fade-out still running would pull the alpha down again and switch the page off at its end,
    // so it is ended first.
    world().tweens().KillById(cover);
    cover->alpha = 1.0f;
  }
  // Activated last, so the cover is already opaque when the page appears.
  sceneObject().SetActive(true);
}

void LoadingPage::CloseTransitions() {
  if (!sceneObject().activeInHierarchy()) return;
  vengine::CanvasGroup* cover = transitionPanel.get();
  // With no cover to fade, the page goes off at once.
  if (!cover) {
    sceneObject().SetActive(false);
    return;
  }
  auto& tweens = world().tweens();
  tweens.KillById(cover);
  // Runs on unscaled time, so the fade also ends while game time is stopped. The page is switched
  // off only on completion, because the cover must be drawn until its alpha is zero. A second call
  // during a fade starts from the alpha reached: from 0.4 it goes to 0 over a full FadeTime.
  tweens.To<float>([cover] { return cover->alpha; }, [cover](const float& a) { cover->alpha = a; }, 0.0f, FadeTime)
      ->SetUpdate(true)
      .SetId(cover)
      .SetLink(UIFormSupport::LinkOf(*cover))
      .OnComplete([this] { sceneObject().SetActive(false); });
}

void LoadingPage::CloseLoading() {
  if (!sceneObject().activeInHierarchy()) return;
  if (vengine::SceneObject* panel = loadingPanel.get()) {
    // The panel is destroyed, not hidden, since later scene changes use only the cover. Clearing
    // the Ref keeps a second call from destroying it again.
    world().Destroy(panel);
    loadingPanel.reset();
  }
  sceneObject().SetActive(false);
}

// --- look --------------------------------------------------------------------------------------

LoadingPage* LoadingPage::Create(vengine::World& world) {
  using namespace vengine;
  SceneObject* root = UIFactory::CreateCanvas(world, "LoadingPage", SortingOrder);
  // The page has to survive the scene changes that it covers.
  root->DontDestroyOnLoad();
  auto* page = root->AddComponent<LoadingPage>();

  // The loading panel: sky, hills, title, progress bar.
  SceneObject* panel = world.CreateObject("LoadingPanel", &root->transform());
  panel->AddComponent<RectTransform>()->SetStretch();
  auto* sky = UIFactory::CreateImage(panel, "Sky", "ui/sky", {0.5f, 0.5f}, {}, {});
  sky->rectTransform()->SetStretch();
  auto* hills = UIFactory::CreateImage(panel, "Hills", "ui/hills", {0.5f, 0}, {}, {});
  RectTransform* hrt = hills->rectTransform();
  // The anchors span the full width and the lower half of the panel; with sizeDelta zero the
  // picture fills exactly that area, whatever the screen size.
  hrt->anchorMin = {0, 0};
  hrt->anchorMax = {1, 0.5f};
  hrt->pivot = {0.5f, 0};
  hrt->sizeDelta = {0, 0};
  hills->raycastTarget = false;
  Text* title = UIFactory::CreateText(panel, "Title", Localized("UI/Common/GameTitle", "VELMORA DRIVE"), 150, {0.5f, 0.5f}, {0, 250}, {1500, 190}, TextLook::Title);
  Text* tagline = UIFactory::CreateText(panel, "Loading", Localized("UI/Common/Loading", "Loading..."), 54,
                                        {0.5f, 0.5f}, {0, -210}, {900, 80}, TextLook::Label);
  tagline->raycastTarget = false;
  Slider* bar = UIFactory::CreateSlider(panel, "Progress", {0.5f, 0.5f}, {0, -300}, {1000, 56});
  // The bar only displays progress, so it takes no input, has no state transition and shows no
  // handle.
  bar->SetInteractable(false);
  bar->transition = Transition::None;
  bar->SetValueWithoutNotify(0.0f);
  if (Transform* handle = bar->sceneObject().transform().Find("HandleArea")) handle->sceneObject().SetActive(false);
  Text* percent = UIFactory::CreateText(&bar->sceneObject(), "Percent", "0%", 40, {0.5f, 0.5f}, {0, 0}, {300, 56},
                                        TextLook::Label);
  Text* version = UIFactory::CreateText(panel, "Version", "v", 34, {1, 0}, {-40, 30}, {400, 50}, TextLook::Label);
  // With the pivot in the same corner as the anchor, the label's lower right corner stays 40 from
  // the right edge and 30 from the bottom, however wide the label is.
  version->rectTransform()->pivot = {1, 0};
  version->alignment = TextAnchor::LowerRight;

  // The scene-change cover.
  SceneObject* cover = world.CreateObject("Transition", &root->transform());
  cover->AddComponent<RectTransform>()->SetStretch();
  auto* coverGroup = cover->AddComponent<CanvasGroup>();
  // Starts clear so that the loading panel can be seen; ShowTransitions makes it opaque.
  coverGroup->alpha = 0.0f;
  auto* coverSky = UIFactory::CreateImage(cover, "Backdrop", "ui/sky", {0.5f, 0.5f}, {}, {});
  coverSky->rectTransform()->SetStretch();
  auto* shade = UIFactory::CreateImage(cover, "Shade", "", {0.5f, 0.5f}, {}, {}, Hex(0x1B2A47, 0.55f));
  shade->rectTransform()->SetStretch();
  Text* coverLabel = UIFactory::CreateText(cover, "Loading", Localized("UI/Common/Loading", "Loading..."), 64, {0.5f, 0.5f},
                                           {0, 0}, {900, 100}, TextLook::Title);

  // These references must be in place before Start runs, since it puts the version in its text and
  // starts the tweens on the percentage and the bar.
  page->progress = bar;
  page->titleText = title;
  page->taglineText = tagline;
  page->coverText = coverLabel;
  page->progressText = percent;
  page->versionText = version;
  page->loadingPanel = panel;
  page->transitionPanel = coverGroup;
  page->OnInit({});
  return page;
}

}  // namespace Velmora
