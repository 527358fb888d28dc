#pragma once

#include <span>

namespace Velmora {

struct ArrayUtil {
  /// Index of the first element greater than every element before it and greater than 0;
  /// 0 when no element is greater than 0.
  static int IndexOfMaxValue(std::span<const float> values) {
    int index = 0;
    float max = 0.0f;
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
      if (values[static_cast<std::size_t>(i)] > max) {
        max = values[static_cast<std::size_t>(i)];
        index = i;
      }
    }
    return index;
  }
};

}  // namespace Velmora
