#pragma once
// What a soak of many autopilot runs shows: the summary lines read back, the memory trend after
// the warm-up and the physics world's body and joint counts against their baselines.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace soak {

/// Bodies, joints, trigger-only bodies and solid bodies at one moment of a run (-1: not given).
struct Counts {
  int bodies = -1;
  int joints = -1;
  int sensors = -1;
  int solid = -1;
};

/// The figures of one summary line the soak looks at.
struct RunLine {
  int run = 0;
  int map = 0;
  int vehicle = 0;
  std::string reason;
  std::optional<std::int64_t> rssKb;
  std::optional<std::int64_t> peakRssKb;
  std::optional<std::int64_t> heapKb;  // live heap, given by sanitizer builds
  Counts start;
  Counts end;
  Counts menu;
  int swaps = 0;
  std::optional<Counts> swapMin;
  std::optional<Counts> swapMax;
  int staleSensors = 0;
};

/// Reads one summary line; nothing (with `error` saying why) when it is not one.
std::optional<RunLine> ParseRunLine(std::string_view text, std::string& error);

struct Limits {
  int warmupRuns = 10;            // the first runs left out of the memory trend
  double maxGrowthKb = 2048.0;    // least-squares growth allowed over the runs after the warm-up
};

struct Report {
  int runsAsked = 0;
  int runsSeen = 0;
  int badLines = 0;
  std::map<std::string, int> reasons;
  // Memory after the warm-up.
  int memoryRuns = 0;
  std::int64_t rssMinKb = 0, rssMedianKb = 0, rssMaxKb = 0, peakMaxKb = 0;
  double slopeKbPerRun = 0.0;
  double growthKb = 0.0;  // slope × (last run − first run) of the runs after the warm-up
  // The live heap after the warm-up, where the lines carry it (sanitizer builds). Their resident
  // size holds the sanitizer's own bookkeeping, so growth is judged on the heap there.
  int heapRuns = 0;
  std::int64_t heapMinKb = 0, heapMaxKb = 0;
  double heapSlopeKbPerRun = 0.0;
  double heapGrowthKb = 0.0;
  bool judgedOnHeap = false;
  // Physics baselines, per map and vehicle ("map 1 vehicle 1"), and every line that differs.
  std::map<std::string, std::string> baselines;
  std::vector<std::string> deviations;
  bool memoryOk = true;
  bool countsOk = true;
};

/// Least-squares slope of y over x; 0 with fewer than two points.
double LeastSquaresSlope(const std::vector<double>& x, const std::vector<double>& y);

Report Analyse(const std::vector<RunLine>& runs, int runsAsked, int badLines, const Limits& limits);

/// The report as the lines the tool prints.
std::string Format(const Report& report, const Limits& limits);

}  // namespace soak
