/*
 * Turns the command line into LaunchOptions or one error text, and answers the start-up questions
 * that go with it: the usage text, whether a window can open, and where the data folder is by
 * default. Parsing has two stages: a loop reads the options one by one and returns at the first
 * bad one, then a row of checks looks at combinations, which can only be judged once the whole
 * line is read because options come in any order. Values that mean "not given" (0, an empty
 * string, an empty optional) are refused as input where the later checks or the launcher rely on
 * them.
 */
#include "app/launch_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/platform/host_options.h"

namespace app {
namespace {

// The number must fill the whole text: "12" is taken, while "12x", "", " 12" and a value too large
// for int fail. "12x" still leaves 12 in `out`, so look at the result before using it.
bool ParseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

// "X,Y", each a number in -1..1.
bool ParseAxes(const std::string& text, eng::Vec2& out) {
  // Splits at the first comma: "0,1" gives x = 0 and y = 1. With "0,1,2" the second part is "1,2",
  // whose number ends before its end, so it is refused.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  const std::string x = text.substr(0, comma), y = text.substr(comma + 1);
  const char* xe = x.data() + x.size();
  const char* ye = y.data() + y.size();
  auto [px, ex] = std::from_chars(x.data(), xe, out.x);
  auto [py, ey] = std::from_chars(y.data(), ye, out.y);
  // Written as "<= 1" so that "nan", which from_chars reads as a number, fails as well: no
  // comparison with it is true.
  return ex == std::errc() && px == xe && ey == std::errc() && py == ye && std::abs(out.x) <= 1.0f &&
         std::abs(out.y) <= 1.0f;
}

// The sides the engine's host opens a window with (eng::ParseWindowSize).
constexpr int kMinWindowSide = 1;
// Both limits only word the error message; changing them here does not change which sizes are
// accepted.
constexpr int kMaxWindowSide = 16384;

// Why the host refused `text` as a window size: a side out of range, or no WIDTHxHEIGHT at all.
std::string WindowSizeError(const std::string& text) {
  const std::string range = std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) + " pixels";
  // An empty side is no number, so "540x" gets the general message. A sign is not a digit either,
  // so "-5x960" does too.
  auto digits = [](const std::string& side) {
    return !side.empty() && std::all_of(side.begin(), side.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // Picks the message: "0x960" has digits on both sides, so its form is right and the range is to
  // blame. "540" has no x, and "540x960x2" leaves "960x2" as its second side, so both are told the
  // form.
  const size_t x = text.find_first_of("xX");
  if (x != std::string::npos && digits(text.substr(0, x)) && digits(text.substr(x + 1))) {
    return "--window " + text + ": each side must be from " + range;
  }
  return "--window takes WIDTHxHEIGHT, each side from " + range + ", e.g. 540x960";
}

}  // namespace

ParseResult ParseLaunchOptions(const std::vector<std::string>& args) {
  ParseResult r;
  LaunchOptions& o = r.options;
  bool frameRateGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves `i` onto it, so the loop goes on behind the value. The
    // argument is taken as it is, which lets "--drive -1,0" through despite the leading minus. On
    // null the error is already set and the caller only has to return. The pointer refers into
    // `args`.
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        r.error = std::string(name) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    // Parsing goes on after this, so "--help --bogus" is still an error, and main looks at the
    // error before it prints the help.
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--no-draw") {
      o.noDraw = true;
    } else if (a == "--dev-resources") {
      o.devResources = true;
    } else if (a == "--updatable") {
      o.updatable = true;
    } else if (a == "--engine-demo") {
      o.engineDemo = true;
    } else if (a == "--data-dir") {
      const std::string* v = value("--data-dir");
      if (!v) return r;
      // An empty dataDir means the default folder to main, so an empty value is refused here
      // instead of quietly choosing that folder.
      if (v->empty()) {
        r.error = "--data-dir needs a folder";
        return r;
      }
      o.dataDir = *v;
    } else if (a == "--window") {
      const std::string* v = value("--window");
      if (!v) return r;
      const std::optional<eng::Vec2i> size = eng::ParseWindowSize(*v);
      if (!size) {
        r.error = WindowSizeError(*v);
        return r;
      }
      o.windowWidth = size->x;
      o.windowHeight = size->y;
    } else if (a == "--frames") {
      const std::string* v = value("--frames");
      if (!v) return r;
      // 0 is the value for "no limit", so it can not be asked for; the checks below test frames >
      // 0 to see whether the option was given.
      if (!ParseInt(*v, o.frames) || o.frames <= 0) {
        r.error = "--frames takes a positive number";
        return r;
      }
    } else if (a == "--assets") {
      const std::string* v = value("--assets");
      if (!v) return r;
      if (v->empty()) {
        r.error = "--assets needs a folder";
        return r;
      }
      o.assetsDir = *v;
    } else if (a == "--screenshot") {
      const std::string* v = value("--screenshot");
      if (!v) return r;
      o.screenshot = *v;
    } else if (a == "--play-level") {
      const std::string* v = value("--play-level");
      if (!v) return r;
      // Level 0 stands for "no level given", which the --drive check after the loop relies on.
      if (!ParseInt(*v, o.playLevel.level) || o.playLevel.level <= 0) {
        r.error = "--play-level takes a level number from 1";
        return r;
      }
    } else if (a == "--drive") {
      const std::string* v = value("--drive");
      if (!v) return r;
      eng::Vec2 axes;
      if (!ParseAxes(*v, axes)) {
        r.error = "--drive takes X,Y, each from -1 to 1, e.g. 0,1";
        return r;
      }
      o.playLevel.drive = axes;
    } else if (a == "--autopilot") {
      o.autopilot.enabled = true;
    } else if (a == "--levels") {
      const std::string* v = value("--levels");
      if (!v) return r;
      if (!ParseInt(*v, o.autopilot.levels) || o.autopilot.levels <= 0) {
        r.error = "--levels takes a positive number";
        return r;
      }
    } else if (a == "--quit-at-menu") {
      o.quitAtMenu = true;
    } else if (a == "--seed") {
      const std::string* v = value("--seed");
      if (!v) return r;
      std::uint32_t seed = 0;
      const char* end = v->data() + v->size();
      // Parsing into an unsigned type refuses a minus sign, and 4294967296 fails as out of range.
      // 0 is a valid seed, so o.seed is an optional and not a number with a special value.
      auto [p, ec] = std::from_chars(v->data(), end, seed);
      if (ec != std::errc() || p != end || v->empty()) {
        r.error = "--seed takes a number from 0 to 4294967295";
        return r;
      }
      o.seed = seed;
    } else if (a == "--record" || a == "--replay") {
      // The two options share this branch, and `a` gives the name for the messages. An empty file
      // name is refused because an empty string later means that the option was not given.
      const std::string* v = value(a.c_str());
      if (!v) return r;
      if (v->empty()) {
        r.error = a + " needs a file";
        return r;
      }
      (a == "--record" ? o.record : o.replay) = *v;
    } else if (a == "--soak-report") {
      o.autopilot.soakReport = true;
    } else if (a == "--frame-rate") {
      const std::string* v = value("--frame-rate");
      if (!v) return r;
      // Below 20 a frame would hold several physics steps and the autopilot would steer in jerks.
      if (!ParseInt(*v, o.autopilot.frameRate) || o.autopilot.frameRate < 20 || o.autopilot.frameRate > 240) {
        r.error = "--frame-rate takes frames a second from 20 to 240";
        return r;
      }
      // frameRate has a default, so its value can not tell whether the option was on the command
      // line; this flag can.
      frameRateGiven = true;
    } else {
      r.error = "unknown option '" + a + "'";
      return r;
    }
  }
  // The checks from here on do not return, and a later one replaces an earlier message. "--no-draw
  // --screenshot a.png" without --headless fails two of them, and the user sees the one about
  // --screenshot.
  if (o.devResources && o.updatable) r.error = "--dev-resources and --updatable exclude each other";
  if (!o.screenshot.empty() && o.frames <= 0) {
    r.warning = "--screenshot needs --frames N: the frame to save is the last of N, so no screenshot is saved";
  }
  if (o.playLevel.drive && o.playLevel.level == 0) r.error = "--drive goes with --play-level";
  if (o.autopilot.levels > 0 && !o.autopilot.enabled) r.error = "--levels goes with --autopilot";
  if (o.autopilot.soakReport && !o.autopilot.enabled) r.error = "--soak-report goes with --autopilot";
  // Other runs keep the display's pace, and --frames counts frames of 1/60 s.
  if (frameRateGiven && (!o.headless || !o.autopilot.enabled || o.frames > 0)) {
    r.error = "--frame-rate goes with --headless --autopilot, without --frames";
  }
  if (o.autopilot.enabled && o.playLevel.drive) r.error = "--autopilot steers by itself; leave out --drive";
  // A window that shows nothing would only look hung.
  if (o.noDraw && !o.headless) r.error = "--no-draw goes with --headless";
  if (o.noDraw && !o.screenshot.empty()) r.error = "--no-draw draws no frame to save; leave out --screenshot";
  if (!o.replay.empty()) {
    // The replay brings its own seed, level, screen and frame length, and its input is the recorded one.
    if (!o.record.empty()) r.error = "--replay and --record exclude each other";
    if (o.seed) r.error = "--replay plays with the recorded seed; leave out --seed";
    // --drive needs no test of its own: with --play-level the level is above 0 and caught here,
    // and without it the check above has already failed. --levels is covered by --autopilot in the
    // same way.
    if (o.autopilot.enabled || o.playLevel.level > 0 || frameRateGiven || o.frames > 0 || o.engineDemo)
      r.error =
          "--replay takes its level, input and frames from the file; leave out --play-level, --drive, "
          "--autopilot, --frame-rate, --frames and --engine-demo";
  }
  // main hands the record file only to the GameLauncher, which an engine demo run does not create.
  if (!o.record.empty() && o.engineDemo) r.error = "--record records the game, not the engine demo";
  return r;
}

