/*
 * Decides whether a downloaded version list may take the place of the installed one, by version
 * number first and by content or creation time after that. A refusal carries the descriptions of
 * both lists in its reason; the other outcomes leave the reason string as it was.
 */
#include "framework/resource/version_list_succession.h"

#include <ctime>

namespace fw {

std::string DescribeVersionList(const PackVersionList& list) {
  std::string text = "version " + std::to_string(list.internalResourceVersion);
  const std::time_t created = static_cast<std::time_t>(list.createdAt);
  std::tm utc{};
  char stamp[32];
  // Zero stands for no creation time, and a time that can not be converted or formatted gets the
  // same wording. A createdAt of 86400 gives 1970-01-02 00:00:00.
  if (list.createdAt == 0 || !gmtime_r(&created, &utc) ||
      std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc) == 0) {
    return text + " (no creation time)";
  }
  return text + " (made " + stamp + " UTC)";
}

VersionListSuccession FollowsInstalled(const PackVersionList& downloaded, const PackVersionList& installed,
                                       std::string& why) {
  const std::string both =
      "the downloaded list is " + DescribeVersionList(downloaded) + ", the installed " + DescribeVersionList(installed);
  if (downloaded.internalResourceVersion < installed.internalResourceVersion) {
    why = "it is older than the installed one: " + both;
    return VersionListSuccession::Refused;
  }
  if (downloaded.internalResourceVersion == installed.internalResourceVersion) {
    if (downloaded == installed) return VersionListSuccession::Same;
    why = "it has the installed one's version but other content: " + both;
    return VersionListSuccession::Refused;
  }
  // The version is already higher here, for example 6 over 5. The two times are not compared with
  // each other; only a list that lacks one where the installed list has it is refused.
  if (downloaded.createdAt == 0 && installed.createdAt != 0) {
    why = "it has no creation time, so an older builder made it than the installed one: " + both;
    return VersionListSuccession::Refused;
  }
  return VersionListSuccession::Newer;
}

}  // namespace fw
