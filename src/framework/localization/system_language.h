// The device's language on a POSIX system. The texts' language is the locale of LC_ALL, else of
// LC_MESSAGES, else of LANG (the first one set and not empty wins, as POSIX orders them), read by name,
// so "zh_TW.UTF-8" gives traditional Chinese even where that locale is not installed (the C++ locale
// then falls back to "C"). Without any of them the C++ locale's name decides, as on Android.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/localization/language.h"

namespace fw {

// Reads one environment variable; nullopt when it is not set.
using EnvReader = std::function<std::optional<std::string>(std::string_view name)>;

// `fallback` is the language of the C++ locale, used when no variable names a locale. A variable
// that names "C", "POSIX" or a language the enumeration lacks gives Unspecified: it still wins over
// the ones below it.
Language SystemLanguageFrom(const EnvReader& env, Language fallback);
// The same over the process's environment.
Language SystemLanguageFromEnvironment(Language fallback);

}  // namespace fw
