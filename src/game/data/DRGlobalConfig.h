#pragma once
// Row of the "GlobalConfig" table. Global values; only row 1 is read.
// Columns, in file order, are declared once in Schema().

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/framework/datatable/DataRowSchema.h"

namespace Velmora {

class DRGlobalConfig : public vengine::SchemaDataRow<DRGlobalConfig> {
 public:
  static std::string_view RowTypeName() { return "DRGlobalConfig"; }
  static const vengine::DataRowSchema<DRGlobalConfig>& Schema();

  const vengine::NestedList& Sp() const { return _sp; }
  const std::vector<std::int32_t>& InitedCurrency() const { return _initedCurrency; }
  const std::string& WinStreakTime() const { return _winStreakTime; }
  /// The Sp cell as written.
  const std::string& SpText() const { return _spText; }

  bool operator==(const DRGlobalConfig&) const = default;

 private:
  std::int32_t _id = 0;
  vengine::NestedList _sp;
  std::vector<std::int32_t> _initedCurrency;
  std::string _winStreakTime;
  std::string _spText;
};

}  // namespace Velmora
