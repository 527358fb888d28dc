/*
 * Owns data tables under a pair of row type name and table name, and fills them from assets
 * fetched by the resource component. A read goes from ReadData to the loader's callback, which has
 * the table parse the bytes and then fires a success event. Reported failures share one lambda, so
 * each of them gives both a log line and an event.
 */
#include "engine/framework/DataTableComponent.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/FrameworkEvents.h"
#include "engine/framework/ReferencePool.h"
#include "engine/framework/ResourceComponent.h"

namespace vengine {

DataTableBase* DataTableComponent::AddDataTable(std::unique_ptr<DataTableBase> table) {
  Key key{std::string(table->RowTypeName()), table->Name()};
  // Tested before anything is moved. On a duplicate the existing table stays, and the one passed
  // in is destroyed with the parameter.
  if (_tables.contains(key)) {
    Log::Warningf("Data table '{}' already exists", table->Label());
    return nullptr;
  }
  auto* raw = table.get();
  _tables.emplace(std::move(key), std::move(table));
  return raw;
}

DataTableBase* DataTableComponent::GetDataTableBase(std::string_view rowTypeName, std::string_view name) const {
  auto it = _tables.find(Key{std::string(rowTypeName), std::string(name)});
  return it == _tables.end() ? nullptr : it->second.get();
}

bool DataTableComponent::DestroyDataTable(std::string_view rowTypeName, std::string_view name) {
  return _tables.erase(Key{std::string(rowTypeName), std::string(name)}) > 0;
}

void DataTableComponent::ReadData(DataTableBase* table, std::string assetName, int priority, std::any userData) {
  auto* resource = FrameworkComponent::Get<ResourceComponent>();
  const float start = Time::unscaledTime();
  // Holds a plain this, so the load callback may call it only after self has shown that the
  // component still exists.
  auto fail = [this](const std::string& asset, const std::string& message, std::any data) {
    Log::Errorf("Load data table '{}' failed: {}", asset, message);
    if (auto* events = FrameworkComponent::Get<EventComponent>()) {
      auto* e = ReferencePool::Acquire<LoadDataTableFailureEventArgs>();
      e->DataTableAssetName = asset;
      e->ErrorMessage = message;
      e->UserData = std::move(data);
      events->Fire(this, e);
    }
  };
  // These two failures are reported during the call itself, without waiting for a load.
  if (!table || !resource) {
    fail(assetName, !table ? "no table to read into" : "no resource loader", std::move(userData));
    return;
  }
  Ref<DataTableComponent> self(this);
  resource->LoadAsset(std::move(assetName), priority, [self, table, start, fail](const AssetLoadResult& asset) {
    DataTableComponent* c = self.get();
    // With the component gone the result is dropped, with no log line and no event.
    if (!c) return;
    if (!asset.success) {
      fail(asset.assetName, asset.errorMessage, asset.userData);
      return;
    }
    ParseResult parsed = table->ParseAsset(asset.assetName, asset.bytes);
    if (!parsed) {
      fail(asset.assetName, parsed.Message(), asset.userData);
      return;
    }
    if (auto* events = FrameworkComponent::Get<EventComponent>()) {
      auto* e = ReferencePool::Acquire<LoadDataTableSuccessEventArgs>();
      e->DataTableAssetName = asset.assetName;
      // Counted from the ReadData call, so it covers both the wait for the asset and the parsing.
      e->Duration = Time::unscaledTime() - start;
      e->UserData = asset.userData;
      events->Fire(c, e);
    }
  }, std::move(userData));
}

}  // namespace vengine