// Goes to stdout for --help and to stderr after a parse error. The defaults in the text (540x960,
// 60) are typed in by hand and must follow the option structs. --simulate is listed although
// ParseLaunchOptions does not know it: main passes such a command line to the simulator first.
std::string UsageText() {
  return "Usage: orerush [options]\n"
         "  --headless          run without a window (offscreen rendering)\n"
         "  --no-draw           with --headless: play without drawing frames (same game, much faster)\n"
         "  --dev-resources     read assets straight from the assets folder\n"
         "  --updatable         ask the update server for newer resource packs first\n"
         "  --data-dir DIR      keep the player's data in DIR\n"
         "  --assets DIR        read the assets (with --dev-resources) or the packs from DIR\n"
         "  --window WxH        window size in pixels (default 540x960)\n"
         "  --engine-demo       show the engine demo scene\n"
         "  --play-level N      show level N once the menu is reached, and play it\n"
         "  --drive X,Y         with --play-level: hold the joystick at X,Y (each -1..1)\n"
         "  --autopilot         play by itself: start, steer, sell, upgrade, fight, next level\n"
         "  --levels N          with --autopilot: quit after N levels\n"
         "  --soak-report       with --autopilot: print memory, pools, open forms and frame time per level\n"
         "  --frame-rate HZ     with --headless --autopilot: frames a game second (default 60)\n"
         "  --seed N            the run's random seed (0..4294967295); without it one is drawn and logged\n"
         "  --record FILE       write the seed and every frame's input to FILE (with --headless and no\n"
         "                      --frames or --autopilot: until the first level play ends)\n"
         "  --replay FILE       play a recorded run again through the same input; prints its end state\n"
         "  --frames N          quit after N frames\n"
         "  --quit-at-menu      print 'menu interactive' and quit once the menu waits for a tap\n"
         "  --screenshot FILE   with --frames: save the last frame as PNG\n"
         "  --simulate [--levels A-B] [--runs N] [--bots newcomer,average,strong] [--jobs J] [--seed S]\n"
         "             [--report DIR] [--data-dir DIR] [--money M]\n"
         "                      play levels with the bots, drawing off, and write a CSV and HTML report;\n"
         "                      M: the money at the first level (bots that shop spend it there)\n"
         "  --version           print the version\n"
         "  --help              print this help\n";
}

std::string NoDisplayReason(const LaunchOptions& options, const std::function<const char*(const char*)>& getenv) {
  if (options.headless) return {};
  // A variable that is set but empty counts as missing. With DISPLAY="" and
  // WAYLAND_DISPLAY="wayland-0" the run may start, as one of the three is enough. Only the
  // variables are looked at; no connection to a display is tried.
  auto set = [&getenv](const char* name) {
    const char* v = getenv(name);
    return v && *v;
  };
  if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return {};
  return "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless to play without a "
         "window";
}

// Only names the folder; main passes it to PrepareDataFolder. Empty variables are skipped, since
// an empty XDG_DATA_HOME would otherwise give "/orerush" at the root of the file system. The last
// choice is relative, so it depends on the working directory.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/orerush";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/orerush";
  return "orerush-data";
}

}  // namespace app
