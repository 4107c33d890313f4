// What a data node can hold.
#pragma once

#include <string>
#include <variant>

namespace fw {

using DataNodeValue = std::variant<bool, int, float, std::string>;

}  // namespace fw
