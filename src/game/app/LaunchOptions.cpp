/*
 * Turns the command line into a LaunchOptions value and checks the screenshot folder before it is
 * used. Parse walks the arguments once from left to right, copies the values it keeps, and stops
 * at the first one it cannot accept, leaving the reason in the caller's error string. It touches
 * no files; PrepareScreenshotDir is the separate step that does, and it works on the options Parse
 * returned. Usage holds the help text, kept by hand beside the chain of branches, so a new option
 * needs an entry in both.
 */
#include "game/app/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <fmt/format.h>

#include <string_view>

namespace Velmora {
namespace {

// Accepts the text only when the whole of it is one number that fits T. For "12x" from_chars reads
// 12 and stops at the x, so p is not the end and the text is refused. Leading spaces and a plus
// sign are refused too, as is a minus sign for an unsigned T.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty();
}

}  // namespace

const char* LaunchOptions::Usage() {
  return "usage: velmora [options]\n"
         "  --headless            no window: offscreen rendering, silent audio, fixed 1/60 s frames\n"
         "  --autopilot           the built-in driver plays\n"
         "  --gas-only            the autopilot only holds the gas, as a first-time player does\n"
         "  --runs N              play N runs, then quit\n"
         "  --max-run-seconds S   end a run after S seconds of game time\n"
         "  --map ID              play on map ID\n"
         "  --vehicle ID          drive vehicle ID\n"
         "  --seed N              seed of every random draw (default 1)\n"
         "  --data-dir DIR        where progress is kept (default: the platform's user data folder)\n"
         "  --screenshot-dir DIR  save PNGs of the menu, the run and the settlement there\n"
         "  --summary             one JSON line per run on stdout\n"
         "  --lang en|zh          language of the texts (default: the system's)\n"
         "  --gm                  developer mode for this launch\n"
         "  --draw-every-frame    headless: draw every frame (to measure drawing)\n"
         "  --scene Test|BridgeTest  a developer test scene on its own\n"
         "  --preview-terrain     developer view of a map's road: segments printed, a picture every 200 units\n"
         "  --gallery             every screen in both languages at 1920x1080 and 1280x720 into --screenshot-dir\n"
         "  --size WxH            size of the window or of the headless screen in pixels\n"
         "  --test-rig            the vehicle test scene: one vehicle on the map's road, read-out each second\n"
         "  --max-level           test scene: every part of the vehicle at its maximum level\n"
         "  --part-levels stock|half|max  balance measurements: buy the --map, the --vehicle and its\n"
         "                        parts up to that level before the first run, the balance back at 0\n"
         "  --trace               print 'procedure <Name>' as each procedure is entered\n"
         "  --frames N            quit after N frames\n"
         "  --resource-mode editor|package|updatable\n";
}

