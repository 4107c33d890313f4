// The simulator's report: one CSV row per play, a summary per level and bot, and one HTML page that
// needs nothing from the network (inline SVG plots: win rate, time to win, ore collected, money
// earned and spent in the shop, upgrades bought and hits taken per level and bot, then the per-level table).
#pragma once

#include <string>
#include <vector>

#include "app/bots/play_record.h"
#include "app/simulator/simulate_options.h"

namespace app {

struct SimPlay {
  int level = 1;
  BotStrength bot = BotStrength::Newcomer;
  int run = 0;
  unsigned seed = 0;
  PlayRecord record;
};

struct LevelSummary {
  int level = 1;
  BotStrength bot = BotStrength::Newcomer;
  int plays = 0;
  int wins = 0;
  float winRate = 0.0f;
  float medianWinSeconds = 0.0f;  // of the won plays (0 without one)
  float medianOre = 0.0f;         // fragments picked up
  float medianMoney = 0.0f;       // money earned
  float meanUpgrades = 0.0f;
  float meanHitsTaken = 0.0f;
  float meanMoneySpent = 0.0f;  // in the shop, on the way to the level
  int startMoney = 0;
  float speed = 0.0f;  // game seconds a wall second of play
};

std::string CsvHeader();
std::string CsvRow(const SimPlay& play);
bool ParseCsvRow(const std::string& line, SimPlay& play);

std::vector<LevelSummary> Summarise(const std::vector<SimPlay>& plays);
std::string HtmlReport(const std::vector<LevelSummary>& summary, const std::string& title);
// "level bot: wins/plays (rate), median win s, median money, x real time", one line each.
std::string SummaryText(const std::vector<LevelSummary>& summary);

}  // namespace app
