#pragma once
// "Restart this run?" — like the exit confirmation, restarting the run instead.

#include "game/ui/popups/GameExitConfirmPopup.h"

namespace Velmora {

class GameRestartConfirmPopup : public GameExitConfirmPopup {
 public:
  static constexpr const char* FormName = "GameRestartConfirmPopup";
  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);
  void Accept() override;
};

}  // namespace Velmora
