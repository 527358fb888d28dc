#pragma once
// Vibration felt on the desktop: the desktop Android bridge answers the vibration calls of the
// native utility and the toolbox with a rumble. A pattern's on-times become one rumble as long
// as their sum; the toolbox's three fixed strengths become short rumbles of falling strength.
// The calls are still recorded by the bridge as usual.

#include <functional>

namespace vengine {
class InputState;
}

namespace Velmora {

class DesktopAndroidBridge;

/// Rumble at 0..1 strengths for `milliseconds`; returns whether anything rumbled.
using RumbleHook = std::function<bool(float lowFrequency, float highFrequency, int milliseconds)>;

/// Registers the vibration answers on `bridge` (replacing fakes of the two classes).
void InstallDesktopVibration(DesktopAndroidBridge& bridge, RumbleHook rumble);
/// A hook that rumbles the first connected gamepad that can; `input` must outlive it.
RumbleHook GamepadRumble(const vengine::InputState& input);

}  // namespace Velmora
