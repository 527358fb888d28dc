/*
 * Translates between sorting layer names and draw-order indices by searching kNames, whose
 * positions must stay in step with the SortingLayer values.
 */
#include "engine/render/SortingLayers.h"

namespace vengine {

int SortingLayers::IndexOf(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string_view SortingLayers::NameOf(int index) {
  if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
  return kNames[static_cast<std::size_t>(index)];
}

}  // namespace vengine
