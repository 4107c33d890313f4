// One stored setting: a bool, an int, a float or a string. The variant's index is also the type
// code kept beside the value in the database, so the order of the alternatives must not change.
#pragma once

#include <string>
#include <variant>

namespace fw {

using SettingValue = std::variant<bool, int, float, std::string>;

enum class SettingType { Bool = 0, Int = 1, Float = 2, String = 3 };

inline SettingType SettingTypeOf(const SettingValue& v) { return static_cast<SettingType>(v.index()); }

}  // namespace fw
