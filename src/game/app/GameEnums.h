/*
 * Gives the game its shared enumerations and, for each one, a compile-time ToString overload that
 * turns a value into its enumerator's name. The overloads are chosen by argument type and return
 * views of string literals, so the text stays valid for the whole run. A number cast to an enum
 * without a matching enumerator gives an empty view.
 */
#pragma once
// Enumerations shared across the game, with the names settings keys are formed from
// ("guide_{0}" with GuidePart::GasGuide is "guide_GasGuide").

#include <string_view>

namespace Velmora {

// Starts at 1, so a zero-initialised value is neither currency and its name is empty.
enum class CurrencyType { Gold = 1, Gem = 2 };
enum class VehiclePartType {
  Engine = 1,
  Suspension = 2,
  Tires = 3,
  FourWD = 4,
  DownForce = 5,
  Fuel = 6,
  Speed = 7,
  Stable = 8,
  Climb = 9,
  AirSpin = 10,
};
// Unlike the currency and part types, zero is a real value here and has the name "None".
enum class GuidePart { None = 0, GasGuide = 1, UpgradeGuide = 2 };
enum class AdTimeScene { FreeUpgrade = 1, SettleBonus = 2 };
// Numbered independently of CurrencyType: Gold is 2 here but 1 there, so convert by name; a cast
// of CurrencyType::Gold would give Fuel.
enum class CollectableItemType { Fuel = 1, Gold = 2, Gem = 3 };
enum class GameState { None = 0, Initialized = 1, Started = 2, Paused = 3, Restarted = 4, Interrupted = 5, GameOver = 6 };

constexpr std::string_view ToString(CurrencyType v) {
  switch (v) {
    case CurrencyType::Gold: return "Gold";
    case CurrencyType::Gem: return "Gem";
  }
  return "";
}

// These names end up in text keys, so renaming a returned string changes the key formed from it.
constexpr std::string_view ToString(VehiclePartType v) {
  switch (v) {
    case VehiclePartType::Engine: return "Engine";
    case VehiclePartType::Suspension: return "Suspension";
    case VehiclePartType::Tires: return "Tires";
    case VehiclePartType::FourWD: return "FourWD";
    case VehiclePartType::DownForce: return "DownForce";
    case VehiclePartType::Fuel: return "Fuel";
    case VehiclePartType::Speed: return "Speed";
    case VehiclePartType::Stable: return "Stable";
    case VehiclePartType::Climb: return "Climb";
    case VehiclePartType::AirSpin: return "AirSpin";
  }
  // Reached only by a value outside the enumerators. With no default case, compilers can warn when
  // a new part lacks its name.
  return "";
}

constexpr std::string_view ToString(GuidePart v) {
  switch (v) {
    case GuidePart::None: return "None";
    case GuidePart::GasGuide: return "GasGuide";
    case GuidePart::UpgradeGuide: return "UpgradeGuide";
  }
  return "";
}

constexpr std::string_view ToString(AdTimeScene v) {
  switch (v) {
    case AdTimeScene::FreeUpgrade: return "FreeUpgrade";
    case AdTimeScene::SettleBonus: return "SettleBonus";
  }
  return "";
}

constexpr std::string_view ToString(CollectableItemType v) {
  switch (v) {
    case CollectableItemType::Fuel: return "Fuel";
    case CollectableItemType::Gold: return "Gold";
    case CollectableItemType::Gem: return "Gem";
  }
  return "";
}

constexpr std::string_view ToString(GameState v) {
  switch (v) {
    case GameState::None: return "None";
    case GameState::Initialized: return "Initialized";
    case GameState::Started: return "Started";
    case GameState::Paused: return "Paused";
    case GameState::Restarted: return "Restarted";
    case GameState::Interrupted: return "Interrupted";
    case GameState::GameOver: return "GameOver";
  }
  return "";
}

}  // namespace Velmora
