/*
 * Turns the command line into options and back for two kinds of call: the series a person asks
 * for, and the single play a worker process gets. A series is read option by option up to the
 * first error, and the caller must check the error text before it uses the options. A play order
 * travels as a fixed row of strings, so PlayOrderArgs and ParsePlayOrder must agree on every
 * position.
 */
#include "app/simulator/simulate_options.h"

#include <charconv>
#include <sstream>

namespace app {
namespace {

constexpr const char* kSimulate = "--simulate";
constexpr const char* kPlay = "--simulate-play";

template <typename T>
bool Number(const std::string& text, T& out) {
  // from_chars stops at the first character that does not fit, so the whole text has to be used
  // up: "12" passes, while "12x", " 12" and an empty text fail. A number too large for the type
  // fails too and leaves out as it was.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool Float(const std::string& text, float& out) {
  std::istringstream in(text);
  in >> out;
  // Reading "0.5" runs into the end of the stream; "0.5x" stops before it and is refused.
  return in && in.eof();
}

}  // namespace

const char* BotName(BotStrength bot) {
  switch (bot) {
    case BotStrength::Newcomer:
      return "newcomer";
    case BotStrength::Average:
      return "average";
    case BotStrength::Strong:
      return "strong";
  }
  return "?";
}

bool BotByName(const std::string& name, BotStrength& bot) {
  for (BotStrength b : {BotStrength::Newcomer, BotStrength::Average, BotStrength::Strong}) {
    if (name == BotName(b)) {
      bot = b;
      return true;
    }
  }
  return false;
}

bool IsSimulatorCommand(const std::vector<std::string>& args) {
  return !args.empty() && (args.front() == kSimulate || args.front() == kPlay);
}

SimulateParse ParseSimulateOptions(const std::vector<std::string>& args) {
  SimulateParse r;
  SimulateOptions& o = r.options;
  size_t i = 0;
  if (i < args.size() && args[i] == kSimulate) ++i;
  // Takes the argument after the current one by moving the loop's own index, so the loop does not
  // read the value as an option. With none left it sets the error, which also ends the loop.
  auto value = [&](const std::string& name, std::string& out) {
    if (i + 1 >= args.size()) {
      r.error = name + " needs a value";
      return false;
    }
    out = args[++i];
    return true;
  };
  for (; i < args.size() && r.error.empty(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--levels") {
      if (!value(a, v)) break;
      const size_t dash = v.find('-');
      const std::string first = v.substr(0, dash);
      // "2-5" gives 2 and 5, and a lone "3" gives 3 for both ends. "5-" leaves the last part
      // empty, which Number refuses.
      const std::string last = dash == std::string::npos ? first : v.substr(dash + 1);
      if (!Number(first, o.firstLevel) || !Number(last, o.lastLevel) || o.firstLevel < 1 ||
          o.lastLevel < o.firstLevel) {
        r.error = "--levels takes A-B with 1 <= A <= B, not '" + v + "'";
      }
    } else if (a == "--runs") {
      if (value(a, v) && (!Number(v, o.runs) || o.runs < 1)) r.error = "--runs takes a count of 1 or more";
    } else if (a == "--jobs") {
      if (value(a, v) && (!Number(v, o.jobs) || o.jobs < 1)) r.error = "--jobs takes a count of 1 or more";
    } else if (a == "--seed") {
      if (value(a, v) && !Number(v, o.seed)) r.error = "--seed takes a whole number";
    } else if (a == "--money") {
      if (value(a, v) && (!Number(v, o.startMoney) || o.startMoney < 0)) r.error = "--money takes a sum of 0 or more";
    } else if (a == "--report") {
      if (value(a, v)) o.reportDir = v;
    } else if (a == "--data-dir") {
      if (value(a, v)) o.dataDir = v;
    } else if (a == "--bots") {
      if (!value(a, v)) break;
      // The named bots replace the default three instead of joining them.
      o.bots.clear();
      std::istringstream names(v);
      for (std::string name; std::getline(names, name, ',');) {
        BotStrength bot{};
        if (!BotByName(name, bot)) {
          r.error = "--bots takes newcomer, average and strong, not '" + name + "'";
          break;
        }
        o.bots.push_back(bot);
      }
      if (o.bots.empty() && r.error.empty()) r.error = "--bots names no bot";
    } else {
      r.error = "the simulator does not know '" + a + "'";
    }
  }
  return r;
}

std::vector<std::string> PlayOrderArgs(const PlayOrder& order) {
  // to_string writes six decimals, so a frame of 0.05 travels as "0.050000".
  return {kPlay,
          std::to_string(order.level),
          BotName(order.bot),
          std::to_string(order.run),
          std::to_string(order.seed),
          std::to_string(order.startMoney),
          order.dataDir,
          order.assetsRoot,
          order.resultFile,
          std::to_string(order.frameSeconds),
          std::to_string(order.timeLimit)};
}

bool ParsePlayOrder(const std::vector<std::string>& args, PlayOrder& order, std::string& error) {
  if (args.size() != 11 || args[0] != kPlay) {
    error = "a play order has 10 values after --simulate-play";
    return false;
  }
  // The fields are filled one after another, so a failed order may be half read and must not be
  // played.
  if (!Number(args[1], order.level) || !BotByName(args[2], order.bot) || !Number(args[3], order.run) ||
      !Number(args[4], order.seed) || !Number(args[5], order.startMoney) || !Float(args[9], order.frameSeconds) ||
      !Float(args[10], order.timeLimit)) {
    error = "a play order's values can not be read";
    return false;
  }
  order.dataDir = args[6];
  order.assetsRoot = args[7];
  order.resultFile = args[8];
  return true;
}

}  // namespace app
