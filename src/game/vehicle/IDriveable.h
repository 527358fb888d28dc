#pragma once
// A part that follows the pedals. The commands only set or clear flags and are idempotent.

namespace Velmora {

class IDriveable {
 public:
  virtual ~IDriveable() = default;
  virtual void Accelerate() = 0;
  virtual void Brake() = 0;
  virtual void ReleaseAccelerate() = 0;
  virtual void ReleaseBrake() = 0;
  /// Ends the part's work for good (engine sound off).
  virtual void StopWorking() = 0;
};

}  // namespace Velmora