// When an option is repeated with a new value, the last one wins. The error string is written only
// on failure, so the caller should go by the returned optional.
std::optional<LaunchOptions> LaunchOptions::Parse(int argc, const char* const* argv, std::string& error) {
  LaunchOptions o;
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Fetches the value after the current option and moves i onto it, so the loop does not read it
    // as an option next. Whatever follows is taken, even text that begins with dashes: "--data-dir
    // --gm" names a folder "--gm". An option in last place fails here.
    auto value = [&](std::string_view& out) -> bool {
      if (i + 1 >= argc) {
        error = fmt::format("option {} needs a value", arg);
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--autopilot") {
      o.autopilot = true;
    } else if (arg == "--gas-only") {
      o.gasOnly = true;
    } else if (arg == "--summary") {
      o.summary = true;
    } else if (arg == "--trace") {
      o.trace = true;
    } else if (arg == "--gm") {
      o.gm = true;
    } else if (arg == "--draw-every-frame") {
      o.drawEveryFrame = true;
    } else if (arg == "--scene") {
      if (!value(v)) return std::nullopt;
      o.developerScene = std::string(v);
    } else if (arg == "--preview-terrain") {
      o.previewTerrain = true;
    } else if (arg == "--gallery") {
      o.gallery = true;
    } else if (arg == "--size") {
      if (!value(v)) return std::nullopt;
      // Splits at the first small x: "1280x720" gives 1280 and 720. In "1280x720x2" the second
      // part is "720x2", which ParseNumber refuses.
      const auto x = v.find('x');
      if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), o.screenWidth) ||
          !ParseNumber(v.substr(x + 1), o.screenHeight) || o.screenWidth < 320 || o.screenHeight < 240) {
        error = fmt::format("--size takes WIDTHxHEIGHT of at least 320x240, not '{}'", v);
        return std::nullopt;
      }
    } else if (arg == "--test-rig") {
      o.testRig = true;
    } else if (arg == "--max-level") {
      o.maxLevel = true;
    } else if (arg == "--part-levels") {
      if (!value(v)) return std::nullopt;
      if (v != "stock" && v != "half" && v != "max") {
        error = fmt::format("--part-levels takes stock, half or max, not '{}'", v);
        return std::nullopt;
      }
      o.partLevels = std::string(v);
    } else if (arg == "--runs") {
      if (!value(v)) return std::nullopt;
      // Zero is the default that means play until quit, but it cannot be asked for by typing it.
      if (!ParseNumber(v, o.runs) || o.runs < 1) {
        error = fmt::format("--runs needs a whole number of at least 1, not '{}'", v);
        return std::nullopt;
      }
    } else if (arg == "--frames") {
      if (!value(v)) return std::nullopt;
      // Zero is accepted here, while the default of -1, no limit, is refused when typed.
      if (!ParseNumber(v, o.frames) || o.frames < 0) {
        error = fmt::format("--frames needs a whole number of at least 0, not '{}'", v);
        return std::nullopt;
      }
    } else if (arg == "--max-run-seconds") {
      if (!value(v)) return std::nullopt;
      // from_chars also reads "inf" and "nan". The finite check is needed because nan compares
      // false with everything, so the test against zero alone would let it through.
      if (!ParseNumber(v, o.maxRunSeconds) || !std::isfinite(o.maxRunSeconds) || o.maxRunSeconds <= 0.0f) {
        error = fmt::format("--max-run-seconds needs a positive number, not '{}'", v);
        return std::nullopt;
      }
    } else if (arg == "--map" || arg == "--vehicle") {
      if (!value(v)) return std::nullopt;
      // Parsed into a local first because both targets are optional; they stay empty unless the
      // option was given, which keeps "not asked" apart from any id.
      int id = 0;
      if (!ParseNumber(v, id) || id < 1) {
        error = fmt::format("{} needs an id of at least 1, not '{}'", arg, v);
        return std::nullopt;
      }
      (arg == "--map" ? o.mapId : o.vehicleId) = id;
    } else if (arg == "--seed") {
      if (!value(v)) return std::nullopt;
      // The seed is unsigned, so a negative number fails to parse and no range check is needed.
      if (!ParseNumber(v, o.seed)) {
        error = fmt::format("--seed needs a whole number, not '{}'", v);
        return std::nullopt;
      }
    } else if (arg == "--data-dir") {
      if (!value(v)) return std::nullopt;
      o.dataDir = std::string(v);
    } else if (arg == "--screenshot-dir") {
      if (!value(v)) return std::nullopt;
      o.screenshotDir = std::string(v);
    } else if (arg == "--lang") {
      if (!value(v)) return std::nullopt;
      if (v != "en" && v != "zh") {
        error = fmt::format("--lang takes en or zh, not '{}'", v);
        return std::nullopt;
      }
      o.language = std::string(v);
    } else if (arg == "--resource-mode") {
      if (!value(v)) return std::nullopt;
      if (v != "editor" && v != "package" && v != "updatable") {
        error = fmt::format("--resource-mode takes editor, package or updatable, not '{}'", v);
        return std::nullopt;
      }
      o.resourceMode = std::string(v);
    } else if (arg == "--help" || arg == "-h") {
      // A marker rather than a message: the bare word lets the caller tell a request for help from
      // a real error.
      error = "help";
      return std::nullopt;
    } else {
      error = fmt::format("unknown option '{}'", arg);
      return std::nullopt;
    }
  }
  // Checked after the loop so that the order of the two options does not matter.
  if (o.gasOnly && !o.autopilot) {
    error = "--gas-only needs --autopilot";
    return std::nullopt;
  }
  return o;
}

bool LaunchOptions::PrepareScreenshotDir(std::string& error) const {
  if (screenshotDir.empty()) return true;
  // Made and tried once at start, so a folder that cannot take pictures is one clear error
  // instead of one per picture.
  std::error_code ec;
  // A folder that already exists is not an error, and missing parent folders are made as well.
  std::filesystem::create_directories(screenshotDir, ec);
  // The first test short-circuits, so a creation error stays in ec for the message instead of
  // being overwritten by is_directory.
  if (ec || !std::filesystem::is_directory(screenshotDir, ec)) {
    error = fmt::format("--screenshot-dir '{}' cannot be made: {}", screenshotDir.string(),
                        ec ? ec.message() : std::string("it is not a folder"));
    return false;
  }
  // A file already there under this name is emptied and then deleted by the check.
  const auto probe = screenshotDir / ".velmora-write-check";
  bool writable = false;
  {
    // The inner block closes the stream before the removal below, since some systems refuse to
    // delete an open file. The flush matters because a single byte would otherwise sit in the
    // buffer and a failed write would go unnoticed.
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    writable = out && (out << 'x') && out.flush();
  }
  // The outcome of the removal is ignored: a leftover probe file does not make the folder
  // unusable.
  std::filesystem::remove(probe, ec);
  if (!writable) {
    error = fmt::format("--screenshot-dir '{}' is not writable", screenshotDir.string());
    return false;
  }
  return true;
}

}  // namespace Velmora
