#pragma once
// The real program in this process, headless, as `velmora --summary` runs it: plays what the
// options ask and returns the JSON run lines it printed, and its exit status.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "game/app/GameApp.h"
#include "game/app/LaunchOptions.h"

namespace vengine::test {

struct HeadlessRun {
  int status = -1;
  std::string out;                  // everything written on stdout
  std::vector<nlohmann::json> lines;  // the run lines, in order
};

inline HeadlessRun PlayHeadless(const Velmora::LaunchOptions& options) {
  HeadlessRun run;
  ::testing::internal::CaptureStdout();
  {
    Velmora::GameApp app(options);
    if (app.Init()) run.status = app.Run();
  }
  run.out = ::testing::internal::GetCapturedStdout();
  vengine::Time::SetTimeScale(1.0f);
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.front() == '{') run.lines.push_back(nlohmann::json::parse(line));
  }
  return run;
}

}  // namespace vengine::test
