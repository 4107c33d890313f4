// Languages of the localization service. A language is stored and named by its member name
// ("English", "ChineseSimplified"), which is also the name of its dictionary.
#pragma once

#include <string_view>

namespace fw {

enum class Language {
  Unspecified,
  Arabic,
  ChineseSimplified,
  ChineseTraditional,
  Dutch,
  English,
  French,
  German,
  Hindi,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Polish,
  PortuguesePortugal,
  PortugueseBrazil,
  Russian,
  Spanish,
  Thai,
  Turkish,
  Vietnamese,
};

std::string_view LanguageName(Language language);
// False for a name that is no member of the enumeration (letter case counts).
bool TryParseLanguage(std::string_view name, Language& out);
// The language of a locale name such as "zh_CN.UTF-8", "pt-BR" or "ja"; Unspecified for "C", "POSIX"
// and languages not in the enumeration. A composite name ("LC_CTYPE=...;LC_MESSAGES=...") is read by
// its messages category.
Language LanguageFromLocaleName(std::string_view localeName);

}  // namespace fw
