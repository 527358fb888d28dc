#pragma once
// The vehicle tuning values a developer edits in the overlay, in the order of its fields.

#include <array>
#include <cstddef>
#include <string_view>

namespace Velmora {

struct VehicleTestData {
  float MotorSpeed = 0.0f;
  float MaxMotorTorque = 0.0f;
  float SuspensionHeight = 0.0f;
  float DampingRatio = 0.0f;
  float Frequency = 0.0f;
  float CarWeight = 0.0f;
  float FrontWheelWeight = 0.0f;
  float BackWheelWeight = 0.0f;
  float HeadWeight = 0.0f;
  float BodyWeight = 0.0f;
  float Acceleration = 0.0f;

  static constexpr std::size_t FieldCount = 11;
  /// The field names, in field order.
  static constexpr std::array<std::string_view, FieldCount> FieldNames{
      "MotorSpeed", "MaxMotorTorque", "SuspensionHeight", "DampingRatio",    "Frequency",   "CarWeight",
      "FrontWheelWeight", "BackWheelWeight", "HeadWeight", "BodyWeight", "Acceleration"};

  /// The value of field `index` (0 .. FieldCount − 1).
  float& Field(std::size_t index) {
    float* fields[FieldCount] = {&MotorSpeed, &MaxMotorTorque,   &SuspensionHeight, &DampingRatio,
                                 &Frequency,  &CarWeight,        &FrontWheelWeight, &BackWheelWeight,
                                 &HeadWeight, &BodyWeight,       &Acceleration};
    return *fields[index];
  }
  float Field(std::size_t index) const { return const_cast<VehicleTestData*>(this)->Field(index); }
};

}  // namespace Velmora
