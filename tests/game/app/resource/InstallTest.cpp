// `cmake --install` into a scratch prefix, then the installed game is started headless: it must
// find its package beside the binary and go through the package procedures, never the build tree.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  status = pclose(pipe);
  return out;
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

}  // namespace

TEST(InstallTest, InstalledGameRunsFromItsPackageWithMenuEntryAndIcons) {
  const fs::path buildDir = fs::path(VELMORA_BINARY).parent_path();
  if (!fs::exists(buildDir / "icons" / "256x256" / "apps" / "velmora.png")) GTEST_SKIP() << "icons not built yet";
  const vengine::test::ScratchDir scratch("velmora-install-test");
  const fs::path prefix = scratch.Path();
  int status = 0;
  const std::string log = RunCommand("cmake --install " + Quote(buildDir) + " --prefix " + Quote(prefix / "usr") + " 2>&1", status);
  ASSERT_EQ(status, 0) << log;

  for (const char* file : {"usr/bin/velmora", "usr/share/velmora/Velmora.pak", "usr/share/applications/velmora.desktop",
                           "usr/share/icons/hicolor/16x16/apps/velmora.png", "usr/share/icons/hicolor/512x512/apps/velmora.png"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }

  const std::string trace = RunCommand(Quote(prefix / "usr/bin/velmora") + " --headless --trace --frames 300 --data-dir " +
                                    Quote(prefix / "data") + " 2>/dev/null",
                                status);
  EXPECT_EQ(status, 0) << trace;
  EXPECT_NE(trace.find("procedure ProcedureSplash\nprocedure ProcedureInitResources\nprocedure ProcedurePreload\n"),
            std::string::npos)
      << trace;
  fs::remove_all(prefix);
}
