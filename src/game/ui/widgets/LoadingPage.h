#pragma once
// The start-up loading page and the scene-change cover. It lives in the start scene, above
// every UI group, from the first frame:
//   - first shown: the loading panel with a progress bar that creeps to 90 % over 5 s (the
//     real progress replaces it through SetProgress) and the version "v0.1.0";
//   - ShowTransitions / CloseTransitions: an opaque cover faded in at once and out over 0.3 s
//     around scene changes;
//   - CloseLoading: the main view calls it once it is on screen; the loading panel goes for good.
// The procedures reach it through BuiltinDataComponent::LoadingPage() and the loading hooks.

#include <memory>

#include "engine/core/Ref.h"
#include "game/ui/framework/UGuiForm.h"

namespace vengine {
class CanvasGroup;
class SceneObject;
class Slider;
class Text;
class Tween;
class World;
}  // namespace vengine

namespace Velmora {

class LoadingPage : public UGuiForm {
 public:
  /// The file in the data folder that keeps the launch's painted pictures for the next launch.
  static constexpr const char* SpriteBakeFile = "pictures.bake";

  static constexpr float FakeProgressTime = 5.0f;
  static constexpr float FakeProgressEnd = 0.9f;
  static constexpr int SortingOrder = 5000;

  vengine::Ref<vengine::Slider> progress;
  vengine::Ref<vengine::Text> progressText;
  vengine::Ref<vengine::Text> versionText;
  vengine::Ref<vengine::SceneObject> loadingPanel;
  vengine::Ref<vengine::CanvasGroup> transitionPanel;
  /// The texts that read in the player's language once the language table is loaded (the page
  /// is up before it is): the title, the tagline and the cover's label.
  vengine::Ref<vengine::Text> titleText, taglineText, coverText;

  void ShowTransitions();
  void CloseTransitions();
  void CloseLoading();
  /// Replaces the fake progress at once: slider = value (0..1), progress text = description.
  void SetProgress(float value, const std::string& description);

  bool IsFakeProgressRunning() const;

  /// Builds the page in the game's look as a root object of `world` (kept across scenes).
  static LoadingPage* Create(vengine::World& world);

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void StopTweens();
  /// Puts the language's texts in once there are any; true when done.
  bool LocalizeTexts();
  bool _localized = false;
  /// Draws every picture of the game once the page is on screen, so later screens do not stall.
  vengine::Routine BuildPictures();
  std::shared_ptr<vengine::Tween> tweener;
  std::shared_ptr<vengine::Tween> _sliderTween;
};

}  // namespace Velmora
