/*
 * Reads typed values out of a form's parameter dictionary. Find does the lookup, and the getters
 * test the stored std::any against each type they accept. They use the pointer form of any_cast,
 * which gives null on a mismatch instead of throwing, so a wrong type ends as an empty optional.
 */
#include "game/ui/ui_parms.h"

#include <fmt/format.h>

namespace game {

const std::any* UIParm::Find(const UIParmMap& parms, std::string_view key) {
  // The map's std::less<> lets it search by string_view without building a std::string.
  auto it = parms.find(key);
  return it == parms.end() ? nullptr : &it->second;
}

std::optional<bool> UIParm::GetBool(const UIParmMap& parms, std::string_view key) {
  if (const bool* b = Get<bool>(parms, key)) return *b;
  return std::nullopt;
}

std::optional<int> UIParm::GetInt(const UIParmMap& parms, std::string_view key) {
  const std::any* v = Find(parms, key);
  if (!v) return std::nullopt;
  // any_cast matches the exact type, so each integer type needs its own test; a stored true gives
  // no value here.
  if (const int* i = std::any_cast<int>(v)) return *i;
  if (const long* l = std::any_cast<long>(v)) return static_cast<int>(*l);
  if (const long long* ll = std::any_cast<long long>(v)) return static_cast<int>(*ll);
  if (const unsigned* u = std::any_cast<unsigned>(v)) return static_cast<int>(*u);
  if (const short* s = std::any_cast<short>(v)) return *s;
  return std::nullopt;
}

std::optional<std::string> UIParm::GetText(const UIParmMap& parms, std::string_view key) {
  const std::any* v = Find(parms, key);
  if (!v) return std::nullopt;
  return ToText(*v);
}

std::optional<std::string> UIParm::ToText(const std::any& value) {
  if (const auto* s = std::any_cast<std::string>(&value)) return *s;
  if (const auto* sv = std::any_cast<std::string_view>(&value)) return std::string(*sv);
  // A null C string becomes an empty text, because constructing std::string from null is
  // undefined.
  if (const auto* c = std::any_cast<const char*>(&value)) return *c ? std::string(*c) : std::string();
  if (const auto* b = std::any_cast<bool>(&value)) return std::string(*b ? "True" : "False");
  if (const auto* i = std::any_cast<int>(&value)) return fmt::format("{}", *i);
  if (const auto* l = std::any_cast<long>(&value)) return fmt::format("{}", *l);
  if (const auto* ll = std::any_cast<long long>(&value)) return fmt::format("{}", *ll);
  if (const auto* f = std::any_cast<float>(&value)) return fmt::format("{}", *f);
  if (const auto* d = std::any_cast<double>(&value)) return fmt::format("{}", *d);
  return std::nullopt;
}

}  // namespace game
