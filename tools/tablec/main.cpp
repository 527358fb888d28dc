// tablec: compiles a tab-separated data table to the binary form the game loads.
//
//   tablec <in.txt> <out.bytes> [--row <TableName>]
//
// The row class is "Velmora.DR" + TableName; without --row, TableName is the input file's
// name without its extension ("MapConfig.txt" -> DRMapConfig). The output is written to a
// temporary file and renamed into place, so a failed run never leaves a half-written table.
// Exit codes: 0 success, 1 malformed table or I/O failure, 2 bad usage.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "game/data/DataTableExtension.h"

namespace {

int Usage() {
  std::cerr << "usage: tablec <in.txt> <out.bytes> [--row <TableName>]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<std::string> positional;
  std::string tableName;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--row") {
      if (i + 1 >= argc) return Usage();
      tableName = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return Usage();
  const fs::path input = positional[0];
  const fs::path output = positional[1];
  if (tableName.empty()) tableName = input.stem().string();

  const std::string rowClass = std::string(Velmora::DataTableExtension::RowClassPrefix) + tableName;
  auto table = Velmora::DataTableExtension::CreateDataTable(rowClass);
  if (!table) {
    std::cerr << "tablec: " << input.string() << ": no row class '" << rowClass << "' for table '" << tableName
              << "'\n";
    return 1;
  }

  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << "tablec: " << input.string() << ": cannot open for reading\n";
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    std::cerr << "tablec: " << input.string() << ": read error\n";
    return 1;
  }

  const auto result = table->ParseText(text);
  if (!result) {
    std::cerr << "tablec: " << input.string() << ": " << result.Message() << "\n";
    return 1;
  }

  const auto bytes = table->ToBytes();
  std::error_code ec;
  if (output.has_parent_path()) fs::create_directories(output.parent_path(), ec);
  fs::path temp = output;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      std::cerr << "tablec: " << output.string() << ": cannot write\n";
      return 1;
    }
  }
  fs::rename(temp, output, ec);
  if (ec) {
    fs::remove(temp, ec);
    std::cerr << "tablec: " << output.string() << ": cannot replace: " << ec.message() << "\n";
    return 1;
  }
  return 0;
}
