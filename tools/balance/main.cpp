// balance: the game's economy and difficulty, measured by the autopilot.
//
//   balance [--velmora PATH] [--seeds 1-5] [--maps 1,2,3,4,5] [--vehicles 1,2,3,4,5,6]
//           [--levels stock,half,max,gas] [--max-run-seconds S] [--career-runs N] [--jobs N]
//           [--no-grid] [--no-career]
//
// The grid: one headless autopilot run (`velmora --headless --autopilot --runs 1 --summary
// --part-levels L --map M --vehicle V --seed S`) on a fresh data folder per cell, and a table of
// the medians over the seeds: distance, game time, the commonest end reason, gold earned and gold
// per minute, and on how many seeds the run got past 100 m and 150 m (level "gas": stock parts,
// the autopilot only holding the gas as a first-time player does); then, per vehicle and map, how much further the maxed vehicle goes than the stock one.
// The career: `--career-runs` runs from a fresh data folder per seed, the autopilot shopping as
// it does; the table gives the distance of the runs in groups, and after how many runs each map
// and vehicle could have been paid for out of everything earned so far, and after how many the
// first vehicle had every part at its maximum (medians over the seeds; "-" when not reached).
// Exit status: 0, or 2 for a bad command line or a game that could not be started.

#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/framework/datatable/DataTable.h"
#include "game/data/DRMapConfig.h"
#include "game/data/DRVehicleConfig.h"
#include "game/data/DRVehiclePartConfig.h"

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Returns the exit status for a bad command line, so main can end with `return Usage(...)`. An
// empty `why` prints the usage text alone.
int Usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "balance: %s\n", why.c_str());
  std::fputs(
      "usage: balance [--velmora PATH] [--seeds 1-5] [--maps 1,2,3] [--vehicles 1,2] [--levels stock,half,max,gas]\n"
      "               [--max-run-seconds S] [--career-runs N] [--jobs N] [--no-grid] [--no-career]\n",
      stderr);
  return 2;
}

// Expands a comma-separated list of ids and ranges: "1-3,7" gives 1, 2, 3, 7. Order and duplicates
// are kept, so a seed named twice is run twice. One bad item rejects the whole list.
std::optional<std::vector<int>> ParseIds(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    const auto dash = item.find('-');
    try {
      if (dash != std::string::npos) {
        const int a = std::stoi(item.substr(0, dash)), b = std::stoi(item.substr(dash + 1));
        // A range starts at 1 or above, does not run backwards and holds at most 1001 ids, while a
        // single id may also be 0.
        if (a < 1 || b < a || b - a > 1000) return std::nullopt;
        for (int i = a; i <= b; ++i) out.push_back(i);
      } else {
        const int v = std::stoi(item);
        if (v < 0) return std::nullopt;
        out.push_back(v);
      }
    } catch (...) {
      // stoi throws on text without a number and on values too big for an int. "-3" ends here too,
      // because the part before its dash is empty.
      return std::nullopt;
    }
  }
  if (out.empty()) return std::nullopt;
  return out;
}

/// Runs `argv` and returns what it wrote on stdout (stderr is dropped); nothing when it could not start.
std::optional<std::string> Capture(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  // These actions run in the child before the game starts: its stdout becomes the pipe's write
  // end, and the read end, which only the parent uses, is closed.
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn takes argv[0] as a path and does not search PATH, which agrees with the access()
  // check main makes on the same string.
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go before reading: while it is open, read() would
  // wait for more data instead of reporting the end.
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  // The pipe is drained before waitpid. The other way round, a game that filled the pipe would
  // block on its write while this side waited for it to exit.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  // Reaps the child. Its exit status is not passed on; callers judge a run by the lines found in
  // the text.
  waitpid(pid, &status, 0);
  return text;
}

// Picks the run summaries out of mixed output: a line counts when it starts with a brace, parses
// as JSON and has a "distance". Parsing is told not to throw, since this runs on worker threads,
// where an escaping exception would end the whole program.
std::vector<json> RunLines(const std::string& text) {
  std::vector<json> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != '{') continue;
    json j = json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.contains("distance")) lines.push_back(std::move(j));
  }
  return lines;
}

// Takes a copy because it sorts. An even count averages the middle two, so 100, 140, 180, 300
// gives 160. An empty list gives 0, which the ratio table in Grid shows as a dash.
double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

