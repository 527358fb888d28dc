#include "game/data/DRGlobalConfig.h"

namespace Velmora {

const velmora::DataRowSchema<DRGlobalConfig>& DRGlobalConfig::Schema() {
  using velmora::DataColumn;
  static const velmora::DataRowSchema<DRGlobalConfig> schema{
      DataColumn("Id", &DRGlobalConfig::_id),
      velmora::NestedColumn("Sp", &DRGlobalConfig::_sp, &DRGlobalConfig::_spText),
      DataColumn("InitedCurrency", &DRGlobalConfig::_initedCurrency),
      DataColumn("WinStreakTime", &DRGlobalConfig::_winStreakTime),
  };
  return schema;
}

}  // namespace Velmora
