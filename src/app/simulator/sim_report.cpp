/*
 * Turns single simulated plays into files and summaries. CsvRow and ParseCsvRow carry a SimPlay to
 * text and back, Summarise folds the plays into one LevelSummary per level and bot, and
 * SummaryText and HtmlReport print those, the latter with an inline SVG chart for each of its
 * plots. The functions keep no state and do no file access; they take values and return text or
 * records. The charts rely on the order in which Summarise returns its groups.
 */
#include "app/simulator/sim_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace app {
namespace {

// Takes a copy because it sorts. An empty list gives 0, so a group without a win shows a median
// win time of 0. For an even count the middle two are averaged: 1, 2, 4, 9 gives 0.5 * (2 + 4) =
// 3.
float Median(std::vector<float> v) {
  if (v.empty()) return 0.0f;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5f * (v[n / 2 - 1] + v[n / 2]);
}

// Every comma ends a cell; there is no quoting. getline yields nothing after a final comma, so
// that empty cell is added by hand: "a,b," gives three cells.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) out.push_back(cell);
  if (!line.empty() && line.back() == ',') out.emplace_back();
  return out;
}

// Searches through the names OutcomeName gives, so reading and writing share one spelling. On an
// unknown name the output stays untouched.
bool OutcomeByName(const std::string& name, PlayRecord::Outcome& outcome) {
  for (PlayRecord::Outcome o : {PlayRecord::Outcome::NotStarted, PlayRecord::Outcome::Won, PlayRecord::Outcome::Lost,
                                PlayRecord::Outcome::TimeOut}) {
    if (name == PlayRecord::OutcomeName(o)) {
      outcome = o;
      return true;
    }
  }
  return false;
}

// Indexed by the bot's enum value: another strength needs a colour here and a place in the series
// loop of LineChart.
const char* kBotColours[] = {"#2a9d8f", "#e9c46a", "#e76f51"};

// Made for element text: quotes pass unchanged, so the result does not suit an attribute value.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

