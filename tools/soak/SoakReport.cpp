/*
 * Turns the summary lines of a soak into a verdict on memory growth and on physics counts.
 * ParseRunLine reads one JSON line into a RunLine, Analyse compares all the runs with each other
 * and fills a Report, and Format prints that Report. No expected counts are built in: the most
 * frequent value among the runs serves as the baseline, and a run that differs from it is listed
 * as a deviation. A count of -1 means "not given" from parsing through to the baselines, so it has
 * to be kept apart from a real 0.
 */
#include "SoakReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace soak {

namespace {

using nlohmann::json;

// A missing object leaves all four counts at -1, and a missing or non-integer member leaves just
// that one at -1. Nothing is reported here; Analyse finds the gaps through Complete.
Counts ReadCounts(const json& parent, const char* name) {
  Counts c;
  const auto it = parent.find(name);
  if (it == parent.end() || !it->is_object()) return c;
  auto read = [&](const char* key) {
    const auto v = it->find(key);
    return v != it->end() && v->is_number_integer() ? v->get<int>() : -1;
  };
  c.bodies = read("bodies");
  c.joints = read("joints");
  c.sensors = read("sensors");
  c.solid = read("solid");
  return c;
}

// sensors is left out because no baseline uses it, so a line without it can still be judged.
bool Complete(const Counts& c) { return c.bodies >= 0 && c.joints >= 0 && c.solid >= 0; }

/// The value seen most often (the smallest of equals); -1 for none.
int Mode(const std::vector<int>& values) {
  // Negative values are skipped so that missing counts cannot become the baseline. The map runs in
  // ascending order and a later value must be strictly more frequent to win: for 7, 5, 7, 5 both
  // occur twice and 5 is kept.
  std::map<int, int> seen;
  for (int v : values) {
    if (v >= 0) ++seen[v];
  }
  int best = -1, count = 0;
  for (const auto& [v, n] : seen) {
    if (n > count) best = v, count = n;
  }
  return best;
}

// Groups the runs, looks up their baseline and names them in the report, so all runs with equal
// keys are judged against each other.
std::string Key(const RunLine& r) { return fmt::format("map {} vehicle {}", r.map, r.vehicle); }

// -1 means that no run supplied a usable value for that figure.
struct Baseline {
  int startSolid = -1, startJoints = -1, swapSolid = -1, swapJoints = -1;
};

}  // namespace

// Only "run" and an object "physics" are required. The parse is told not to throw, so malformed
// JSON comes back as a discarded value and ends as an error text.
std::optional<RunLine> ParseRunLine(std::string_view text, std::string& error) {
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  const auto run = j.find("run");
  if (run == j.end() || !run->is_number_integer()) {
    error = "no whole-number \"run\"";
    return std::nullopt;
  }
  RunLine r;
  r.run = run->get<int>();
  r.map = j.value("map", 0);
  r.vehicle = j.value("vehicle", 0);
  if (const auto reason = j.find("reason"); reason != j.end() && reason->is_string()) r.reason = reason->get<std::string>();
  // The memory figures stay unset when absent or not whole numbers, so Analyse can leave the run
  // out of the trend instead of counting it as 0 kB.
  if (const auto v = j.find("rssKb"); v != j.end() && v->is_number_integer()) r.rssKb = v->get<std::int64_t>();
  if (const auto v = j.find("peakRssKb"); v != j.end() && v->is_number_integer()) r.peakRssKb = v->get<std::int64_t>();
  if (const auto v = j.find("heapKb"); v != j.end() && v->is_number_integer()) r.heapKb = v->get<std::int64_t>();
  const auto physics = j.find("physics");
  if (physics == j.end() || !physics->is_object()) {
    error = fmt::format("run {}: no \"physics\" counts", r.run);
    return std::nullopt;
  }
  r.start = ReadCounts(*physics, "start");
  r.end = ReadCounts(*physics, "end");
  r.menu = ReadCounts(*physics, "menu");
  r.swaps = physics->value("swaps", 0);
  // Set only when the line has the member, so "no swap counts given" differs from "given but
  // incomplete", where the Counts hold -1.
  if (physics->contains("swapMin")) r.swapMin = ReadCounts(*physics, "swapMin");
  if (physics->contains("swapMax")) r.swapMax = ReadCounts(*physics, "swapMax");
  r.staleSensors = physics->value("staleSensors", 0);
  return r;
}

// Divides the summed products of the deviations from the means by the summed squares of the x
// deviations. For x 11, 12, 13 and y 100, 104, 108 the means are 12 and 104, the sums 8 and 2, and
// the slope 4. If all x are equal the divisor is 0 and the result is 0.
double LeastSquaresSlope(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t n = std::min(x.size(), y.size());
  if (n < 2) return 0.0;
  double mx = 0, my = 0;
  for (std::size_t i = 0; i < n; ++i) mx += x[i], my += y[i];
  mx /= static_cast<double>(n);
  my /= static_cast<double>(n);
  double sxy = 0, sxx = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
  }
  return sxx > 0 ? sxy / sxx : 0.0;
}

