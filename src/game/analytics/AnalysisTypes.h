#pragma once
// The records analytics passes around: event parameters (text to text) and ad-revenue records
// (text to text or number), both poolable dictionaries.

#include <map>
#include <string>
#include <variant>

#include "engine/framework/ReferencableDictionary.h"

namespace Velmora {

/// Parameters of one event as the backends receive them.
using EventParams = std::map<std::string, std::string>;
/// Event parameters taken from the reference pool.
using AnalysisParams = vengine::ReferencableDictionary<std::string, std::string>;

using AdRevenueValue = std::variant<std::string, double>;
/// One ad-revenue record, taken from the reference pool.
using AdRevenueRecord = vengine::ReferencableDictionary<std::string, AdRevenueValue>;

enum class ResourceFlowType { Add = 0, Sub = 1 };

}  // namespace Velmora