std::string Commonest(const std::vector<std::string>& v) {
  std::map<std::string, int> count;
  for (const auto& s : v) ++count[s];
  std::string best;
  int most = 0;
  for (const auto& [s, n] : count) {
    // The map is walked in alphabetical order and only a strictly higher count replaces the best,
    // so a tie goes to the alphabetically first reason and the table does not depend on the order
    // of runs.
    if (n > most) most = n, best = s;
  }
  return best;
}

template <typename Row>
std::vector<Row> LoadTable(const std::string& name, vengine::DataTable<Row>& table) {
  const fs::path path = fs::path(VELMORA_GENERATED_ASSETS) / "DataTables" / (name + ".bytes");
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto result = table.ParseBytes(bytes);
  // Reading through istreambuf_iterator leaves the stream's own state alone, so `!in` tells of a
  // failed open, not of the end of the file. The empty list returned after the message makes main
  // exit with 2.
  if (!in || !result) {
    std::fprintf(stderr, "balance: %s: %s\n", path.string().c_str(), result ? "cannot be read" : result.Message().c_str());
    return {};
  }
  return table.GetAllDataRows();
}

/// Runs every job on `jobs` threads.
void ForEachParallel(std::size_t count, int jobs, const std::function<void(std::size_t)>& work) {
  // The threads share this counter and each takes the next index when it is free, so one long run
  // does not hold up the rest. Each index is handed out once, which lets `work` write to its own
  // element of a shared vector without a lock.
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < jobs; ++t) {
    threads.emplace_back([&] {
      for (std::size_t i; (i = next++) < count;) work(i);
    });
  }
  // The threads hold references to `next` and `work`, so they must all end before this function
  // returns.
  for (auto& t : threads) t.join();
}

struct Options {
  std::string velmora = VELMORA_BINARY;
  std::vector<int> seeds{1, 2, 3, 4, 5};
  std::vector<int> maps{1, 2, 3, 4, 5};
  // Empty stands for every vehicle in the vehicle table; main fills it in after loading that
  // table.
  std::vector<int> vehicles;
  std::vector<std::string> levels{"stock", "half", "max", "gas"};
  double maxRunSeconds = 600;
  int careerRuns = 60;
  // 0 stands for one job per hardware thread, settled in main before any run starts.
  int jobs = 0;
  bool grid = true;
  bool career = true;
};