Report Analyse(const std::vector<RunLine>& runs, int runsAsked, int badLines, const Limits& limits) {
  Report rep;
  rep.runsAsked = runsAsked;
  rep.runsSeen = static_cast<int>(runs.size());
  rep.badLines = badLines;
  for (const RunLine& r : runs) ++rep.reasons[r.reason.empty() ? "(none)" : r.reason];

  // Memory after the warm-up.
  std::vector<double> xs, ys;
  std::vector<std::int64_t> rss;
  for (const RunLine& r : runs) {
    // Warm-up goes by run number, not by position in the list: with a limit of 10, run 11 is the
    // first that counts.
    if (r.run <= limits.warmupRuns || !r.rssKb) continue;
    xs.push_back(r.run);
    ys.push_back(static_cast<double>(*r.rssKb));
    rss.push_back(*r.rssKb);
    if (r.peakRssKb) rep.peakMaxKb = std::max(rep.peakMaxKb, *r.peakRssKb);
  }
  rep.memoryRuns = static_cast<int>(rss.size());
  if (!rss.empty()) {
    std::vector<std::int64_t> sorted = rss;
    std::sort(sorted.begin(), sorted.end());
    rep.rssMinKb = sorted.front();
    rep.rssMaxKb = sorted.back();
    // With an even number of values this takes the upper of the two middle ones: of four, the
    // third.
    rep.rssMedianKb = sorted[sorted.size() / 2];
    rep.slopeKbPerRun = LeastSquaresSlope(xs, ys);
    // Uses the fitted slope over the span of run numbers, not last minus first reading, so one odd
    // reading at either end weighs less. At 10 kB per run, runs 11 to 200 give 10 × 189 = 1890 kB,
    // within the default limit of 2048.
    rep.growthKb = rep.slopeKbPerRun * (xs.back() - xs.front());
    rep.memoryOk = rep.growthKb <= limits.maxGrowthKb;
  }
  std::vector<double> hx, hy;
  for (const RunLine& r : runs) {
    if (r.run <= limits.warmupRuns || !r.heapKb) continue;
    hx.push_back(r.run);
    hy.push_back(static_cast<double>(*r.heapKb));
  }
  rep.heapRuns = static_cast<int>(hy.size());
  if (!hy.empty()) {
    rep.heapMinKb = static_cast<std::int64_t>(*std::min_element(hy.begin(), hy.end()));
    rep.heapMaxKb = static_cast<std::int64_t>(*std::max_element(hy.begin(), hy.end()));
    rep.heapSlopeKbPerRun = LeastSquaresSlope(hx, hy);
    rep.heapGrowthKb = rep.heapSlopeKbPerRun * (hx.back() - hx.front());
    rep.judgedOnHeap = true;
    // Replaces the verdict reached on resident size, so this block must stay after that one. A
    // single run with a heap figure past the warm-up is enough to switch.
    rep.memoryOk = rep.heapGrowthKb <= limits.maxGrowthKb;
  }

  // Baselines: what most runs of a map and vehicle show.
  std::map<std::string, std::vector<const RunLine*>> byKey;
  // The pointers refer to elements of the caller's vector, which is not changed while they are in
  // use.
  for (const RunLine& r : runs) byKey[Key(r)].push_back(&r);
  std::map<std::string, Baseline> base;
  for (const auto& [key, list] : byKey) {
    std::vector<int> startSolid, startJoints, swapSolid, swapJoints;
    for (const RunLine* r : list) {
      startSolid.push_back(r->start.solid);
      startJoints.push_back(r->start.joints);
      // A run helps set the solid baseline only if its lowest and highest counts agree; one that
      // ranged from 40 to 42 has no single value to offer.
      if (r->swapMin && r->swapMax && r->swapMin->solid == r->swapMax->solid) swapSolid.push_back(r->swapMin->solid);
      if (r->swapMax) swapJoints.push_back(r->swapMax->joints);
    }
    Baseline b{Mode(startSolid), Mode(startJoints), Mode(swapSolid), Mode(swapJoints)};
    base[key] = b;
    rep.baselines[key] =
        fmt::format("start {} solid bodies / {} joints; after a segment swap {}", b.startSolid, b.startJoints,
                    b.swapSolid < 0 ? std::string("none (no run passed a segment)")
                                    : fmt::format("{} solid / {} joints", b.swapSolid, b.swapJoints));
  }
  // Menu counts are pooled over all maps and vehicles, so every run has to come back to the same
  // menu state whatever it played.
  std::vector<int> menuBodies, menuJoints;
  for (const RunLine& r : runs) menuBodies.push_back(r.menu.bodies), menuJoints.push_back(r.menu.joints);
  const int menuB = Mode(menuBodies), menuJ = Mode(menuJoints);
  rep.baselines["menu"] = fmt::format("{} bodies / {} joints", menuB, menuJ);

  auto deviate = [&](const RunLine& r, std::string what) {
    rep.deviations.push_back(fmt::format("run {} ({}): {}", r.run, Key(r), what));
  };
  for (const RunLine& r : runs) {
    const Baseline& b = base[Key(r)];
    // Skips the remaining checks for this run, since comparing a -1 would only add misleading
    // deviations.
    if (!Complete(r.start) || !Complete(r.menu)) {
      deviate(r, "counts missing at the start or in the menu");
      continue;
    }
    if (r.start.solid != b.startSolid || r.start.joints != b.startJoints) {
      deviate(r, fmt::format("at the start {} solid / {} joints, baseline {} / {}", r.start.solid, r.start.joints,
                             b.startSolid, b.startJoints));
    }
    if (r.menu.bodies != menuB || r.menu.joints != menuJ) {
      deviate(r, fmt::format("back in the menu {} bodies / {} joints, baseline {} / {}", r.menu.bodies, r.menu.joints,
                             menuB, menuJ));
    }
    // Runs without a swap are not expected to carry swap counts, so their absence is no deviation
    // here.
    if (r.swaps > 0) {
      if (!r.swapMin || !r.swapMax || !Complete(*r.swapMin) || !Complete(*r.swapMax)) {
        deviate(r, "swap counts missing");
        continue;
      }
      // If both the lowest and the highest count equal the baseline, every count between them does
      // too.
      if (r.swapMin->solid != b.swapSolid || r.swapMax->solid != b.swapSolid) {
        deviate(r, fmt::format("after segment swaps {}..{} solid bodies, baseline {}", r.swapMin->solid,
                               r.swapMax->solid, b.swapSolid));
      }
      // Parts break off during a run, so joints only ever go down from the start.
      if (r.swapMax->joints > r.start.joints) {
        deviate(r, fmt::format("after segment swaps up to {} joints, more than the {} at the start", r.swapMax->joints,
                               r.start.joints));
      }
      if (r.staleSensors > 0) {
        deviate(r, fmt::format("{} pick-ups of a removed segment still in the world after a swap", r.staleSensors));
      }
    }
  }
  rep.countsOk = rep.deviations.empty();
  return rep;
}

