#pragma once
// The fixed sorting layers of world drawing, back to front. Within a layer, a render
// component's order in layer decides, then its creation order.

#include <array>
#include <string_view>

namespace vengine {

enum class SortingLayer {
  Background = 0,
  Parallax = 1,
  Default = 2,
  Ground = 3,
  Vehicle = 4,
  Effects = 5,
  Foreground = 6,
  UI = 7,
};

class SortingLayers {
 public:
  static constexpr std::array<std::string_view, 8> kNames = {"Background", "Parallax", "Default",    "Ground",
                                                             "Vehicle",    "Effects",  "Foreground", "UI"};
  /// The layer's index in draw order, or -1 for an unknown name.
  static int IndexOf(std::string_view name);
  static std::string_view NameOf(int index);
};

}  // namespace vengine
