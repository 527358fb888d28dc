#pragma once
// The game's sound asset names and sound group names.

#include <array>
#include <string_view>

namespace Velmora::Constant {

struct Sound {
  static constexpr std::string_view BtnClick = "btn_click";
  static constexpr std::string_view Camera = "camera";
  static constexpr std::string_view Engine = "engine";
  static constexpr std::string_view EngineTurbo = "engine_turbo";
  static constexpr std::string_view Coin = "coin";
  static constexpr std::string_view Fuel = "fuel";
  static constexpr std::string_view Dead = "dead";
  static constexpr std::string_view TextPopup = "text_popup";
  static constexpr std::string_view BgmMenu = "bgm_menu";
  static constexpr std::string_view BgmBattle = "bgm_battle";
  static constexpr std::string_view Fireworks = "fireworks";
  static constexpr std::string_view Upgrade = "upgrade";
};

struct SoundGroup {
  static constexpr std::string_view Music = "Music";
  static constexpr std::string_view Sound = "Sound";
  static constexpr std::string_view UISound = "UISound";
};

}  // namespace Velmora::Constant
