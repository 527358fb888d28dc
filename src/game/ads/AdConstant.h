#pragma once
// The ad vocabulary. The scene ids are build data of the ad SDK's scene reporting (14
// upper-case hexadecimal characters each).

namespace Velmora::Constant::Ad {

/// Height of the bottom banner in reference-layout units (1920 x 1080); popups stay above it.
inline constexpr float BannerHeight = 112.0f;

inline constexpr int RewardADUnlockLevel = 9;
inline constexpr int InterADUnlockLevel = 9;
inline constexpr int WinInterADUnlockLevel = 2;

inline constexpr const char* AdSceneLevelWin = "5A1C0E93B27D40";
inline constexpr const char* AdSceneLevelFail = "8F2B6D14C9E073";
inline constexpr const char* AdSceneClickRestart = "03D7A9E5B18C62";
inline constexpr const char* AdSceneClickBack = "C4E81F2A6B3D95";
inline constexpr const char* AdSceneSignInReward = "71B9D3C05E2A48";
inline constexpr const char* AdSceneLevelFreeReward = "E6A2047F9C1B3D";
inline constexpr const char* AdSceneRevive = "2D5F8B71A0C9E4";
inline constexpr const char* AdSceneRestartUseBooster = "9B03E6C4D72F15";

}  // namespace Velmora::Constant::Ad
