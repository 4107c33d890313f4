// The player's data folder as the launcher prepares it: made if missing, then checked by writing a
// file into it. Checking a folder's mode bits is not enough: a folder on a read-only file system,
// under /proc, or one the process owns on a full disk fails only when something is written.
#pragma once

#include <string>

namespace app {

// Makes the folder (and its parents) and writes and removes a probe file in it. Answers why the
// folder can not keep the player's data ("can not be made: Not a directory", "is not a folder",
// "can not be written: ..."), or empty when it can.
std::string PrepareDataFolder(const std::string& folder);

}  // namespace app
