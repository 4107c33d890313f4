// What an update does with a downloaded file before anything is replaced: the compressed form must
// have the length and hash code the version list gives and be a sound zip archive (ZipMemoryArchive),
// its one entry must be the expected name with the expected uncompressed length (checked before it
// is inflated) and hash code. Only then is it written, to a temporary file in the target folder that
// is renamed over the old one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

struct ExpectedFile {
  std::string name;  // the entry inside the compressed form, and the file name it is stored under
  int32_t length = 0;
  int32_t hashCode = 0;
  int32_t zipLength = 0;
  int32_t zipHashCode = 0;
};

// The verified content of `zipBytes`, or false with the reason in `error`.
bool ExtractVerifiedFile(const std::string& zipBytes, const ExpectedFile& expected, std::string& content,
                         std::string& error);

// Writes `bytes` as `folder`/`fileName` through a temporary file and a rename, creating the folder.
// `fileName` must be a plain file name (IsPlainFileName). False with the reason in `error`; the old
// file is then left as it was.
bool ReplaceFileSafely(const std::string& folder, std::string_view fileName, const std::string& bytes,
                       std::string& error);

// The suffix of the temporary files, so that a folder can be tidied after an interrupted update.
inline constexpr std::string_view kDownloadSuffix = ".download";

}  // namespace fw
