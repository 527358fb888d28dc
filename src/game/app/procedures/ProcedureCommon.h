#pragma once
// Small steps several procedures share.

#include <string_view>

#include "engine/framework/ProcedureManager.h"

namespace Velmora {

using vengine::ProcedureBase;
using vengine::ProcedureOwner;

/// Shows / closes the loading page's transition (nothing while the start scene has none).
void ShowLoadingTransition();
void CloseLoadingTransition();
/// Closes every open form of this short form name (fade skipped).
void CloseUIForms(std::string_view assetName);
/// Destroys every object pool whose items are scene objects, so the next run starts fresh.
void DestroyPoolObjectPools();
/// Plays a music track through the sound operations (nothing without a sound module).
void PlayMusic(std::string_view name);
/// Stops every sound, loading or playing (nothing without a sound module).
void StopAllSounds();

}  // namespace Velmora
