/*
 * Two constant tables tie the language values to their names and to locale codes, and each lookup
 * scans a table from front to back. Names convert both ways by exact spelling. Locale names take a
 * longer path: the messages category is cut out, codeset and modifier are dropped, the rest is
 * lowercased and split into code and region. Chinese and Portuguese are decided by region or
 * script before the code table is asked.
 */
#include "framework/localization/language.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace fw {
namespace {

// Serves both directions, so a name written by LanguageName is read back by TryParseLanguage. The
// array size must match the rows: with too few rows the spare ones would be Unspecified with an
// empty name, and an empty string would then parse successfully.
constexpr std::array<std::pair<Language, std::string_view>, 21> kNames = {{
    {Language::Unspecified, "Unspecified"},
    {Language::Arabic, "Arabic"},
    {Language::ChineseSimplified, "ChineseSimplified"},
    {Language::ChineseTraditional, "ChineseTraditional"},
    {Language::Dutch, "Dutch"},
    {Language::English, "English"},
    {Language::French, "French"},
    {Language::German, "German"},
    {Language::Hindi, "Hindi"},
    {Language::Indonesian, "Indonesian"},
    {Language::Italian, "Italian"},
    {Language::Japanese, "Japanese"},
    {Language::Korean, "Korean"},
    {Language::Polish, "Polish"},
    {Language::PortuguesePortugal, "PortuguesePortugal"},
    {Language::PortugueseBrazil, "PortugueseBrazil"},
    {Language::Russian, "Russian"},
    {Language::Spanish, "Spanish"},
    {Language::Thai, "Thai"},
    {Language::Turkish, "Turkish"},
    {Language::Vietnamese, "Vietnamese"},
}};

// ISO 639-1 codes of the languages whose region does not change the language.
constexpr std::array<std::pair<std::string_view, Language>, 16> kCodes = {{
    {"ar", Language::Arabic},
    {"nl", Language::Dutch},
    {"en", Language::English},
    {"fr", Language::French},
    {"de", Language::German},
    {"hi", Language::Hindi},
    {"id", Language::Indonesian},
    {"it", Language::Italian},
    {"ja", Language::Japanese},
    {"ko", Language::Korean},
    {"pl", Language::Polish},
    {"ru", Language::Russian},
    {"es", Language::Spanish},
    {"th", Language::Thai},
    {"tr", Language::Turkish},
    {"vi", Language::Vietnamese},
}};

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a plain char above 127 can be.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string_view LanguageName(Language language) {
  for (const auto& [lang, name] : kNames) {
    if (lang == language) return name;
  }
  // Reached only by a value that is no enumerator, such as an integer cast to Language.
  return "Unspecified";
}

// `out` is written only on a match, so a caller's default survives a failed parse.
bool TryParseLanguage(std::string_view name, Language& out) {
  for (const auto& [lang, n] : kNames) {
    if (n == name) {
      out = lang;
      return true;
    }
  }
  return false;
}

Language LanguageFromLocaleName(std::string_view localeName) {
  // A locale whose categories differ is named "LC_CTYPE=...;LC_MESSAGES=...;...": the texts' language
  // is the messages category's.
  constexpr std::string_view kMessages = "LC_MESSAGES=";
  // "LC_CTYPE=C;LC_MESSAGES=de_DE.UTF-8;LC_TIME=C" becomes "de_DE.UTF-8". When the category comes
  // last there is no ';', and the npos count keeps the whole remainder.
  if (const size_t at = localeName.find(kMessages); at != std::string_view::npos) {
    localeName = localeName.substr(at + kMessages.size());
    localeName = localeName.substr(0, localeName.find(';'));
  }
  // "ll_RR.codeset@modifier": the codeset and modifier never change the language.
  const std::string name = Lower(localeName.substr(0, localeName.find_first_of(".@")));
  // Only the first separator splits: "zh_Hant_HK" gives code "zh" and rest "hant_hk". Without a
  // separator, as in "ja", the whole name is the code.
  const size_t sep = name.find_first_of("_-");
  const std::string code = name.substr(0, sep);
  const std::string rest = sep == std::string::npos ? std::string() : name.substr(sep + 1);
  if (code == "zh") {
    // Traditional script by its own tag or by the regions that write it.
    if (rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" || rest == "mo") {
      return Language::ChineseTraditional;
    }
    return Language::ChineseSimplified;
  }
  // Any region but "br" counts as Portugal, including none at all: "pt" and "pt_AO" both end
  // there.
  if (code == "pt") return rest == "br" ? Language::PortugueseBrazil : Language::PortuguesePortugal;
  for (const auto& [c, lang] : kCodes) {
    if (c == code) return lang;
  }
  return Language::Unspecified;
}

}  // namespace fw
