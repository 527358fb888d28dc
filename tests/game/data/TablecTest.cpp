/*
 * Runs the tablec program through a shell and judges it by its exit code, its printed messages and
 * the file it writes. Each test puts its own input table into a temporary folder named after the
 * process id, passes the quoted paths to the program and reads both output streams as one string.
 * A good table must compile to the same bytes that DataTable produces in this process from the
 * same text.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/framework/datatable/DataTable.h"
#include "game/data/DRVehicleBreakPartConfig.h"

namespace Velmora {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs tablec (built next to the game binary) on paths this test creates itself.
RunResult RunTablec(const std::string& args) {
  const fs::path tablec = fs::path(VELMORA_BINARY).parent_path() / "tablec";
  const std::string command = "'" + tablec.string() + "' " + args + " 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) result.output += buffer.data();
  // pclose waits for the program and returns a wait status, from which the exit code must be
  // unpacked. A run ended by a signal reports -1.
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class TablecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = fs::temp_directory_path() / ("tablec_test_" + std::to_string(::getpid()));
    fs::create_directories(_dir);
  }
  void TearDown() override { fs::remove_all(_dir); }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path p = _dir / name;
    // The temporary stream closes at the end of the statement, so the text is written out before
    // tablec starts.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  static std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

  fs::path _dir;
};

TEST_F(TablecTest, CompilesTextToTheBinaryForm) {
  const std::string text = "# Id\tPartId\tVehicleId\tBreakForce\tBreakCount\n3\t7\t2\t1.5\t4\n4\t1\t1\t250\t1\n";
  const fs::path in = Write("VehicleBreakPartConfig.txt", text);
  const fs::path out = _dir / "out" / "VehicleBreakPartConfig.bytes";
  const auto run = RunTablec(Quote(in) + " " + Quote(out));
  ASSERT_EQ(run.exitCode, 0) << run.output;

  std::ifstream f(out, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  vengine::DataTable<DRVehicleBreakPartConfig> expected;
  ASSERT_TRUE(expected.ParseText(text));
  EXPECT_EQ(bytes, expected.ToBytes());
}

TEST_F(TablecTest, MalformedTableFailsNamingFileRowAndColumn) {
  const fs::path in = Write("broken.txt", "# header\n3\t7\t2\t1.5\t4\n4\t1\t1\t2,5\t1\n");
  const fs::path out = _dir / "broken.bytes";
  const auto run = RunTablec(Quote(in) + " " + Quote(out) + " --row VehicleBreakPartConfig");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find(in.string()), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("line 3"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("column 3 'BreakForce'"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(out));

  const auto unknown = RunTablec(Quote(in) + " " + Quote(out));  // row class from the name: DRbroken
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.output.find("Velmora.DRbroken"), std::string::npos) << unknown.output;

  // Without an output path the exit code is 2, which keeps wrong usage apart from a bad table.
  EXPECT_EQ(RunTablec(Quote(in)).exitCode, 2);
}

}  // namespace
}  // namespace Velmora
