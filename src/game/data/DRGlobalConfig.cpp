/*
 * Ties the columns of a global settings row to its members through one shared schema.
 */
#include "game/data/DRGlobalConfig.h"

namespace Velmora {

const vengine::DataRowSchema<DRGlobalConfig>& DRGlobalConfig::Schema() {
  using vengine::DataColumn;
  // Sp fills two members: the nested list and the text of the cell.
  static const vengine::DataRowSchema<DRGlobalConfig> schema{
      DataColumn("Id", &DRGlobalConfig::_id),
      vengine::NestedColumn("Sp", &DRGlobalConfig::_sp, &DRGlobalConfig::_spText),
      DataColumn("InitedCurrency", &DRGlobalConfig::_initedCurrency),
      DataColumn("WinStreakTime", &DRGlobalConfig::_winStreakTime),
  };
  return schema;
}

}  // namespace Velmora
