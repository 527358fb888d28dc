// Parsing the five shipped data tables from their compiled binary form, as start-up does.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/app/AssetUtil.h"
#include "game/data/DataTableExtension.h"

namespace {

// One table file held in memory as raw bytes; the text benchmark uses it for the authored form
// too.
struct CompiledTable {
  std::string Name;
  std::vector<std::uint8_t> Bytes;
};

// Reads the files on the first call and keeps them for the whole process, so disk access stays out
// of the timed loops. The order is that of GetDataTableNames, which the vehicle part benchmark
// relies on.
const std::vector<CompiledTable>& Tables() {
  static const std::vector<CompiledTable> tables = [] {
    std::vector<CompiledTable> result;
    for (std::string_view name : Velmora::AssetUtil::GetDataTableNames()) {
      const auto path = std::filesystem::path(VELMORA_GENERATED_ASSETS) / "DataTables" / (std::string(name) + ".bytes");
      std::ifstream in(path, std::ios::binary);
      // Throwing here leaves the static uninitialised, so a later call would try to read the files
      // again.
      if (!in) throw std::runtime_error("missing compiled table " + path.string());
      result.push_back({std::string(name), {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    return result;
  }();
  return tables;
}

void BM_ParseAllShippedTablesFromBytes(benchmark::State& state) {
  const auto& tables = Tables();
  std::size_t bytes = 0;
  for (const auto& t : tables) bytes += t.Bytes.size();
  for (auto _ : state) {
    for (const auto& t : tables) {
      // Resolving and creating happen inside the loop, so each pass fills a new table and includes
      // that cost.
      auto plan = Velmora::DataTableExtension::ResolveDataTable(t.Name);
      auto table = plan->Create();
      // The flag must match the form of the bytes: true for compiled, false for text.
      const auto result = table->ParseAsset(Velmora::AssetUtil::GetDataTableAsset(t.Name, true), t.Bytes);
      if (!result) state.SkipWithError(result.Message().c_str());
      benchmark::DoNotOptimize(table->Count());
    }
  }
  // Bytes of one pass times the passes: 1,000 bytes over 50 iterations count as 50,000.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ParseAllShippedTablesFromBytes);

void BM_ParseVehiclePartTableFromBytes(benchmark::State& state) {
  // Index 2 must stay the vehicle part table: the type below is named separately, so reordering
  // the names would hand it another table's bytes.
  const auto& t = Tables()[2];
  for (auto _ : state) {
    auto table = Velmora::DataTableExtension::CreateDataTable("Velmora.DRVehiclePartConfig");
    const auto result = table->ParseBytes(t.Bytes);
    if (!result) state.SkipWithError(result.Message().c_str());
    benchmark::DoNotOptimize(table->Count());
  }
}
BENCHMARK(BM_ParseVehiclePartTableFromBytes);

// The authored text form of the same tables, for comparison (the game never loads it).
void BM_ParseAllShippedTablesFromText(benchmark::State& state) {
  // Read again on each call of this function, but before the loop, so untimed.
  std::vector<CompiledTable> texts;
  for (std::string_view name : Velmora::AssetUtil::GetDataTableNames()) {
    const auto path = std::filesystem::path(VELMORA_SOURCE_ASSETS) / "DataTables" / (std::string(name) + ".txt");
    std::ifstream in(path, std::ios::binary);
    texts.push_back({std::string(name), {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
  }
  // No byte count is set here, so compare the two forms by time per pass, not throughput.
  for (auto _ : state) {
    for (const auto& t : texts) {
      auto table = Velmora::DataTableExtension::ResolveDataTable(t.Name)->Create();
      const auto result = table->ParseAsset(Velmora::AssetUtil::GetDataTableAsset(t.Name, false), t.Bytes);
      if (!result) state.SkipWithError(result.Message().c_str());
      benchmark::DoNotOptimize(table->Count());
    }
  }
}
BENCHMARK(BM_ParseAllShippedTablesFromText);

}  // namespace
