/*
 * Reads one key as a concrete type by trying the accepted stored types in turn through Find, which
 * matches exact types only. A missing key and a value of an unaccepted type give the same empty
 * result; Has tells the two apart.
 */
#include "game/entities/entity_parms.h"

namespace game {

std::optional<float> EntityParm::Float(const EntityParmMap& parms, std::string_view key) {
  if (const float* f = Find<float>(parms, key)) return *f;
  if (const double* d = Find<double>(parms, key)) return static_cast<float>(*d);
  if (const int* i = Find<int>(parms, key)) return static_cast<float>(*i);
  return std::nullopt;
}

std::optional<int> EntityParm::Int(const EntityParmMap& parms, std::string_view key) {
  // Only int and long are tried, so 3.0f under the key gives nothing, while Float does accept an
  // int 3.
  if (const int* i = Find<int>(parms, key)) return *i;
  if (const long* l = Find<long>(parms, key)) return static_cast<int>(*l);
  return std::nullopt;
}

std::optional<bool> EntityParm::Bool(const EntityParmMap& parms, std::string_view key) {
  if (const bool* b = Find<bool>(parms, key)) return *b;
  return std::nullopt;
}

std::optional<eng::Vec3> EntityParm::Vec3(const EntityParmMap& parms, std::string_view key) {
  if (const eng::Vec3* v = Find<eng::Vec3>(parms, key)) return *v;
  return std::nullopt;
}

std::optional<std::string> EntityParm::Text(const EntityParmMap& parms, std::string_view key) {
  if (const std::string* s = Find<std::string>(parms, key)) return *s;
  if (const std::string_view* v = Find<std::string_view>(parms, key)) return std::string(*v);
  // A null C string counts as absent, because a std::string must not be built from null.
  if (const char* const* c = Find<const char*>(parms, key)) return *c ? std::optional<std::string>(*c) : std::nullopt;
  return std::nullopt;
}

}  // namespace game