// One line per bot over the levels, with its points and axes.
std::string LineChart(const std::string& title, const std::string& unit, const std::vector<LevelSummary>& summary,
                      float (*value)(const LevelSummary&), float fixedTop) {
  constexpr float kW = 520, kH = 260, kLeft = 50, kRight = 110, kTop = 30, kBottom = 36;
  // Starts above any expected level so that the first summary replaces it through min. With no
  // summaries both ends are set to 1 below, which keeps the axis loop short.
  int first = 1 << 30, last = 0;
  float top = 0.0f;
  for (const LevelSummary& s : summary) {
    first = std::min(first, s.level);
    last = std::max(last, s.level);
    top = std::max(top, value(s));
  }
  if (summary.empty()) first = last = 1;
  // A fixed top wins; otherwise the largest value gets a tenth of headroom, so 50 gives 55.
  // All-zero data falls back to 1, because y() divides by top.
  top = fixedTop > 0.0f ? fixedTop : top > 0.0f ? top * 1.1f : 1.0f;
  const float plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
  // For levels 1 to 10 the plot is 360 wide, so level 4 lands at 50 + 360 * 3 / 9 = 170. A single
  // level would divide by zero and is put in the middle, at 230.
  auto x = [&](int level) {
    return kLeft +
           (last > first ? plotW * static_cast<float>(level - first) / static_cast<float>(last - first) : plotW * 0.5f);
  };
  // SVG counts y downwards, hence the 1 - v / top: zero lies on the bottom axis at 224 and top at
  // 30.
  auto y = [&](float v) { return kTop + plotH * (1.0f - v / top); };
  std::string svg = fmt::format(
      "<svg class=\"plot\" xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\">\n"
      "<text x=\"{2}\" y=\"18\" class=\"title\" font-size=\"14\" font-weight=\"bold\">{3}</text>\n"
      "<line x1=\"{2}\" y1=\"{4}\" x2=\"{2}\" y2=\"{5}\" class=\"axis\" stroke=\"#333\"/>"
      "<line x1=\"{2}\" y1=\"{5}\" x2=\"{6}\" y2=\"{5}\" class=\"axis\" stroke=\"#333\"/>\n",
      kW, kH, kLeft, Escape(title), kTop, kTop + plotH, kLeft + plotW);
  for (int t = 0; t <= 4; ++t) {
    // Five marks at quarters of the top. Below a top of 5 they get two decimals, as whole numbers
    // would show neighbouring marks alike; the inner {} takes that precision from the last
    // argument.
    const float v = top * static_cast<float>(t) / 4.0f;
    svg += fmt::format(
        "<text x=\"{}\" y=\"{:.1f}\" class=\"tick\" font-size=\"11\" fill=\"#444\" text-anchor=\"end\">{:.{}f}</text>",
        kLeft - 4, y(v) + 4, v, top < 5.0f ? 2 : 0);
    svg += fmt::format("<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" class=\"grid\" stroke=\"#e4e4e4\"/>\n",
                       kLeft, y(v), kLeft + plotW, y(v));
  }
  // Thins out the labels by whole-number division: levels 1 to 35 give a step of 3 and labels 1,
  // 4, up to 34. The minimum of 1 keeps the loop moving when the range is under 10.
  const int step = std::max(1, (last - first) / 10);
  for (int level = first; level <= last; level += step) {
    svg += fmt::format(
        "<text x=\"{:.1f}\" y=\"{}\" class=\"tick\" font-size=\"11\" fill=\"#444\" text-anchor=\"middle\">{}</text>",
        x(level), kTop + plotH + 14, level);
  }
  svg += fmt::format(
      "<text x=\"{:.1f}\" y=\"{}\" class=\"tick\" font-size=\"11\" fill=\"#444\" text-anchor=\"middle\">level</text>",
      kLeft + plotW * 0.5f, kH - 4);
  svg += fmt::format(
      "<text x=\"12\" y=\"{:.1f}\" class=\"tick\" font-size=\"11\" fill=\"#444\" transform=\"rotate(-90 12 {:.1f})\" "
      "text-anchor=\"middle\">{}</text>\n",
      kTop + plotH * 0.5f, kTop + plotH * 0.5f, Escape(unit));
  int legend = 0;
  for (BotStrength bot : {BotStrength::Newcomer, BotStrength::Average, BotStrength::Strong}) {
    std::string points, dots;
    // The points are joined in the order of the summary, so a bot's levels must come in ascending
    // order or the line runs back on itself.
    for (const LevelSummary& s : summary) {
      if (s.bot != bot) continue;
      points += fmt::format("{:.1f},{:.1f} ", x(s.level), y(value(s)));
      dots += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3\" fill=\"{}\"/>", x(s.level), y(value(s)),
                          kBotColours[static_cast<int>(bot)]);
    }
    // A bot without plays draws nothing and takes no legend row, since legend only counts up after
    // this test.
    if (points.empty()) continue;
    svg += fmt::format(
        "<polyline class=\"series bot-{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>{}\n",
        BotName(bot), kBotColours[static_cast<int>(bot)], points, dots);
    const float ly = kTop + 14.0f * static_cast<float>(legend++);
    svg += fmt::format(
        "<rect x=\"{}\" y=\"{:.1f}\" width=\"10\" height=\"10\" fill=\"{}\"/>"
        "<text x=\"{}\" y=\"{:.1f}\" class=\"tick\" font-size=\"11\" fill=\"#444\">{}</text>\n",
        kLeft + plotW + 12, ly, kBotColours[static_cast<int>(bot)], kLeft + plotW + 26, ly + 9, BotName(bot));
  }
  return svg + "</svg>\n";
}

}  // namespace

// The 26 names stand in the order of CsvRow's arguments and ParseCsvRow's indices; a column added
// or moved has to change in all three.
std::string CsvHeader() {
  return "level,bot,run,seed,outcome,reason,killer_level,killer_cargo,shots_fired,shots_landed,hits_taken,"
         "ore_ground,ore_picked_up,ore_sold,ore_lost_to_hits,ore_spent,start_cargo,start_upgrade_level,upgrades,"
         "start_money,money_earned,money_spent,idle_s,game_s,wall_s,load_wall_s";
}

