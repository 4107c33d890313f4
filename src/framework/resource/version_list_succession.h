// Whether a downloaded (already verified) version list may take the place of the installed one. The
// installed version only rises: whoever answers for the update server could otherwise put back an
// older list that was validly signed in its day, and with it older packs, or the game's own packs
// in place of an update.
//   - a lower internal resource version is refused;
//   - the same version is "nothing new" when the lists are equal, and refused when they differ
//     (one version, one content);
//   - a list without a creation time never follows one that has it: it was made by an older builder.
#pragma once

#include <string>

#include "framework/resource/pack_version_list.h"

namespace fw {

enum class VersionListSuccession { Newer, Same, Refused };

// For Refused, `why` names both versions.
VersionListSuccession FollowsInstalled(const PackVersionList& downloaded, const PackVersionList& installed,
                                       std::string& why);

// "version 3 (made 2026-01-01 00:00:00 UTC)", or "version 3 (no creation time)".
std::string DescribeVersionList(const PackVersionList& list);

}  // namespace fw
