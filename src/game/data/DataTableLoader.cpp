/*
 * Resolves a table name, reuses or adds the matching table, and requests its read, telling the
 * caller whether the request was made.
 */
#include "game/data/DataTableLoader.h"

#include <string>

#include "engine/framework/DataTableComponent.h"
#include "game/data/DataTableExtension.h"

namespace Velmora {

bool LoadDataTable(velmora::DataTableComponent& dataTable, std::string_view name, std::string_view assetName,
                   std::any userData) {
  const auto plan = DataTableExtension::ResolveDataTable(name);
  if (!plan) return false;
  // Looks up by the name after the dot: "Velmora.DRMapConfig" gives "DRMapConfig".
  velmora::DataTableBase* table = dataTable.GetDataTableBase(plan->RowClassName.substr(plan->RowClassName.find('.') + 1),
                                                             plan->TableName);
  if (!table) table = dataTable.AddDataTable(plan->Create());
  if (!table) return false;
  dataTable.ReadData(table, std::string(assetName), plan->Priority, std::move(userData));
  // True means the read was requested; it does not report the outcome of the read.
  return true;
}

}  // namespace Velmora