// Times are rounded here, to two decimals for game time and three for wall time, so a row read
// back differs slightly from the play it came from.
std::string CsvRow(const SimPlay& p) {
  const PlayRecord& r = p.record;
  return fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{:.2f},{:.2f},{:.3f},{:.3f}",
                     p.level, BotName(p.bot), p.run, p.seed, PlayRecord::OutcomeName(r.outcome), r.reason,
                     r.killerLevel, r.killerCargo, r.shotsFired, r.shotsLanded, r.hitsTaken, r.oreGround, r.orePickedUp,
                     r.oreSold, r.oreLostToHits, r.oreSpent, r.startCargo, r.startUpgradeLevel, r.upgrades,
                     r.startMoney, r.moneyEarned, r.moneySpent, r.idleSeconds, r.gameSeconds, r.wallSeconds,
                     r.loadWallSeconds);
}

// The header line is refused as well: it has 26 cells, but stoi throws on "level". After false, p
// may be partly filled and should be dropped.
bool ParseCsvRow(const std::string& line, SimPlay& p) {
  const std::vector<std::string> c = Split(line);
  if (c.size() != 26) return false;
  PlayRecord& r = p.record;
  try {
    p.level = std::stoi(c[0]);
    if (!BotByName(c[1], p.bot) || !OutcomeByName(c[4], r.outcome)) return false;
    p.run = std::stoi(c[2]);
    p.seed = static_cast<unsigned>(std::stoul(c[3]));
    r.reason = c[5];
    // Listed in column order: the sixteen pointers take cells 6 to 21, and the times begin at 22.
    // A swapped pair would still parse, with the values in the wrong fields.
    int* ints[] = {&r.killerLevel,   &r.killerCargo, &r.shotsFired,  &r.shotsLanded,
                   &r.hitsTaken,     &r.oreGround,   &r.orePickedUp, &r.oreSold,
                   &r.oreLostToHits, &r.oreSpent,    &r.startCargo,  &r.startUpgradeLevel,
                   &r.upgrades,      &r.startMoney,  &r.moneyEarned, &r.moneySpent};
    for (size_t i = 0; i < std::size(ints); ++i) *ints[i] = std::stoi(c[6 + i]);
    r.idleSeconds = std::stof(c[22]);
    r.gameSeconds = std::stof(c[23]);
    r.wallSeconds = std::stod(c[24]);
    r.loadWallSeconds = std::stod(c[25]);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::vector<LevelSummary> Summarise(const std::vector<SimPlay>& plays) {
  // The map sorts by level, then by bot, which gives the output the order LineChart needs. The
  // groups hold pointers into plays, so nothing is copied. A group exists only once a play is in
  // it, so the divisions by s.plays below never meet zero.
  std::map<std::pair<int, int>, std::vector<const SimPlay*>> groups;
  for (const SimPlay& p : plays) groups[{p.level, static_cast<int>(p.bot)}].push_back(&p);
  std::vector<LevelSummary> out;
  for (const auto& [key, group] : groups) {
    LevelSummary s;
    s.level = key.first;
    s.bot = static_cast<BotStrength>(key.second);
    s.plays = static_cast<int>(group.size());
    std::vector<float> winTimes, ore, money;
    double upgrades = 0, hits = 0, spent = 0, game = 0, wall = 0;
    for (const SimPlay* p : group) {
      const PlayRecord& r = p->record;
      if (r.Won()) {
        ++s.wins;
        // Only won plays add a time, while ore, money and the sums take in every play of the
        // group.
        winTimes.push_back(r.gameSeconds);
      }
      ore.push_back(static_cast<float>(r.orePickedUp));
      money.push_back(static_cast<float>(r.moneyEarned));
      upgrades += r.upgrades;
      hits += r.hitsTaken;
      spent += r.moneySpent;
      game += r.gameSeconds;
      wall += r.wallSeconds;
      // Overwritten on each pass, so the summary shows the start money of the group's last play.
      s.startMoney = r.startMoney;
    }
    s.winRate = static_cast<float>(s.wins) / static_cast<float>(s.plays);
    s.medianWinSeconds = Median(winTimes);
    s.medianOre = Median(ore);
    s.medianMoney = Median(money);
    s.meanUpgrades = static_cast<float>(upgrades / s.plays);
    s.meanHitsTaken = static_cast<float>(hits / s.plays);
    s.meanMoneySpent = static_cast<float>(spent / s.plays);
    // Total game time over total wall time, so long plays weigh more: 600 game seconds in 20 wall
    // seconds give 30. Without any wall time it is 0.
    s.speed = wall > 0.0 ? static_cast<float>(game / wall) : 0.0f;
    out.push_back(s);
  }
  return out;
}

std::string SummaryText(const std::vector<LevelSummary>& summary) {
  std::string out;
  for (const LevelSummary& s : summary) {
    // The fixed widths keep the columns aligned from line to line. The rate is stored as a share,
    // so 0.25 prints as 25 %.
    out += fmt::format(
        "level {:2} {:8}: won {:3}/{:<3} ({:3.0f} %), median win {:5.1f} s, median money {:5.0f}, "
        "spent {:4.0f}, start money {:5}, {:4.0f}x real time\n",
        s.level, BotName(s.bot), s.wins, s.plays, s.winRate * 100.0f, s.medianWinSeconds, s.medianMoney,
        s.meanMoneySpent, s.startMoney, s.speed);
  }
  return out;
}

std::string HtmlReport(const std::vector<LevelSummary>& summary, const std::string& title) {
  // The CSS braces are doubled because fmt would read single ones as fields; {0} puts the escaped
  // title in both the head and the heading.
  std::string html = fmt::format(
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>{0}</title>\n<style>\n"
      "body{{font-family:sans-serif;margin:20px;background:#fafafa;color:#222}}\n"
      ".plot{{background:#fff;border:1px solid #ddd;margin:6px}}\n.title{{font-size:14px;font-weight:bold}}\n"
      ".tick{{font-size:11px;fill:#444}}\n.axis{{stroke:#333}}\n.grid{{stroke:#eee}}\n"
      "table{{border-collapse:collapse;font-size:13px}}td,th{{border:1px solid #ccc;padding:3px "
      "8px;text-align:right}}\n"
      "</style></head><body>\n<h1>{0}</h1>\n<div class=\"plots\">\n",
      Escape(title));
  struct Plot {
    const char* title;
    const char* unit;
    float (*value)(const LevelSummary&);
    float top;  // 0: from the data
  };
  // Lambdas without captures convert to the plain function pointer in Plot; one with a capture
  // would not compile. Only the win rate has a fixed top, so its chart runs from 0 to 1 whatever
  // the data.
  const Plot plots[] = {
      {"Win rate", "share of plays won", [](const LevelSummary& s) { return s.winRate; }, 1.0f},
      {"Time to win (median of won plays)", "game seconds", [](const LevelSummary& s) { return s.medianWinSeconds; },
       0.0f},
      {"Ore collected (median)", "fragments", [](const LevelSummary& s) { return s.medianOre; }, 0.0f},
      {"Money earned (median)", "coins", [](const LevelSummary& s) { return s.medianMoney; }, 0.0f},
      {"Money spent in the shop (mean)", "coins", [](const LevelSummary& s) { return s.meanMoneySpent; }, 0.0f},
      {"Upgrades bought (mean)", "upgrade levels", [](const LevelSummary& s) { return s.meanUpgrades; }, 0.0f},
      {"Hits taken (mean)", "hits", [](const LevelSummary& s) { return s.meanHitsTaken; }, 0.0f},
  };
  for (const Plot& p : plots) html += LineChart(p.title, p.unit, summary, p.value, p.top);
  html +=
      "</div>\n<h2>Per level</h2>\n<table class=\"levels\">\n<tr><th>level</th><th>bot</th><th>plays</th>"
      "<th>won</th><th>win rate</th><th>median time to win (s)</th><th>median ore</th><th>median money</th>"
      "<th>money spent</th><th>upgrades</th><th>hits taken</th><th>start money</th><th>x real time</th></tr>\n";
  // The cells must follow the order of the header row above, which has thirteen columns.
  for (const LevelSummary& s : summary) {
    html += fmt::format(
        "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{:.0f} %</td><td>{:.1f}</td><td>{:.0f}</td>"
        "<td>{:.0f}</td><td>{:.0f}</td><td>{:.2f}</td><td>{:.1f}</td><td>{}</td><td>{:.0f}</td></tr>\n",
        s.level, BotName(s.bot), s.plays, s.wins, s.winRate * 100.0f, s.medianWinSeconds, s.medianOre, s.medianMoney,
        s.meanMoneySpent, s.meanUpgrades, s.meanHitsTaken, s.startMoney, s.speed);
  }
  return html + "</table>\n</body></html>\n";
}

}  // namespace app
