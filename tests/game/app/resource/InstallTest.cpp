// `cmake --install` into a scratch prefix, then the installed game plays one autopilot run with
// the source and build trees out of its reach: in a private mount namespace both are covered by
// empty folders, so anything the game still read from them would be missing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>


namespace fs = std::filesystem;

namespace {

// Runs shell commands and collects their output, first to install the built game into a scratch
// prefix and then to play one run from there. The game starts in a single shell script that covers
// both trees, proves that they are hidden and only then becomes the game. The test skips where the
// machine can't do this, and afterwards judges the run by its exit status and printed lines.
std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    // Callers compare with 0, so a pipe that can't be opened counts as a failed command.
    status = -1;
    return out;
  }
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  // This is a wait status, not an exit code (exit code 1 reads as 256 on Linux), so only the
  // comparison with 0 is meaningful.
  status = pclose(pipe);
  return out;
}

// Single quotes keep their effect inside the double-quoted script of sh -c. The path itself must
// not contain one.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Compares the paths as text, without resolving links: /src/build in /src gives "build" and counts
// as within, /tmp/x gives "../tmp/x" and doesn't. A path is within itself.
bool Within(const fs::path& inner, const fs::path& outer) {
  const auto rel = inner.lexically_normal().lexically_relative(outer.lexically_normal());
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

TEST(InstallTest, InstalledGamePlaysARunWithTheSourceAndBuildTreesHidden) {
  const fs::path buildDir = fs::path(VELMORA_BINARY).parent_path();
  const fs::path sourceDir = fs::path(VELMORA_SOURCE_ASSETS).parent_path();
  if (!fs::exists(buildDir / "icons" / "256x256" / "apps" / "velmora.png")) GTEST_SKIP() << "icons not built yet";
  if (geteuid() != 0) GTEST_SKIP() << "hiding the build tree needs a private mount namespace, which needs root";
  int status = 0;
  // Tried with a harmless command, because even root may be denied a new namespace, as in many
  // containers.
  RunCommand("unshare -m true 2>&1", status);
  if (status != 0) GTEST_SKIP() << "unshare -m is not allowed here, so the build tree cannot be hidden";

  const fs::path prefix = fs::temp_directory_path() / ("velmora-install-test-" + std::to_string(getpid()));
  // Inside either tree, the installed game would vanish under the empty folder too.
  ASSERT_FALSE(Within(prefix, sourceDir) || Within(prefix, buildDir)) << "the prefix must lie outside both trees";
  fs::remove_all(prefix);
  const std::string log = RunCommand("cmake --install " + Quote(buildDir) + " --prefix " + Quote(prefix / "usr") + " 2>&1", status);
  ASSERT_EQ(status, 0) << log;
  for (const char* file : {"usr/bin/velmora", "usr/share/velmora/Velmora.pak", "usr/share/applications/velmora.desktop",
                           "usr/share/icons/hicolor/16x16/apps/velmora.png", "usr/share/icons/hicolor/512x512/apps/velmora.png"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }

  // Empty folders over both trees, for the child only; a check inside proves they are hidden.
  std::string hide = "mount -t tmpfs none " + Quote(sourceDir);
  // A build folder inside the source tree is already covered by the first mount, and its mount
  // point is gone by then, so a second mount would fail.
  if (!Within(buildDir, sourceDir)) hide += " && mount -t tmpfs none " + Quote(buildDir);
  const std::string game = Quote(prefix / "usr/bin/velmora") +
                           " --headless --autopilot --runs 1 --summary --trace --max-run-seconds 20 --frames 20000"
                           " --data-dir " + Quote(prefix / "data");
  // The && chain stops at a failed mount or a tree that is still visible, so the game never starts
  // in that case; exec makes the game's status that of the script.
  const std::string script = hide + " && test ! -e " + Quote(sourceDir / "assets") + " && test ! -e " +
                             Quote(buildDir / "Velmora.pak") + " && exec " + game;
  const std::string out = RunCommand("unshare -m --propagation private sh -c \"" + script + "\" 2>&1", status);
  EXPECT_EQ(status, 0) << out;
  // The first text requires three procedures directly after one another; the other two may appear
  // anywhere in the output.
  for (const char* step : {"procedure ProcedureSplash\nprocedure ProcedureInitResources\nprocedure ProcedurePreload\n",
                           "procedure ProcedureGame\n", "procedure ProcedureSettle\n"}) {
    EXPECT_NE(out.find(step), std::string::npos) << "missing: " << step << "\n" << out;
  }
  EXPECT_NE(out.find("\"run\":1"), std::string::npos) << "no summary line\n" << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  fs::remove_all(prefix);
}
