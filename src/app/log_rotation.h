// One earlier log is kept: a run moves the previous run's log to "<path>.1" (replacing an older one)
// before it opens its own, so the log of a run that went wrong survives the next start.
#pragma once

#include <string>

namespace app {

// False (with the reason in `error`) when an existing log could not be moved; the new run then
// writes over it.
bool KeepPreviousLog(const std::string& path, std::string& error);

}  // namespace app
