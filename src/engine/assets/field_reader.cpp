/*
 * Reads typed values out of one JSON object. A value getter finds its field through Lookup and
 * answers the fallback when it is missing or null; a wrong type also gives the fallback, but
 * records an error through Fail, so reading goes on. Lookup remembers the keys asked for, which
 * lets UnreadKeys list the leftovers once reading is done. Node references are not looked up
 * during reading but queued with a callback.
 */
#include "engine/assets/field_reader.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>

#include "engine/core/log.h"

namespace eng {

using nlohmann::json;

FieldReader::FieldReader(const json& fields, std::string context, Node* root, std::vector<PendingReference>* references)
    : fields_(fields), context_(std::move(context)), root_(root), references_(references) {}

// Does not mark the key as read, so a key that is only tested here still appears in UnreadKeys.
bool FieldReader::Has(std::string_view key) const {
  if (!fields_.is_object()) return false;
  auto it = fields_.find(key);
  return it != fields_.end() && !it->is_null();
}

const json* FieldReader::Lookup(std::string_view key) {
  if (!fields_.is_object()) return nullptr;
  // Noted before the search, so a field that is null or of the wrong type still counts as read.
  read_.emplace(key);
  auto it = fields_.find(key);
  if (it == fields_.end() || it->is_null()) return nullptr;
  return &*it;
}

void FieldReader::Fail(std::string_view key, std::string_view message) {
  errors_.push_back(fmt::format("{}, field '{}': {}", context_, key, message));
}

bool FieldReader::Bool(std::string_view key, bool fallback) {
  const json* v = Lookup(key);
  if (!v) return fallback;
  if (!v->is_boolean()) {
    Fail(key, "expected true or false");
    return fallback;
  }
  return v->get<bool>();
}

int FieldReader::Int(std::string_view key, int fallback) {
  const json* v = Lookup(key);
  if (!v) return fallback;
  // Unsigned comes first because the library's is_number_integer is true for unsigned values as
  // well. 3000000000 lands here, is above INT_MAX (2147483647) and goes on to the error at the
  // end.
  if (v->is_number_unsigned()) {
    auto u = v->get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
  } else if (v->is_number_integer()) {
    auto i = v->get<std::int64_t>();
    if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
  } else if (v->is_number_float()) {
    // Tools that write every number as a double still mean an integer by 3.0.
    double d = v->get<double>();
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined; 3.5 already fails the floor test.
    if (std::floor(d) == d && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
  }
  Fail(key, "expected a 32-bit integer");
  return fallback;
}

float FieldReader::Float(std::string_view key, float fallback) {
  const json* v = Lookup(key);
  if (!v) return fallback;
  // Whole numbers pass too, so 2 reads as 2.0.
  if (!v->is_number()) {
    Fail(key, "expected a number");
    return fallback;
  }
  return v->get<float>();
}

std::string FieldReader::String(std::string_view key, std::string fallback) {
  const json* v = Lookup(key);
  if (!v) return fallback;
  if (!v->is_string()) {
    Fail(key, "expected a string");
    return fallback;
  }
  return v->get<std::string>();
}

// False means either a missing field, which is no error, or a malformed one, which is recorded.
// The length must match `count` exactly, and `out` needs room for that many floats.
bool FieldReader::ReadFloats(std::string_view key, int count, float* out) {
  const json* v = Lookup(key);
  if (!v) return false;
  bool ok = v->is_array() && v->size() == static_cast<size_t>(count);
  // All elements are checked before the first is written, so `out` is untouched on failure.
  for (size_t i = 0; ok && i < v->size(); ++i) ok = (*v)[i].is_number();
  if (!ok) {
    Fail(key, fmt::format("expected {} numbers", count));
    return false;
  }
  for (int i = 0; i < count; ++i) out[i] = (*v)[static_cast<size_t>(i)].get<float>();
  return true;
}

eng::Vec2 FieldReader::Vec2(std::string_view key, const eng::Vec2& fallback) {
  float f[2];
  return ReadFloats(key, 2, f) ? eng::Vec2(f[0], f[1]) : fallback;
}

eng::Vec3 FieldReader::Vec3(std::string_view key, const eng::Vec3& fallback) {
  float f[3];
  return ReadFloats(key, 3, f) ? eng::Vec3(f[0], f[1], f[2]) : fallback;
}

eng::Vec4 FieldReader::Vec4(std::string_view key, const eng::Vec4& fallback) {
  float f[4];
  return ReadFloats(key, 4, f) ? eng::Vec4(f[0], f[1], f[2], f[3]) : fallback;
}

eng::Color FieldReader::Color(std::string_view key, const eng::Color& fallback) {
  const json* v = Lookup(key);
  if (!v) return fallback;
  if (v->is_string()) {
    eng::Color c;
    // Text that does not parse falls through to the same error as a list of the wrong shape.
    if (eng::Color::TryParseHtml(v->get<std::string>(), c)) return c;
  } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
    bool numbers = true;
    for (const auto& e : *v) numbers = numbers && e.is_number();
    if (numbers) {
      // Alpha is 1 when the list has three numbers: [1, 0.5, 0] is opaque.
      return eng::Color((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                        v->size() == 4 ? (*v)[3].get<float>() : 1.0f);
    }
  }
  Fail(key, "expected 3 or 4 numbers or an HTML colour such as \"#RRGGBB\"");
  return fallback;
}

// The field holds three Euler angles, so a list of four quaternion components is reported as an
// error.
eng::Quat FieldReader::Quat(std::string_view key, const eng::Quat& fallback) {
  float f[3];
  return ReadFloats(key, 3, f) ? Euler(f[0], f[1], f[2]) : fallback;
}

std::vector<std::string> FieldReader::StringList(std::string_view key, std::vector<std::string> fallback) {
  const json* v = Lookup(key);
  if (!v) return fallback;
  // An empty list is valid and replaces the fallback.
  bool ok = v->is_array();
  for (size_t i = 0; ok && i < v->size(); ++i) ok = (*v)[i].is_string();
  if (!ok) {
    Fail(key, "expected a list of strings");
    return fallback;
  }
  return v->get<std::vector<std::string>>();
}

// A missing field answers one shared null value and records no error, so callers test is_null()
// and check the type themselves.
const json& FieldReader::Json(std::string_view key) {
  static const json kNull;
  const json* v = Lookup(key);
  return v ? *v : kNull;
}

// QueueReference queues exactly one path for this form, and the callback takes the first node on
// that ground.
void FieldReader::NodeRef(std::string_view key, std::function<void(Node*)> set) {
  QueueReference(key, false, [set = std::move(set)](const std::vector<Node*>& nodes, const std::vector<std::string>&) {
    set(nodes.front());
    return std::string();
  });
}

void FieldReader::NodeRefList(std::string_view key, std::function<void(std::vector<Node*>)> set) {
  QueueReference(key, true, [set = std::move(set)](const std::vector<Node*>& nodes, const std::vector<std::string>&) {
    set(nodes);
    return std::string();
  });
}

// A missing or null field queues nothing, so this reader then leaves the target as it was. A
// reference is queued whole or not at all: one bad path refuses the full list.
void FieldReader::QueueReference(std::string_view key, bool list, Apply apply) {
  const json* v = Lookup(key);
  if (!v) return;
  std::vector<std::string> paths;
  if (!list && v->is_string()) {
    paths.push_back(v->get<std::string>());
  } else if (list && v->is_array()) {
    for (const auto& e : *v) {
      if (!e.is_string()) {
        paths.clear();
        break;
      }
      paths.push_back(e.get<std::string>());
    }
    // The clear() above makes the sizes differ for a list with a non-string: ["a", 5] compares 0
    // with 2. An empty list compares 0 with 0 and is queued without paths.
    if (paths.size() != v->size()) {
      Fail(key, "expected a list of node paths");
      return;
    }
  } else {
    Fail(key, list ? "expected a list of node paths" : "expected a node path");
    return;
  }
  for (const auto& p : paths) {
    if (p.empty()) {
      Fail(key, "an empty node path (\".\" names the root)");
      return;
    }
  }
  // Comes after the path checks, so a malformed path is reported as such even where references can
  // not be resolved.
  if (!references_ || !root_) {
    Fail(key, "node references can not be resolved here");
    return;
  }
  // The context is stored as finished text, so a later message can name the field without this
  // reader.
  references_->push_back({root_, std::move(paths), fmt::format("{}, field '{}'", context_, key), std::move(apply)});
}

// Meaningful only after all getters have run; before that, fields still to be read are listed too.
std::vector<std::string> FieldReader::UnreadKeys() const {
  std::vector<std::string> keys;
  if (!fields_.is_object()) return keys;
  for (auto it = fields_.begin(); it != fields_.end(); ++it) {
    if (!read_.contains(it.key())) keys.push_back(it.key());
  }
  return keys;
}

}  // namespace eng
