// The update server's version file and the packs' version list. The first byte picks which reader
// gets the rest, so one corpus holds both kinds of file.
#include <string>

#include "framework/resource/pack_version_list.h"
#include "framework/resource/version_info.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLogs(), true);
  (void)ready;
  if (size == 0) return 0;
  const std::string text(fuzz::AsText(data + 1, size - 1));
  std::string error;
  if (data[0] & 1) {
    fw::PackVersionList list;
    if (fw::PackVersionList::Parse(text, list, error)) {
      // What was read must write back and read again the same.
      fw::PackVersionList again;
      if (!fw::PackVersionList::Parse(list.ToJson(), again, error) || again.packs != list.packs ||
          again.internalResourceVersion != list.internalResourceVersion) {
        __builtin_trap();
      }
      for (const fw::PackVersionInfo& pack : list.packs) (void)list.Find(pack.name);
    }
  } else {
    fw::VersionInfo info;
    fw::VersionInfo::Parse(text, info, error);
  }
  return 0;
}