// Pass the same limits that Analyse was given: the warm-up and the allowed growth are printed from
// here, while the verdicts come from the report.
std::string Format(const Report& rep, const Limits& limits) {
  std::string out;
  auto mb = [](double kb) { return kb / 1024.0; };
  out += fmt::format("runs: {} of {} asked{}\n", rep.runsSeen, rep.runsAsked,
                     rep.badLines ? fmt::format(" ({} unreadable summary lines)", rep.badLines) : "");
  std::string reasons;
  for (const auto& [reason, n] : rep.reasons) reasons += fmt::format("{}{} {}", reasons.empty() ? "" : ", ", reason, n);
  out += fmt::format("end reasons: {}\n", reasons.empty() ? "none" : reasons);
  if (rep.memoryRuns == 0) {
    out += fmt::format("memory: not reported (no run after the first {})\n", limits.warmupRuns);
  } else {
    out += fmt::format("rss after warm-up (runs {}.., {} runs): min {:.1f} MB, median {:.1f} MB, max {:.1f} MB; peak {:.1f} MB\n",
                       limits.warmupRuns + 1, rep.memoryRuns, mb(rep.rssMinKb), mb(rep.rssMedianKb), mb(rep.rssMaxKb),
                       mb(rep.peakMaxKb));
    // Only the figure that decided memoryOk is printed with the limit and a verdict; resident size
    // is then shown for information.
    if (rep.judgedOnHeap) {
      out += fmt::format("rss slope: {:+.2f} kB/run, growth over those runs {:+.2f} MB (not judged: a sanitizer build's "
                         "resident size holds its own bookkeeping)\n",
                         rep.slopeKbPerRun, mb(rep.growthKb));
      out += fmt::format("live heap after warm-up ({} runs): min {:.1f} MB, max {:.1f} MB; slope {:+.2f} kB/run, growth "
                         "{:+.2f} MB (limit {:.1f} MB): {}\n",
                         rep.heapRuns, mb(rep.heapMinKb), mb(rep.heapMaxKb), rep.heapSlopeKbPerRun, mb(rep.heapGrowthKb),
                         mb(limits.maxGrowthKb), rep.memoryOk ? "ok" : "GROWING");
    } else {
      out += fmt::format("rss slope: {:+.2f} kB/run, growth over those runs {:+.2f} MB (limit {:.1f} MB): {}\n",
                         rep.slopeKbPerRun, mb(rep.growthKb), mb(limits.maxGrowthKb), rep.memoryOk ? "ok" : "GROWING");
    }
  }
  for (const auto& [key, text] : rep.baselines) out += fmt::format("baseline {}: {}\n", key, text);
  if (rep.deviations.empty()) {
    out += "count deviations: none\n";
  } else {
    out += fmt::format("count deviations: {}\n", rep.deviations.size());
    for (const auto& d : rep.deviations) out += "  " + d + "\n";
  }
  return out;
}

}  // namespace soak
