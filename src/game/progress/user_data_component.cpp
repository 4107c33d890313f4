#include "game/progress/user_data_component.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ctime>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/config/config_manager.h"
#include "framework/data_node/data_node_manager.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/event/event_manager.h"
#include "framework/event/reference_pool.h"
#include "framework/setting/setting_manager.h"
#include "game/core/const.h"
#include "game/core/exit_time.h"
#include "game/core/gf.h"
#include "game/data/level_table.h"
#include "game/data/saturating.h"
#include "game/data/utility_ext_valuer.h"
#include "game/progress/user_data_changed_event_args.h"

namespace game {
namespace {

constexpr const char* kAd2MoneyLv = "AD2MONEY_LV";
constexpr const char* kCompleteLevels = "COMPLETE_LEVELS";
constexpr const char* kFbAdCount = "UserData.FB_AD_COUNT";
constexpr const char* kClickFbAdCount = "UserData.CLICK_FB_AD_COUNT";

std::string Key(std::string_view k) { return std::string(k); }

bool IsBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void UserDataComponent::Awake() {
  fw::FrameworkComponent::Awake();
  GF::UserData = this;
}

void UserDataComponent::OnDestroy() {
  if (GF::UserData == this) GF::UserData = nullptr;
  fw::FrameworkComponent::OnDestroy();
}

int UserDataComponent::MONEY() const {
  const int stored = GF::Setting->GetInt(Key(Const::UserData::MONEY), GF::Config->GetInt("DEFAULT_COINS"));
  if (stored < 0) {
    // The setter never stores it: a damaged record (or a negative default coins) is not shown as is.
    eng::Log::Warning("Stored {} {} is below 0; 0 is used.", Const::UserData::MONEY, stored);
    return 0;
  }
  return stored;
}

void UserDataComponent::SetMONEY(int value) {
  const int old = MONEY();
  const int stored = std::max(0, value);
  GF::Setting->SetInt(Key(Const::UserData::MONEY), stored);
  FireUserDataChanged(UserDataType::MONEY, old, stored);
}

void UserDataComponent::AddMONEY(int num) { SetMONEY(Saturating::Add(MONEY(), num)); }

int UserDataComponent::GAME_LEVEL() const {
  const int stored = GF::Setting->GetInt(Key(Const::UserData::GAME_LEVEL), 1);
  if (stored < 1) {
    eng::Log::Warning("Stored {} {} is below 1; 1 is used.", Const::UserData::GAME_LEVEL, stored);
    return 1;
  }
  return stored;
}

void UserDataComponent::SetGAME_LEVEL(int value) {
  const int old = GAME_LEVEL();
  value = std::max(1, value);
  if (!Const::RepeatLevel) {
    auto* levels = GF::DataTable->GetDataTable<LevelTable>();
    if (levels && levels->Count() > 0) {
      value = std::clamp(value, levels->MinIdDataRow()->Id(), levels->MaxIdDataRow()->Id());
    }
  }
  GF::Setting->SetInt(Key(Const::UserData::GAME_LEVEL), value);
  FireUserDataChanged(UserDataType::GAME_LEVEL, old, value);
}

void UserDataComponent::AddGAME_LEVEL(int num) { SetGAME_LEVEL(Saturating::Add(GAME_LEVEL(), num)); }

int UserDataComponent::GetCurrentLevelId() const {
  auto* levels = GF::DataTable->GetDataTable<LevelTable>();
  if (!levels || levels->Count() == 0) {
    eng::Log::Error("Can not get the current level: the level table is empty.");
    return 0;
  }
  const int last = levels->MaxIdDataRow()->Id();
  if (last < 1) {
    // Levels cycle through ids 1..last; without a positive id there is no cycle, so the one row that
    // certainly exists is played.
    eng::Log::Error("The level table has no positive id (largest {}); level {} is played.", last, last);
    return last;
  }
  // A positive remainder, in 64 bits: a stored level of 0, below or at the int limits still names a row.
  const std::int64_t index = ((static_cast<std::int64_t>(GAME_LEVEL()) - 1) % last + last) % last;
  return static_cast<int>(index) + 1;
}

int UserDataComponent::AD2MONEY_LV() const {
  const int stored = GF::Setting->GetInt(kAd2MoneyLv, 0);
  const int most = std::max(0, GF::Config->GetInt("AD2MONEY_LV_MAX"));
  if (stored < 0 || stored > most) {
    // The setter never stores such a value: the record is damaged, and the default is played.
    eng::Log::Warning("Stored {} {} is outside 0..{}; 0 is used.", kAd2MoneyLv, stored, most);
    return 0;
  }
  return stored;
}

void UserDataComponent::SetAD2MONEY_LV(int value) {
  const int old = AD2MONEY_LV();
  value = std::clamp(value, 0, std::max(0, GF::Config->GetInt("AD2MONEY_LV_MAX")));
  GF::Setting->SetInt(kAd2MoneyLv, value);
  FireUserDataChanged(UserDataType::AD2MONEY_LV, old, value);
}

int UserDataComponent::AD2MONEY() const {
  const int base = GF::Config->GetInt("AD2MONEY_BASE", 0);
  const int step = GF::Config->GetInt("AD2MONEY_EXT", 0);
  const int n = AD2MONEY_LV();
  // In floating point: a large configured step must not overflow an integer product.
  const double product = (static_cast<double>(n) * step + step) * n;
  return UtilityExt::Valuer::RoundToInt(static_cast<float>(base) + static_cast<float>(product) * 0.5f);
}

int UserDataComponent::GetMultiReward(int coinsNum, int multi) const { return Saturating::Mul(coinsNum, multi); }

void UserDataComponent::FireUserDataChanged(UserDataType type, std::any oldValue, std::any value) {
  auto* e = fw::ReferencePool::Acquire<UserDataChangedEventArgs>();
  GF::Event->Fire(this, e->Fill(type, std::move(oldValue), std::move(value)));
}

void UserDataComponent::AddCompleteLevel(int lvId, int starNum) {
  const std::string key = std::to_string(lvId);
  std::map<std::string, int> levels = GetCompleteLevels();
  auto it = levels.find(key);
  if (it != levels.end() && it->second >= starNum) return;
  levels[key] = starNum;
  GF::Setting->SetString(kCompleteLevels, nlohmann::json(levels).dump());
}

std::map<std::string, int> UserDataComponent::GetCompleteLevels() const {
  const std::string text = GF::Setting->GetString(kCompleteLevels, "");
  if (IsBlank(text)) return {};
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) {
    // A damaged record must not cost the player the game; it is rebuilt by the next completion.
    eng::Log::Error("Stored completed levels are unreadable: {}", text);
    return {};
  }
  std::map<std::string, int> levels;
  for (const auto& [key, stars] : parsed.items()) {
    const bool fits = stars.is_number_integer() && stars.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                      (stars.is_number_unsigned() ? stars.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                                  : stars.get<std::int64_t>() <= std::numeric_limits<int>::max());
    if (!fits) {
      eng::Log::Warning("Stored completed level '{}' has no star count that fits: {}; it is left out.", key,
                        // A list or object is named, not printed: printing recurses as deep as the text nests.
                        stars.is_structured() ? std::string(stars.type_name()) : stars.dump());
      continue;
    }
    levels.emplace(key, static_cast<int>(stars.get<std::int64_t>()));
  }
  return levels;
}

double UserDataComponent::GetLastPlayInterval() const {
  const std::string text = GF::Setting->GetString(Key(Const::UserData::EXIT_TIME), "");
  if (text.empty()) return 0.0;
  const auto exit = ParseExitTime(text);
  if (!exit) {
    eng::Log::Error("Stored exit time '{}' is unreadable.", text);
    return 0.0;
  }
  // In floating point: the clock's ticks span under 300 years each way, so the difference of two
  // readable times (a stored 1700 against today) can overflow them.
  using Minutes = std::chrono::duration<double, std::ratio<60>>;
  return Minutes(now().time_since_epoch()).count() - Minutes(exit->time_since_epoch()).count();
}

bool UserDataComponent::IsNewDay() const {
  const std::string text = GF::Setting->GetString(Key(Const::UserData::EXIT_TIME), "");
  const auto exit = ParseExitTime(text);
  if (!exit) {
    if (!text.empty()) eng::Log::Warning("Stored exit time '{}' is unreadable; today counts as a new day.", text);
    return true;
  }
  // Both instants as dates of the local zone: the stored time is UTC, and its UTC date would differ
  // from the local one for part of every day in any other zone.
  const std::time_t today = std::chrono::system_clock::to_time_t(now());
  const std::time_t last = std::chrono::system_clock::to_time_t(*exit);
  std::tm todayLocal{}, lastLocal{};
  localtime_r(&today, &todayLocal);
  localtime_r(&last, &lastLocal);
  return todayLocal.tm_year != lastLocal.tm_year || todayLocal.tm_mon != lastLocal.tm_mon ||
         todayLocal.tm_mday != lastLocal.tm_mday;
}

void UserDataComponent::InitUserSetting() {
  if (!IsNewDay()) return;
  GF::Setting->SetInt(Key(Const::UserData::SHOW_RATING_COUNT), 0);
  GF::Setting->SetInt(kFbAdCount, 0);
  GF::Setting->SetInt(kClickFbAdCount, 0);
}

void UserDataComponent::CheckAndShowRating(float ratio) {
  if (!GF::UI || !ratingDialogShown || !showRatingDialog) return;
  // A dialog still loading counts as open: a second check in the same frame would use up a prompt
  // that the dropped second opening never shows.
  if (ratingDialogShown(*GF::UI) || GF::Setting->GetBool("RATED_FIVE", false)) {
    return;
  }
  const std::string key(Const::UserData::SHOW_RATING_COUNT);
  int shown = GF::Setting->GetInt(key, 0);
  if (shown < 0) {
    eng::Log::Warning("Stored {} {} is below 0; 0 is used.", key, shown);
    shown = 0;
  }
  if (shown > 3) return;
  float u = 0.0f;
  if (draw) {
    u = draw();
  } else {
    u = GetWorld().GetRandom().Value();
  }
  if (u > ratio) return;
  GF::Setting->SetInt(key, Saturating::Add(shown, 1));
  showRatingDialog(*GF::UI);
}

void UserDataComponent::SetIntValue(const std::string& key, int value) { GF::DataNode->SetData(key, value); }

int UserDataComponent::GetIntValue(const std::string& key) {
  GF::DataNode->GetOrAddNode(key);
  return GF::DataNode->GetData<int>(key, 0);
}

void UserDataComponent::AddIntValue(const std::string& key, int num) {
  SetIntValue(key, Saturating::Add(GetIntValue(key), num));
}

}  // namespace game
