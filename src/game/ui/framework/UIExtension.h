#pragma once
// How game code opens, finds and closes its forms by short name, plus fades, value smoothing,
// scroll positions and picture loading.
//
//   UIExtension::OpenUI(*GameEntry::UI, "Main/MainView", "Default", false, false, UserDataOf(this));
//   UIExtension::OpenPopup(*GameEntry::UI, "TipsPopup", std::string("UI/VideoLoading"));
//   UIExtension::ClosePopup(*GameEntry::UI, "TipsPopup");
//   StartRoutine(UIExtension::FadeToAlpha(group, 1.0f, 0.3f));
//
// A short name becomes the manager's asset name through AssetUtil::GetUIFormAsset; popups get
// "Popup/" in front and live in group "Popup", guides get "Popup/Guide/" and group "Guide".
// Builders of forms are registered with RegisterForm under the short name.

#include <any>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/framework/UIComponent.h"

namespace vengine {
class CanvasGroup;
class Slider;
class Renderer;
}  // namespace vengine

namespace Velmora {

class BasePopup;
class BasePopupVo;
class ScrollRect;

class UIExtension {
 public:
  static constexpr int UIFormPriority = 50;
  static constexpr const char* PopupPrefix = "Popup/";
  static constexpr const char* GuidePrefix = "Popup/Guide/";
  static constexpr const char* PopupGroup = "Popup";
  static constexpr const char* GuideGroup = "Guide";

  /// The manager's asset name of a short form name.
  static std::string AssetNameOf(std::string_view shortName);
  /// Registers the builder of a form under its short name (the asset name the manager sees).
  static void RegisterForm(std::string_view shortName, vengine::UIComponent::FormBuilder builder);
  /// Registers a popup's builder under its popup name ("SettlePopup" -> form "Popup/SettlePopup"),
  /// the name OpenPopup / HasPopup / ClosePopup use.
  static void RegisterPopup(std::string_view popupName, vengine::UIComponent::FormBuilder builder);
  /// The manager's asset name of a popup ("SettlePopup" -> ".../UI/Popup/SettlePopup.json").
  static std::string PopupAssetNameOf(std::string_view popupName);
  /// A popup record as the user data popups read (any record type).
  static std::any PopupData(std::shared_ptr<BasePopupVo> vo) { return std::any(std::move(vo)); }

  // --- forms ---------------------------------------------------------------------------------
  static std::optional<int> OpenUI(vengine::UIComponent& ui, std::string_view shortName, std::string_view groupName,
                                   bool isAllowMultiInstance, bool canPauseCoveredUIForm, std::any userData = {});
  /// Without multiple instances: nothing while the asset is still loading; when it is open,
  /// nothing unless `isImmediatelyClose`, which closes the open one first. Returns the serial id.
  static std::optional<int> OpenUI(vengine::UIComponent& ui, std::string_view shortName, std::string_view groupName,
                                   bool isAllowMultiInstance, bool canPauseCoveredUIForm, bool isImmediatelyClose,
                                   std::any userData);
  /// Closes the form of that asset in that group; logs an error when it is not open there.
  static void CloseUI(vengine::UIComponent& ui, std::string_view shortName, std::string_view groupName);
  static void CloseUIForm(vengine::UIComponent& ui, vengine::UIFormLogic& logic);
  /// Empty group name: anywhere. A group that does not exist: false.
  static bool HasUIForm(vengine::UIComponent& ui, std::string_view shortName, std::string_view groupName = {});
  static bool HasUIForm(vengine::UIComponent& ui, int serialId, std::string_view groupName = {});
  static vengine::UIForm* GetUIForm(vengine::UIComponent& ui, std::string_view shortName, std::string_view groupName = {});

  // --- popups and guides -----------------------------------------------------------------------
  static std::optional<int> OpenPopup(vengine::UIComponent& ui, std::string_view popupName, std::any userData = {});
  static std::optional<int> OpenPopup(vengine::UIComponent& ui, std::string_view popupName, bool isAllowMultiInstance,
                                      std::any userData);
  static bool HasPopup(vengine::UIComponent& ui, std::string_view popupName);
  static BasePopup* GetPopup(vengine::UIComponent& ui, std::string_view popupName);
  /// Closes the popup at once (no fade, no callback) when it is open.
  static void ClosePopup(vengine::UIComponent& ui, std::string_view popupName);
  /// Closes every open instance of the popup, in any group.
  static void ClosePopups(vengine::UIComponent& ui, std::string_view popupName);
  static int GetPopupCount(vengine::UIComponent& ui);
  static bool HasGuide(vengine::UIComponent& ui, std::string_view guideName);
  static std::optional<int> OpenGuide(vengine::UIComponent& ui, std::string_view guideName, std::any userData = {});
  static void CloseGuide(vengine::UIComponent& ui, std::string_view guideName);

  // --- values over time (scaled time: they stall while the game is frozen) ---------------------
  static vengine::Routine FadeToAlpha(vengine::CanvasGroup* canvasGroup, float alpha, float duration);
  static vengine::Routine SmoothValue(vengine::Slider* slider, float value, float duration);

  // --- scroll views ----------------------------------------------------------------------------
  static void HorizontalPositionAt(ScrollRect& scrollView, int childIndex, bool inverse, float pixelOffset);
  /// The normalised position that brings child `childIndex` into view (see the .cpp for the
  /// formula); 1 when inverse, else 0, with an error, when a piece is missing.
  static float GetScrollViewNormalizedPosition(ScrollRect& scrollView, int childIndex, bool inverse, float pixelOffset);

  // --- pictures --------------------------------------------------------------------------------
  /// Loads the picture at `path` and calls back with its sprite name. A name the sprite cache
  /// already knows (pictures drawn in code) calls back at once; a file is read through the
  /// resource loader and decoded; anything else never calls back.
  static void LoadSprite(std::string_view path, std::function<void(const std::string&)> onLoaded);
  /// As above for a nine-slice picture with `border` (left, bottom, right, top pixels).
  static void LoadSprite(std::string_view path, std::array<float, 4> border,
                         std::function<void(const std::string&)> onLoaded);

  /// The renderer pictures are decoded for (defaults to the running program's).
  static void SetRenderer(vengine::Renderer* renderer) { s_renderer = renderer; }
  static vengine::Renderer* Renderer();

 private:
  static void LoadSpriteImpl(std::string_view path, std::optional<std::array<float, 4>> border,
                             std::function<void(const std::string&)> onLoaded);
  static inline vengine::Renderer* s_renderer = nullptr;
};

}  // namespace Velmora
