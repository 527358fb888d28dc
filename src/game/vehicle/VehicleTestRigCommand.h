#pragma once
// `velmora --test-rig`: the vehicle test scene from the command line. Prints the read-out once
// per simulated second and a closing line with the distance; with --screenshot-dir it also saves
// a picture every few seconds (velmora-vehicle-<template>-<n>.png). Without --headless it opens a
// window; without --autopilot the arrow keys (or A/D) are the pedals.

namespace Velmora {

struct LaunchOptions;

/// Returns the exit status: 0 after a drive, 2 when the vehicle or map cannot be set up.
int RunVehicleTestRigCommand(const LaunchOptions& options);

}  // namespace Velmora
