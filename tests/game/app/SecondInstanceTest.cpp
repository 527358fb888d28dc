// Two copies of the game on one data folder: the second one says so and exits with status 4
// before touching anything, while the first plays every run and keeps all of it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/framework/settings/SecureKeyValueStore.h"
#include "engine/framework/settings/SettingsTestSupport.h"

namespace {

namespace fs = std::filesystem;

pid_t Launch(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
  pid_t child = ::fork();
  if (child != 0) return child;
  std::freopen(out.c_str(), "w", stdout);
  std::freopen(err.c_str(), "w", stderr);
  std::vector<char*> argv{const_cast<char*>(VELMORA_BINARY)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(VELMORA_BINARY, argv.data());
  _exit(127);
}

int Wait(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every file of the folder with its size and modification time.
std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> Snapshot(const fs::path& dir) {
  std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    struct stat info {};
    ::stat(entry.path().c_str(), &info);
    files[entry.path().lexically_relative(dir).string()] = {info.st_size,
                                                            info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
  }
  return files;
}

TEST(SecondInstanceTest, IsRefusedWithStatus4WhileTheFirstKeepsEveryRun) {
  vengine::testing::ScratchDirectory scratch;
  const fs::path data = scratch.Path() / "data";
  // Runs long enough to be still playing when it is paused below: the autopilot plays a
  // 20 s run in a few hundredths of a second. On a loaded machine the first copy may still be
  // done before this thread wakes to pause it; then it is played again on a fresh folder.
  pid_t first = -1;
  for (int attempt = 0; attempt < 5 && first < 0; ++attempt) {
    fs::remove_all(data);
    const pid_t copy = Launch({"--headless", "--autopilot", "--runs", "2", "--max-run-seconds", "120", "--summary",
                               "--data-dir", data.string()},
                              scratch.Path() / "first.out", scratch.Path() / "first.err");
    // Wait for the first copy to hold the folder: its settings exist once the store is open.
    for (int i = 0; i < 400 && !fs::exists(data / "device.key"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(data / "device.key")) << Read(scratch.Path() / "first.err");
    ::kill(copy, SIGSTOP);
    // Until it has really stopped (or ended): the signal lands a moment after it is sent.
    int status = 0;
    if (::waitpid(copy, &status, WUNTRACED) == copy && WIFSTOPPED(status)) first = copy;  // paused while it plays
  }
  ASSERT_GT(first, 0) << "the first copy ended before it could be paused, five times";

  // The first copy writes all the time; the second must not add to that, so its folder is
  // compared with a copy taken while the first is paused.
  const auto before = Snapshot(data);
  // Bounded, so that a copy that is not refused still ends.
  const pid_t second = Launch({"--headless", "--autopilot", "--runs", "1", "--frames", "600", "--data-dir", data.string()},
                              scratch.Path() / "second.out", scratch.Path() / "second.err");
  const int secondStatus = Wait(second);
  const auto after = Snapshot(data);
  ::kill(first, SIGCONT);

  EXPECT_EQ(secondStatus, 4);
  EXPECT_NE(Read(scratch.Path() / "second.err").find("already running on the folder " + data.string()), std::string::npos)
      << Read(scratch.Path() / "second.err");
  EXPECT_EQ(before, after) << "the second copy touched the folder";

  ASSERT_EQ(Wait(first), 0) << Read(scratch.Path() / "first.err");
  // Both runs of the first copy are counted and its best distance is the one stored.
  std::string out = Read(scratch.Path() / "first.out");
  int runs = 0;
  double best = 0;
  for (std::size_t at = 0, next; (next = out.find('\n', at)) != std::string::npos; at = next + 1) {
    auto line = nlohmann::json::parse(out.substr(at, next - at), nullptr, false);
    if (!line.is_object() || !line.contains("distance")) continue;
    ++runs;
    best = std::max(best, line["distance"].get<double>());
  }
  EXPECT_EQ(runs, 2);
  vengine::SecureKeyValueStore store(data);
  EXPECT_EQ(store.GetInt("user_play_count"), 2);
  EXPECT_NEAR(store.GetFloat("map_max_distance_1").value_or(0), best, 0.1) << "the summary gives metres to a tenth";
}

}  // namespace
