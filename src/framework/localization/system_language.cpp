/*
 * Chooses a language from locale variables through a lookup passed in as a function, so one loop
 * serves the process environment and any other source.
 */
#include "framework/localization/system_language.h"

#include <cstdlib>

namespace fw {

Language SystemLanguageFrom(const EnvReader& env, Language fallback) {
  for (std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::optional<std::string> value = env(name);
    if (value && !value->empty()) return LanguageFromLocaleName(*value);
  }
  return fallback;
}

Language SystemLanguageFromEnvironment(Language fallback) {
  return SystemLanguageFrom(
      [](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminated string, which a string_view does not guarantee.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
      },
      fallback);
}

}  // namespace fw
