// The game's command line as a player types it: bad values are refused with status 2 and a
// message naming the option, before anything starts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Runs the real game binary through the shell and returns its exit status, with stdout and stderr
// joined in one text. The test uses it to check that bad options end with status 2 and a message
// naming the option, and that a usable screenshot folder is created.
int RunGame(const std::string& args, std::string& output) {
  output.clear();
  std::FILE* pipe = popen((std::string("'") + VELMORA_BINARY + "' " + args + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  const int status = pclose(pipe);
  // A process ended by a signal gives -1, so a crash cannot pass for a refusal with status 2.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(CommandLineTest, NonFiniteRunLimitsAndUnwritableScreenshotFoldersAreRefused) {
  const fs::path dir = fs::temp_directory_path() / ("velmora-cli-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A path below a regular file can never become a directory, whatever the user's permissions,
  // which makes the screenshot case fail reliably.
  std::ofstream(dir / "a-file") << "x";
  struct Case {
    std::string args;
    const char* names;
  } cases[] = {
      {"--max-run-seconds nan", "--max-run-seconds"},
      {"--max-run-seconds inf", "--max-run-seconds"},
      {"--max-run-seconds -3", "--max-run-seconds"},
      {"--screenshot-dir '" + (dir / "a-file" / "shots").string() + "'", "--screenshot-dir"},
  };
  for (const Case& c : cases) {
    std::string out;
    // The frame limit keeps the run short even if a bad value were accepted.
    EXPECT_EQ(RunGame("--headless --frames 1 --data-dir '" + (dir / "data").string() + "' " + c.args, out), 2) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.names), std::string::npos) << out;
  }
  std::string out;
  EXPECT_EQ(RunGame("--headless --frames 1 --data-dir '" + (dir / "data").string() + "' --screenshot-dir '" +
                    (dir / "new" / "shots").string() + "'",
                out),
            0)
      << out;
  EXPECT_TRUE(fs::is_directory(dir / "new" / "shots")) << "a folder that can be made is made at start";
  fs::remove_all(dir);
}