fs::path FreshDir() {
  // mkdtemp writes the unique ending into this string in place and creates the folder, so parallel
  // jobs get separate ones. The caller removes it.
  std::string pattern = (fs::temp_directory_path() / "velmora-balance-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

std::vector<std::string> BaseArgs(const Options& o, int seed, const fs::path& dir, int runs) {
  return {o.velmora, "--headless", "--autopilot", "--summary", "--runs", std::to_string(runs), "--seed",
          std::to_string(seed), "--data-dir", dir.string(), "--max-run-seconds", fmt::format("{}", o.maxRunSeconds)};
}

// One grid run and its result. `line` stays empty when the game did not start or printed no run
// line, and such a cell is left out of the medians.
struct Cell {
  int map = 0, vehicle = 0, seed = 0;
  std::string level;
  std::optional<json> line;
};

void Grid(const Options& o) {
  // All cells are listed before any thread starts, so the vector does not move while workers hold
  // references into it. The default lists make 4 levels x 5 maps x 5 seeds = 100 runs per vehicle.
  std::vector<Cell> cells;
  for (const auto& level : o.levels)
    for (int v : o.vehicles)
      for (int m : o.maps)
        for (int s : o.seeds) cells.push_back({m, v, s, level, std::nullopt});
  // Progress goes to stderr so that stdout holds nothing but the Markdown tables.
  std::fprintf(stderr, "balance: %zu grid runs on %d jobs\n", cells.size(), o.jobs);
  ForEachParallel(cells.size(), o.jobs, [&](std::size_t i) {
    Cell& c = cells[i];
    const fs::path dir = FreshDir();
    auto args = BaseArgs(o, c.seed, dir, 1);
    // "gas": the stock vehicle driven by a first-time player who only holds the gas.
    if (c.level == "gas") args.push_back("--gas-only");
    const std::string parts = c.level == "gas" ? "stock" : c.level;
    for (const std::string& a : {std::string("--part-levels"), parts, std::string("--map"), std::to_string(c.map),
                                 std::string("--vehicle"), std::to_string(c.vehicle)}) {
      args.push_back(a);
    }
    if (auto text = Capture(args)) {
      auto lines = RunLines(*text);
      if (!lines.empty()) c.line = lines.front();
    }
    std::error_code ec;
    // The error_code form keeps a failed delete from throwing out of the worker thread.
    fs::remove_all(dir, ec);
  });

  std::printf("\n## Grid: one run per seed (%zu seeds), medians\n\n", o.seeds.size());
  std::printf("| parts | vehicle | map | distance m | game time s | end | gold | gold/min | runs | ≥100 m | ≥150 m |\n");
  std::printf("|---|---|---|---:|---:|---|---:|---:|---:|---:|---:|\n");
  std::map<std::tuple<std::string, int, int>, double> medianDistance;
  for (const auto& level : o.levels) {
    for (int v : o.vehicles) {
      for (int m : o.maps) {
        std::vector<double> dist, time, gold, perMin;
        std::vector<std::string> reasons;
        // Counts runs whose line names another map or vehicle than was asked for. They still enter
        // the medians, and the runs column shows how many there were.
        int wrongCell = 0;
        for (const Cell& c : cells) {
          if (c.level != level || c.vehicle != v || c.map != m || !c.line) continue;
          const json& j = *c.line;
          if (j.value("map", 0) != m || j.value("vehicle", 0) != v) ++wrongCell;
          const double d = j.value("distance", 0.0), t = j.value("duration", 0.0), g = j.value("gold", 0.0);
          dist.push_back(d);
          time.push_back(t);
          gold.push_back(g);
          // Gold scaled to a minute of game time: 90 gold in 45 s gives 120. A run without
          // duration counts as 0 instead of dividing by zero.
          perMin.push_back(t > 0 ? g * 60.0 / t : 0.0);
          reasons.push_back(j.value("reason", std::string("?")));
        }
        medianDistance[{level, v, m}] = Median(dist);
        const auto reached = [&](double metres) { return std::count_if(dist.begin(), dist.end(), [&](double d) { return d >= metres; }); };
        std::printf("| %s | %d | %d | %.0f | %.0f | %s | %.0f | %.0f | %zu%s | %td | %td |\n", level.c_str(), v, m, Median(dist),
                    Median(time), Commonest(reasons).c_str(), Median(gold), Median(perMin), dist.size(),
                    wrongCell ? fmt::format(" ({} on another map or vehicle)", wrongCell).c_str() : "", reached(100.0),
                    reached(150.0));
      }
    }
  }
  // The ratio needs both levels; with one left out, the lookups below would add zero entries for
  // it.
  if (std::find(o.levels.begin(), o.levels.end(), "stock") != o.levels.end() &&
      std::find(o.levels.begin(), o.levels.end(), "max") != o.levels.end()) {
    std::printf("\n## Maxed against stock: median distance ratio\n\n| vehicle |");
    for (int m : o.maps) std::printf(" map %d |", m);
    std::printf("\n|---|");
    for (std::size_t i = 0; i < o.maps.size(); ++i) std::printf("---:|");
    std::printf("\n");
    for (int v : o.vehicles) {
      std::printf("| %d |", v);
      for (int m : o.maps) {
        const double stock = medianDistance[{"stock", v, m}], max = medianDistance[{"max", v, m}];
        // A stock median of 120 m against 300 m maxed prints 2.5×. When the stock median is 0 the
        // dash format is used, which ignores the extra argument.
        std::printf(stock > 0 ? " %.1f× |" : " - |", stock > 0 ? max / stock : 0.0);
      }
      std::printf("\n");
    }
  }
}

// Each seed is one process playing all its runs in one data folder, where the grid uses a new
// process and folder per run. `prices` pairs a table label with an unlock price, and
// `firstVehicleMaxLevels` is the part-level total that counts as maxed.
void Career(const Options& o, const std::vector<std::pair<std::string, int>>& prices, int firstVehicleMaxLevels) {
  std::vector<std::vector<json>> careers(o.seeds.size());
  std::fprintf(stderr, "balance: %zu careers of %d runs\n", o.seeds.size(), o.careerRuns);
  ForEachParallel(o.seeds.size(), o.jobs, [&](std::size_t i) {
    const fs::path dir = FreshDir();
    if (auto text = Capture(BaseArgs(o, o.seeds[i], dir, o.careerRuns))) careers[i] = RunLines(*text);
    std::error_code ec;
    fs::remove_all(dir, ec);
  });
  std::printf("\n## Career from a fresh data folder (%d runs, %zu seeds), medians\n\n", o.careerRuns, o.seeds.size());
  // Distance by groups of runs.
  std::printf("| runs | distance m | game time s | gold per run | gold/min |\n|---|---:|---:|---:|---:|\n");
  // Runs 1–3, 4–7 and 8–10 (the first ones a player meets), then groups of five.
  std::vector<int> bounds{0, 3, 7, 10};
  while (bounds.back() < o.careerRuns) bounds.push_back(bounds.back() + 5);
  // Groups are half-open and the last is cut to the runs asked for: with 12 runs the bounds are 0,
  // 3, 7, 10, 15 and the rows read 1–3, 4–7, 8–10, 11–12.
  for (std::size_t k = 0; k + 1 < bounds.size() && bounds[k] < o.careerRuns; ++k) {
    const int from = bounds[k], to = std::min(o.careerRuns, bounds[k + 1]);
    std::vector<double> dist, time, gold, perMin;
    for (const auto& runs : careers) {
      // A career that printed fewer runs than asked adds what it has to the groups it reached.
      for (int r = from; r < to && r < static_cast<int>(runs.size()); ++r) {
        const double t = runs[r].value("duration", 0.0), g = runs[r].value("gold", 0.0);
        dist.push_back(runs[r].value("distance", 0.0));
        time.push_back(t);
        gold.push_back(g);
        perMin.push_back(t > 0 ? g * 60.0 / t : 0.0);
      }
    }
    // No career got this far, so the later groups would be empty as well.
    if (dist.empty()) break;
    std::printf("| %d–%d | %.0f | %.0f | %.0f | %.0f |\n", from + 1, to, Median(dist), Median(time), Median(gold),
                Median(perMin));
  }
  // Everything earned so far: the balance after a run plus everything spent before it and earlier.
  auto runsUntil = [&](const std::function<bool(const json&, double earned)>& reached) {
    std::vector<double> at;
    int never = 0;
    for (const auto& runs : careers) {
      double spent = 0;
      std::optional<int> hit;
      for (std::size_t r = 0; r < runs.size() && !hit; ++r) {
        // Spending is added back so that shopping does not hide income. If run 1 ends with a
        // balance of 300, then 200 is spent and run 2 ends with 250, the total earned is 450, and
        // a price of 400 counts as reached after run 2 although the balance never showed it.
        spent += runs[r].value("spentBefore", 0.0);
        if (reached(runs[r], runs[r].value("balance", 0.0) + spent)) hit = static_cast<int>(r) + 1;
      }
      if (hit) at.push_back(*hit); else ++never;
    }
    // The median covers just the seeds that got there; the text beside it tells how many did not,
    // so a low figure can be read for what it is.
    if (at.empty()) return fmt::format("- (not within {} runs)", o.careerRuns);
    return never ? fmt::format("{:.0f} ({} of {} seeds never)", Median(at), never, careers.size())
                 : fmt::format("{:.0f}", Median(at));
  };
  std::printf("\n| affordable from what was earned | price | after runs |\n|---|---:|---:|\n");
  for (const auto& [name, price] : prices) {
    // `price = price` makes a real variable of the structured binding, which a C++17 lambda cannot
    // capture directly.
    std::printf("| %s | %d | %s |\n", name.c_str(), price,
                runsUntil([price = price](const json&, double earned) { return earned >= price; }).c_str());
  }
  std::printf("| first vehicle maxed (%d levels) | | %s |\n", firstVehicleMaxLevels,
              runsUntil([&](const json& j, double) {
                // Only a run driven with vehicle 1 counts, since the total in
                // `firstVehicleMaxLevels` is summed from that vehicle's parts.
                return j.value("vehicle", 0) == 1 && j.value("partLevels", 0) >= firstVehicleMaxLevels;
              }).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      // Moves `i` onto the value, so the loop's own increment then steps past it.
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    if (a == "--no-grid") { o.grid = false; continue; }
    if (a == "--no-career") { o.career = false; continue; }
    // The two switches without a value are handled above. Everything else must have one, so an
    // unknown option at the very end is reported as lacking its value.
    if (!(v = next())) return Usage(a + " needs a value");
    if (a == "--velmora") {
      o.velmora = *v;
    } else if (a == "--seeds" || a == "--maps" || a == "--vehicles") {
      auto ids = ParseIds(*v);
      if (!ids) return Usage(fmt::format("{} takes ids like 1-5 or 1,3, not '{}'", a, *v));
      (a == "--seeds" ? o.seeds : a == "--maps" ? o.maps : o.vehicles) = *ids;
    } else if (a == "--levels") {
      // The list given replaces the default levels instead of adding to them.
      o.levels.clear();
      std::stringstream in(*v);
      for (std::string l; std::getline(in, l, ',');) {
        if (l != "stock" && l != "half" && l != "max" && l != "gas") {
          return Usage(fmt::format("--levels takes stock, half, max and gas, not '{}'", l));
        }
        o.levels.push_back(l);
      }
    } else if (a == "--max-run-seconds" || a == "--career-runs" || a == "--jobs") {
      char* end = nullptr;
      const double n = std::strtod(v->c_str(), &end);
      // The whole text must be a number, so "5x" fails on the leftover character. The range test
      // is written as a negation so that NaN, which fails every comparison, is refused too.
      if (!end || *end || !(n >= 1 && n <= 1e6)) return Usage(fmt::format("{} needs a number of at least 1, not '{}'", a, *v));
      if (a == "--max-run-seconds") o.maxRunSeconds = n;
      // The cast drops a fraction, so 2.9 means 2 runs; the lower bound of 1 above keeps the
      // result from becoming 0.
      if (a == "--career-runs") o.careerRuns = static_cast<int>(n);
      if (a == "--jobs") o.jobs = static_cast<int>(n);
    } else {
      return Usage(fmt::format("unknown option '{}'", a));
    }
  }
  // hardware_concurrency may return 0 when it cannot tell, and with no threads ForEachParallel
  // would do no work at all.
  if (o.jobs <= 0) o.jobs = std::max(1u, std::thread::hardware_concurrency());
  // Checked once up front, so a wrong path stops here rather than giving tables without a single
  // run.
  if (access(o.velmora.c_str(), X_OK) != 0) return Usage(fmt::format("'{}' is not a program", o.velmora));

  vengine::DataTable<Velmora::DRMapConfig> mapTable;
  vengine::DataTable<Velmora::DRVehicleConfig> vehicleTable;
  vengine::DataTable<Velmora::DRVehiclePartConfig> partTable;
  const auto maps = LoadTable("MapConfig", mapTable);
  const auto vehicles = LoadTable("VehicleConfig", vehicleTable);
  const auto parts = LoadTable("VehiclePartConfig", partTable);
  if (maps.empty() || vehicles.empty() || parts.empty()) return 2;
  if (o.vehicles.empty()) {
    for (const auto& v : vehicles) o.vehicles.push_back(v.Id());
  }
  std::vector<std::pair<std::string, int>> prices;
  for (const auto& m : maps) {
    // Maps with no unlock price get no row, as there is nothing to save up for; the same goes for
    // vehicles below.
    if (m.UnlockGold() > 0) prices.emplace_back(fmt::format("map {}", m.Id()), m.UnlockGold());
  }
  for (const auto& v : vehicles) {
    if (v.UnlockGold() > 0) prices.emplace_back(fmt::format("vehicle {}", v.Id()), v.UnlockGold());
  }
  int firstVehicleMax = 0;
  for (const auto& p : parts) {
    // Adds up the top level of each part of vehicle 1: parts with maximums of 5, 5 and 10 would
    // give 20, the figure "partLevels" has to reach in Career.
    if (p.VehicleId() == 1) firstVehicleMax += p.MaxLevel();
  }
  // The two measurements run one after the other, so each has all the jobs to itself and their
  // tables do not mix.
  if (o.grid) Grid(o);
  if (o.career) Career(o, prices, firstVehicleMax);
  return 0;
}
