#pragma once
// Names and shared values used across the game.

#include "engine/core/Routine.h"

namespace Velmora::Constant {

// Shared waits in scaled game time, and one to the end of the frame.
inline vengine::WaitInstruction Wait0D1Sec() { return vengine::Wait(0.1f); }
inline vengine::WaitInstruction Wait0D2Sec() { return vengine::Wait(0.2f); }
inline vengine::WaitInstruction Wait0D3Sec() { return vengine::Wait(0.3f); }
inline vengine::WaitInstruction Wait0D5Sec() { return vengine::Wait(0.5f); }
inline vengine::WaitInstruction Wait1Sec() { return vengine::Wait(1.0f); }
inline vengine::WaitInstruction Wait5Sec() { return vengine::Wait(5.0f); }
inline vengine::WaitInstruction WaitEndOfFrame() { return vengine::WaitEndOfFrame(); }

namespace Layer {
/// Layer ids of the layers named "Default" and "UI".
inline constexpr int DefaultLayerId = 0;
inline constexpr int UILayerId = 5;
}  // namespace Layer

namespace ProcedureData {
inline constexpr const char* NextSceneId = "NextSceneId";
}

namespace Scene {
inline constexpr const char* Game = "Game";
}

namespace UIForm {
inline constexpr const char* MainView = "Main/MainView";
inline constexpr const char* GameView = "Game/GameView";
inline constexpr const char* SettlePopup = "SettlePopup";
inline constexpr const char* GamePlayTipsPopup = "GamePlayTipsPopup";
}  // namespace UIForm

namespace UIGroup {
inline constexpr const char* Default = "Default";
inline constexpr const char* Popup = "Popup";
inline constexpr const char* Guide = "Guide";
inline constexpr const char* Mask = "Mask";
}  // namespace UIGroup

namespace Sound {
inline constexpr const char* BtnClick = "btn_click";
inline constexpr const char* Camera = "camera";
inline constexpr const char* Engine = "engine";
inline constexpr const char* EngineTurbo = "engine_turbo";
inline constexpr const char* Coin = "coin";
inline constexpr const char* Fuel = "fuel";
inline constexpr const char* Dead = "dead";
inline constexpr const char* TextPopup = "text_popup";
inline constexpr const char* BgmMenu = "bgm_menu";
inline constexpr const char* BgmBattle = "bgm_battle";
inline constexpr const char* Fireworks = "fireworks";
inline constexpr const char* Upgrade = "upgrade";
}  // namespace Sound

}  // namespace Velmora::Constant
