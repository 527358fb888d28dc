// soak: plays many autopilot runs headless on one data folder and checks that nothing builds up.
//
//   soak [--velmora PATH] [--runs N] [--max-run-seconds S] [--data-dir DIR] [--warmup N]
//        [--max-growth-mb MB] [--timeout-seconds S] [--keep FILE] [-- extra velmora options]
//       starts `velmora --headless --autopilot --runs N --max-run-seconds S --summary
//       --data-dir DIR`, reads its summary lines and prints the report
//   soak --lines FILE [--runs N] [--warmup N] [--max-growth-mb MB]
//       the same report over summary lines kept earlier
//
// The report: runs played, crashes and kills, resident memory after the warm-up (min, median,
// max, least-squares slope per run), the physics baselines and every run that differs from them.
// Lines of a sanitizer build also carry the live heap; growth is judged on it there, because such
// a build's resident size holds the sanitizer's own bookkeeping (quarantine, stack records).
// Exit status: 0 all well, 1 memory grows, counts deviate, runs are missing or the game crashed
// or was killed, 2 bad usage or the game could not be started.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "SoakReport.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fputs(
      "usage: soak [--velmora PATH] [--runs N] [--max-run-seconds S] [--data-dir DIR] [--warmup N]\n"
      "            [--max-growth-mb MB] [--timeout-seconds S] [--keep FILE] [-- velmora options]\n"
      "       soak --lines FILE [--runs N] [--warmup N] [--max-growth-mb MB]\n",
      stderr);
  return 2;
}

struct Options {
  fs::path velmora;
  int runs = 200;
  double maxRunSeconds = 60;
  fs::path dataDir;
  fs::path keep;
  fs::path lines;
  double timeoutSeconds = 0;  // 0: runs × 60 s of wall time
  soak::Limits limits;
  std::vector<std::string> extra;
};

bool ParseNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0';
}

/// What became of the game process.
struct Outcome {
  bool started = false;
  bool exited = false;
  int exitCode = 0;
  int signal = 0;
  bool timedOut = false;
};

/// Runs the game with its output on a pipe; every complete line goes to `onLine`.
template <typename OnLine>
Outcome RunGame(const Options& o, OnLine onLine) {
  Outcome out;
  std::vector<std::string> args = {o.velmora.string(), "--headless", "--autopilot", "--summary",
                                   "--runs", std::to_string(o.runs), "--max-run-seconds",
                                   fmt::format("{}", o.maxRunSeconds), "--data-dir", o.dataDir.string()};
  args.insert(args.end(), o.extra.begin(), o.extra.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    std::perror("soak: pipe");
    return out;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (rc != 0) {
    std::fprintf(stderr, "soak: cannot start '%s': %s\n", argv[0], std::strerror(rc));
    close(pipeFds[0]);
    return out;
  }
  out.started = true;

  const double budget = o.timeoutSeconds > 0 ? o.timeoutSeconds : 60.0 * o.runs;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(budget);
  std::string pending;
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      out.timedOut = true;
      kill(pid, SIGKILL);  // only the game this tool started
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t at;
    while ((at = pending.find('\n')) != std::string::npos) {
      onLine(pending.substr(0, at));
      pending.erase(0, at + 1);
    }
  }
  if (!pending.empty()) onLine(pending);
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    out.exited = true;
    out.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    out.signal = WTERMSIG(status);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    double number = 0;
    if (a == "--") {
      for (++i; i < argc; ++i) o.extra.emplace_back(argv[i]);
    } else if (a == "--velmora" || a == "--data-dir" || a == "--keep" || a == "--lines") {
      const char* v = value();
      if (!v) return Usage();
      (a == "--velmora" ? o.velmora : a == "--data-dir" ? o.dataDir : a == "--keep" ? o.keep : o.lines) = v;
    } else if (a == "--runs" || a == "--warmup" || a == "--max-run-seconds" || a == "--max-growth-mb" ||
               a == "--timeout-seconds") {
      const char* v = value();
      if (!v || !ParseNumber(v, number) || number < 0) {
        std::fprintf(stderr, "soak: %s needs a number of 0 or more\n", a.c_str());
        return 2;
      }
      if (a == "--runs") o.runs = static_cast<int>(number);
      if (a == "--warmup") o.limits.warmupRuns = static_cast<int>(number);
      if (a == "--max-run-seconds") o.maxRunSeconds = number;
      if (a == "--max-growth-mb") o.limits.maxGrowthKb = number * 1024.0;
      if (a == "--timeout-seconds") o.timeoutSeconds = number;
    } else {
      std::fprintf(stderr, "soak: unknown option '%s'\n", a.c_str());
      return Usage();
    }
  }

  std::vector<soak::RunLine> runs;
  int badLines = 0;
  auto take = [&](const std::string& line) {
    if (line.empty() || line.front() != '{') return;  // not a summary line
    std::string error;
    if (auto r = soak::ParseRunLine(line, error)) {
      runs.push_back(std::move(*r));
    } else {
      ++badLines;
      std::fprintf(stderr, "soak: unreadable summary line: %s\n", error.c_str());
    }
  };

  Outcome outcome;
  if (!o.lines.empty()) {
    std::ifstream in(o.lines);
    if (!in) {
      std::fprintf(stderr, "soak: cannot read '%s'\n", o.lines.c_str());
      return 2;
    }
    for (std::string line; std::getline(in, line);) take(line);
    outcome.started = outcome.exited = true;
  } else {
    if (o.velmora.empty()) {
      std::error_code ec;
      const fs::path self = fs::read_symlink("/proc/self/exe", ec);
      o.velmora = ec ? fs::path("velmora") : self.parent_path() / "velmora";
    }
    if (o.dataDir.empty()) {
      std::fputs("soak: --data-dir is needed (the progress of every run lives there)\n", stderr);
      return 2;
    }
    std::error_code ec;
    fs::create_directories(o.dataDir, ec);
    std::ofstream keep;
    if (!o.keep.empty()) {
      keep.open(o.keep, std::ios::trunc);
      if (!keep) {
        std::fprintf(stderr, "soak: cannot write '%s'\n", o.keep.c_str());
        return 2;
      }
    }
    std::fprintf(stderr, "soak: %s, %d runs of at most %g s, data in %s\n", o.velmora.c_str(), o.runs, o.maxRunSeconds,
                 o.dataDir.c_str());
    outcome = RunGame(o, [&](const std::string& line) {
      if (keep.is_open()) keep << line << '\n' << std::flush;
      take(line);
    });
    if (!outcome.started) return 2;
  }

  const soak::Report report = soak::Analyse(runs, o.runs, badLines, o.limits);
  std::string crash = "none";
  int crashes = 0;
  if (outcome.timedOut) {
    crash = "killed: over the time budget";
    crashes = 1;
  } else if (!outcome.exited) {
    crash = fmt::format("the game died of signal {} ({})", outcome.signal, strsignal(outcome.signal));
    crashes = 1;
  } else if (outcome.exitCode != 0) {
    crash = fmt::format("the game exited with status {}", outcome.exitCode);
    crashes = 1;
  }
  std::fputs(soak::Format(report, o.limits).c_str(), stdout);
  std::printf("kills/crashes: %d (%s)\n", crashes, crash.c_str());
  const bool complete = report.runsSeen == o.runs && report.badLines == 0;
  const bool ok = complete && crashes == 0 && report.memoryOk && report.countsOk;
  std::printf("result: %s\n", ok ? "PASS" : "FAIL");
  return ok ? 0 : 1;
}
