/*
 * Holds the texts used as analytics event names and parameter keys, so that the code raising
 * events shares one spelling. The value is what gets sent, not the identifier: renaming an
 * identifier changes nothing outside the code, while changing a value makes the data arrive under
 * a different name. The two are not always alike, since an identifier may drop an underscore or
 * start with a capital where its value does not. Nothing here ties a key to an event; the code
 * that raises the event combines them.
 */
#pragma once
// The analytics vocabulary: every event and parameter name the game sends.

namespace Velmora::Constant::Analysis {

// Common parameters, added to every custom event.
inline constexpr const char* CountRound = "CountRound";
inline constexpr const char* LifetimeDay = "LifetimeDay";
// The value has an underscore that the identifier lacks, and the same holds for Car1SumPrompt.
inline constexpr const char* Map1MaxDistance = "Map1_MaxDistance";
inline constexpr const char* Car1SumPrompt = "Car1_SumPrompt";

/// Error text of ad failure events.
inline constexpr const char* AddErrMsg = "add_err_msg";

// Interstitial lifecycle.
inline constexpr const char* Gt_ad_requestfullScreen = "gt_ad_requestfullScreen";
// The endings of the ad events are not the ad type texts of TradPlusAdManager: its types are
// "fullScreenVideo" and "rewardVideo", the endings "fullScreen" and "reward". Appending a type to
// "gt_ad_send" would give a name that is not in this list.
inline constexpr const char* Gt_ad_sendfullScreen = "gt_ad_sendfullScreen";
inline constexpr const char* Gt_ad_failedfullScreen = "gt_ad_failedfullScreen";
inline constexpr const char* Gt_ad_showCompletedfullScreen = "gt_ad_showCompletedfullScreen";
inline constexpr const char* Gt_ad_errordfullScreen = "gt_ad_errordfullScreen";
inline constexpr const char* Gt_ad_clickfullScreen = "gt_ad_clickfullScreen";
inline constexpr const char* Gt_ad_closefullScreen = "gt_ad_closefullScreen";
// Declared, never raised.
inline constexpr const char* Zb_sdk_ad_toshow = "zb_sdk_ad_toshow";
inline constexpr const char* Zb_sdk_ad_check = "zb_sdk_ad_check";

// Rewarded-video lifecycle.
inline constexpr const char* Gt_ad_requestreward = "gt_ad_requestreward";
// TradPlusAdListener::Emit takes the full-screen, reward and banner names of a step together, so a
// new step for all three types needs a constant in each group.
inline constexpr const char* Gt_ad_sendreward = "gt_ad_sendreward";
inline constexpr const char* Gt_ad_failedreward = "gt_ad_failedreward";
inline constexpr const char* Gt_ad_showCompletedreward = "gt_ad_showCompletedreward";
inline constexpr const char* Gt_ad_errorreward = "gt_ad_errorreward";
inline constexpr const char* Gt_ad_clickreward = "gt_ad_clickreward";
inline constexpr const char* Gt_ad_closereward = "gt_ad_closereward";
/// Raised by a reward button just before it asks for a rewarded video.
inline constexpr const char* Gt_ad_showreward = "gt_ad_showreward";

// Banner lifecycle.
inline constexpr const char* Gt_ad_requestbanner = "gt_ad_requestbanner";
inline constexpr const char* Gt_ad_sendbanner = "gt_ad_sendbanner";
inline constexpr const char* Gt_ad_failedbanner = "gt_ad_failedbanner";
inline constexpr const char* Gt_ad_showCompletedbanner = "gt_ad_showCompletedbanner";
inline constexpr const char* Gt_ad_errorbanner = "gt_ad_errorbanner";
inline constexpr const char* Gt_ad_clickbanner = "gt_ad_clickbanner";
inline constexpr const char* Gt_ad_closebanner = "gt_ad_closebanner";
// A separate event from gt_ad_showCompletedbanner, not a shorter name for it.
inline constexpr const char* Gt_ad_showbanner = "gt_ad_showbanner";

// Keys of the ad-revenue record.
inline constexpr const char* AD_PLATFORM = "ad_platform";
inline constexpr const char* AD_PLATFORMID = "ad_platformId";
inline constexpr const char* CURRENCY_CODE = "currency_code";
inline constexpr const char* AD_ECPM = "ad_ecpm";
// Not interchangeable with AdNetworkName below: this value is "ad_networkName", that one
// "ad_network_name".
inline constexpr const char* AD_NETWORKNAME = "ad_networkName";
// Declared, never used.
inline constexpr const char* AdGroupId = "ad_group_id";
inline constexpr const char* AdNetworkName = "ad_network_name";
inline constexpr const char* TpEcpm = "tp_ecpm";
inline constexpr const char* SingularEcpm = "singular_ecpm";
inline constexpr const char* EcpmCheck = "ecpm_check";

// Game events.
inline constexpr const char* LevelStart = "LevelStart";
inline constexpr const char* LevelEnd = "LevelEnd";
inline constexpr const char* LevelExit = "LevelExit";
inline constexpr const char* LevelRestart = "LevelRestart";
inline constexpr const char* Menu = "Menu";
inline constexpr const char* UpgradeCar = "UpgradeCar";
inline constexpr const char* Question1Answer = "Question1_Answer";
inline constexpr const char* Question2Answer = "Question2_Answer";
inline constexpr const char* Question3Answer = "Question3_Answer";
// From here to MapSwitchSuccess the values have an underscore after Car or Map that the
// identifiers leave out.
inline constexpr const char* CarSwitch = "Car_Switch";
inline constexpr const char* CarBuyPopup = "Car_BuyPopup";
inline constexpr const char* CarBuySuccess = "Car_BuySuccess";
inline constexpr const char* MapSwitchPopup = "Map_SwitchPopup";
inline constexpr const char* MapBuyPopup = "Map_BuyPopup";
inline constexpr const char* MapBuySuccess = "Map_BuySuccess";
inline constexpr const char* MapSwitchSuccess = "Map_SwitchSuccess";

// Parameter keys of the game events.
inline constexpr const char* MapId = "MapId";
inline constexpr const char* CarId = "CarId";
// Four separate keys, so that one event can carry all four values side by side.
inline constexpr const char* Prompt1 = "Prompt1";
inline constexpr const char* Prompt2 = "Prompt2";
inline constexpr const char* Prompt3 = "Prompt3";
inline constexpr const char* Prompt4 = "Prompt4";
inline constexpr const char* Duration = "Duration";
inline constexpr const char* Distance = "Distance";
inline constexpr const char* CustomPara = "CustomPara";
inline constexpr const char* Reason = "Reason";
inline constexpr const char* SkillCount = "SkillCount";

}  // namespace Velmora::Constant::Analysis
