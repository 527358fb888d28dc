// A child process writes settings in a burst and reports each write that returned through a
// pipe; it is killed with SIGKILL in the middle. Every reported write must be there afterwards.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "engine/framework/settings/SecureKeyValueStore.h"

namespace vengine {
namespace {

std::int32_t ValueFor(std::int32_t i) { return i * 7 + 1; }

[[noreturn]] void RunBurst(const std::filesystem::path& dir, int ackFd) {
  SecureKeyValueStore store(dir);
  for (std::int32_t i = 0;; ++i) {
    if (!store.SetInt("burst_" + std::to_string(i), ValueFor(i)) || !store.SetInt("counter", i) ||
        !store.SetString("stamp_" + std::to_string(i % 50), std::to_string(i))) {
      _exit(2);
    }
    const char* bytes = reinterpret_cast<const char*>(&i);
    size_t done = 0;
    while (done < sizeof i) {
      ssize_t n = ::write(ackFd, bytes + done, sizeof i - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) _exit(3);
      done += static_cast<size_t>(n);
    }
  }
}

TEST(SettingsCrashTest, EveryWriteThatReturnedSurvivesSigkill) {
  testing::ScratchDirectory dir;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    RunBurst(dir.Path(), fds[1]);
  }
  ::close(fds[1]);

  std::vector<std::int32_t> acknowledged;
  bool killed = false;
  std::int32_t ack = 0;
  size_t have = 0;
  for (;;) {
    ssize_t n = ::read(fds[0], reinterpret_cast<char*>(&ack) + have, sizeof ack - have);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the child is gone and the pipe is drained
    have += static_cast<size_t>(n);
    if (have < sizeof ack) continue;
    have = 0;
    acknowledged.push_back(ack);
    if (!killed && acknowledged.size() == 1500) {
      ASSERT_EQ(::kill(child, SIGKILL), 0);
      killed = true;
    }
  }
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  ASSERT_GE(acknowledged.size(), 1500u);

  SecureKeyValueStore store(dir.Path());
  EXPECT_FALSE(store.WasReset());
  size_t missing = 0;
  for (std::int32_t i : acknowledged) {
    if (store.GetInt("burst_" + std::to_string(i)) != ValueFor(i)) ++missing;
  }
  EXPECT_EQ(missing, 0u) << "of " << acknowledged.size() << " acknowledged writes";
  const std::int32_t last = acknowledged.back();
  auto counter = store.GetInt("counter");
  ASSERT_TRUE(counter);
  // The child may have committed one more write it did not live to report.
  EXPECT_GE(*counter, last);
  EXPECT_LE(*counter, last + 1);
  EXPECT_TRUE(store.SetInt("after_crash", 1));
}

}  // namespace
}  // namespace vengine
