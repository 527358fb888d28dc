// Resource loader costs: hashing, reading a data table from the package (hash check included)
// against reading it from the asset folder, and checking a whole version list against the disk.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/framework/ResourceComponent.h"
#include "engine/framework/resource/PackageArchive.h"
#include "engine/framework/resource/Sha256.h"

namespace {

// Hashing is timed on in-memory buffers, so no disk access enters that figure. The two table
// benchmarks share ReadTable and differ only in the resource mode, which makes their times
// directly comparable. Opening the package is timed apart from reading out of it.
void BM_Sha256(benchmark::State& state) {
  const std::string data(static_cast<std::size_t>(state.range(0)), 'x');
  for (auto _ : state) benchmark::DoNotOptimize(vengine::Sha256::Of(data));
  // The count is widened to 64 bits before multiplying: 1000 iterations of 4096 bytes report
  // 4,096,000 bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Sha256)->Arg(4 << 10)->Arg(1 << 20);

void ReadTable(benchmark::State& state, vengine::ResourceMode mode) {
  vengine::ResourceComponent resources;
  resources.SetResourceMode(mode);
  resources.SetPackagePath(VELMORA_PACKAGE_FILE);
  // Declared outside the loop, so the same vector is handed to every read and its last size can be
  // reported afterwards.
  std::vector<std::uint8_t> bytes;
  std::string error;
  for (auto _ : state) {
    if (!resources.ReadAllBytes("Assets/Project/DataTables/VehiclePartConfig.bytes", bytes, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
void BM_ReadTableFromPackage(benchmark::State& state) { ReadTable(state, vengine::ResourceMode::Package); }
void BM_ReadTableFromAssetFolder(benchmark::State& state) { ReadTable(state, vengine::ResourceMode::Unspecified); }
BENCHMARK(BM_ReadTableFromPackage);
BENCHMARK(BM_ReadTableFromAssetFolder);

void BM_OpenPackage(benchmark::State& state) {
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(vengine::PackageArchive::Open(VELMORA_PACKAGE_FILE, error));
  std::error_code ec;
  // With the error_code overload a missing file does not throw here.
  state.counters["package_bytes"] = static_cast<double>(std::filesystem::file_size(VELMORA_PACKAGE_FILE, ec));
}
BENCHMARK(BM_OpenPackage);

}  // namespace
