// The device's language from the locale variables, in POSIX's order, read by name so that a locale the
// system has not installed still picks its language.
#include "framework/localization/system_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "framework/event/event_manager.h"
#include "framework/localization/localization_manager.h"
#include "framework/resource/resource_manager.h"

namespace {

struct EnvCase {
  const char* lcAll;  // null: not set
  const char* lcMessages;
  const char* lang;
  fw::Language expected;
};

TEST(SystemLanguage, LcAllThenLcMessagesThenLangDecideAndOnlyWithoutThemTheLocale) {
  const fw::Language locale = fw::Language::German;  // what the C++ locale would say
  const EnvCase cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", fw::Language::ChineseSimplified},
      {nullptr, nullptr, "zh_SG", fw::Language::ChineseSimplified},
      {nullptr, nullptr, "zh_TW.UTF-8", fw::Language::ChineseTraditional},
      {nullptr, nullptr, "zh_HK.Big5", fw::Language::ChineseTraditional},
      {nullptr, nullptr, "en_US.UTF-8", fw::Language::English},
      {nullptr, nullptr, "C", fw::Language::Unspecified},
      {nullptr, "zh_TW", "en_US", fw::Language::ChineseTraditional},
      {"zh_CN", "zh_TW", "en_US", fw::Language::ChineseSimplified},
      {"en_US", "zh_TW", "zh_CN", fw::Language::English},
      // "C" is a choice too: the variables below it are not asked.
      {"C", "zh_TW", "zh_CN", fw::Language::Unspecified},
      {nullptr, "C", "zh_CN", fw::Language::Unspecified},
      // An empty variable counts as not set.
      {"", "", "zh_TW", fw::Language::ChineseTraditional},
      {"", nullptr, "", locale},
      {nullptr, nullptr, nullptr, locale},
  };
  for (const EnvCase& c : cases) {
    std::map<std::string, std::string, std::less<>> env;
    if (c.lcAll) env["LC_ALL"] = c.lcAll;
    if (c.lcMessages) env["LC_MESSAGES"] = c.lcMessages;
    if (c.lang) env["LANG"] = c.lang;
    const fw::EnvReader reader = [&env](std::string_view name) -> std::optional<std::string> {
      auto it = env.find(name);
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
    const std::string label = std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "(unset)") +
                              " LC_MESSAGES=" + (c.lcMessages ? c.lcMessages : "(unset)") +
                              " LANG=" + (c.lang ? c.lang : "(unset)");
    EXPECT_EQ(fw::SystemLanguageFrom(reader, locale), c.expected) << label;
  }
}

// Saves and restores one variable of the process's environment.
class EnvVar {
 public:
  explicit EnvVar(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  void Set(const char* value) { ::setenv(name_, value, 1); }
  void Unset() { ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SystemLanguage, TheLocalizationServiceReadsTheVariablesOfALocaleThatIsNotInstalled) {
  EnvVar all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG");
  all.Unset();
  messages.Unset();
  fw::EventManager events;
  fw::ResourceManager resources("");
  // Debian installs no Chinese locale by default: the C++ locale can not be made, the name still counts.
  for (const auto& [name, expected] : {std::pair{"zh_TW.UTF-8", fw::Language::ChineseTraditional},
                                       std::pair{"zh_SG.UTF-8", fw::Language::ChineseSimplified},
                                       std::pair{"zh_HK", fw::Language::ChineseTraditional}}) {
    lang.Set(name);
    fw::LocalizationManager localization(events, resources);
    EXPECT_EQ(localization.SystemLanguage(), expected) << name;
  }
}

}  // namespace
