#pragma once
// The data table service: holds one table per (row type, name) and reads tables from assets
// through the resource loader. A read completes on a later frame and fires LoadDataTableSuccess
// or LoadDataTableFailure (with the caller's user data); a failed read leaves the table as it
// was and logs one error naming the asset and the row and column at fault.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/framework/FrameworkComponent.h"
#include "engine/framework/datatable/DataTable.h"

namespace vengine {

class DataTableComponent : public FrameworkComponent {
 public:
  template <typename T>
  DataTable<T>* CreateDataTable(std::string name = {}) {
    auto table = std::make_unique<DataTable<T>>(name);
    auto* raw = table.get();
    if (!AddDataTable(std::move(table))) return GetDataTable<T>(name);
    return raw;
  }
  /// Adds a table made elsewhere (the row class chosen at run time) and returns it, or null
  /// when a table of that row class and name already exists.
  DataTableBase* AddDataTable(std::unique_ptr<DataTableBase> table);

  template <typename T>
  DataTable<T>* GetDataTable(std::string_view name = {}) const {
    return static_cast<DataTable<T>*>(GetDataTableBase(T::RowTypeName(), name));
  }
  /// By row class name ("DRMapConfig") and table name.
  DataTableBase* GetDataTableBase(std::string_view rowTypeName, std::string_view name = {}) const;
  template <typename T>
  bool HasDataTable(std::string_view name = {}) const {
    return GetDataTable<T>(name) != nullptr;
  }
  bool DestroyDataTable(std::string_view rowTypeName, std::string_view name = {});
  int Count() const { return static_cast<int>(_tables.size()); }

  /// Reads `table` from `assetName` (binary when it ends in ".bytes").
  void ReadData(DataTableBase* table, std::string assetName, int priority, std::any userData = {});

 private:
  using Key = std::pair<std::string, std::string>;
  std::map<Key, std::unique_ptr<DataTableBase>> _tables;
};

}  // namespace vengine
