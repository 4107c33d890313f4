// Names that come from the update server choose files in the data folder and addresses on the
// server, so only plain names are taken: letters, digits, '_', '-' and '.', not starting with '.',
// at most 64 characters. That excludes paths, "..", absolute names and drive letters.
#pragma once

#include <string_view>

namespace fw {

bool IsPlainFileName(std::string_view name);

}  // namespace fw
