#pragma once
// Loading a data table by name: the name picks the row class ("MapConfig" -> DRMapConfig,
// "Name_Second" names the table "Second"); a malformed name or unknown class does nothing.

#include <any>
#include <string_view>

namespace velmora {
class DataTableComponent;
}

namespace Velmora {

/// Returns false (and does nothing) when the name does not resolve to a row class.
bool LoadDataTable(velmora::DataTableComponent& dataTable, std::string_view dataTableName,
                   std::string_view dataTableAssetName, std::any userData);

}  // namespace Velmora
