// The structure check in front of every pack and update archive: archives libzip writes pass; one
// that is wrong in a single place, the way a forged or damaged archive is, is refused and says why.
#include "framework/resource/zip_structure.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pack_test_support.h"

namespace {

using packs_test::TempFolder;
using packs_test::WriteZip;

// Writes the low byte first, as ZIP headers store numbers, and ignores bits above the 16th. It
// overwrites in place, so no offset moves; both bytes must already exist in the string.
void Put16(std::string& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
// Low half first, so 0x7FFFFFFF is stored as FF FF FF 7F.
void Put32(std::string& bytes, size_t at, uint32_t value) {
  Put16(bytes, at, value & 0xFFFF);
  Put16(bytes, at + 2, value >> 16);
}

// Where the headers of an archive without comment are.
struct Offsets {
  // Offset of the end of central directory record.
  size_t end;
  std::vector<size_t> central;  // one per entry, in directory order
  std::vector<size_t> local;
};
// Finds headers by searching for their signatures instead of following the archive's own offsets.
// This holds only while no entry's data contains such a signature, which the repeated letters used
// as content here ensure.
Offsets Find(const std::string& zip) {
  Offsets at;
  at.end = zip.rfind("PK\x05\x06");
  for (size_t p = zip.find("PK\x01\x02"); p != std::string::npos; p = zip.find("PK\x01\x02", p + 4)) {
    at.central.push_back(p);
  }
  // Local headers come before the directory, so the search stops at the first directory header.
  // The lists are matched by position: local[i] and central[i] describe the same entry as long as
  // both are in the same order.
  for (size_t p = zip.find("PK\x03\x04"); p != std::string::npos && p < at.central.front();
       p = zip.find("PK\x03\x04", p + 4)) {
    at.local.push_back(p);
  }
  return at;
}

// Sets a 16-bit field of the first entry in its local header and its central header.
void PutBoth16(std::string& zip, size_t localField, size_t centralField, uint32_t value) {
  // Offsets are looked up in the bytes as they are now. The same field needs two offsets because a
  // directory header has an additional two-byte field near its start, hence pairs such as 6 and 8,
  // or 8 and 10.
  const Offsets at = Find(zip);
  Put16(zip, at.local[0] + localField, value);
  Put16(zip, at.central[0] + centralField, value);
}

TEST(ZipStructure, ArchivesTheBuilderWritesPassWithTheirLayout) {
  TempFolder folder;
  const std::string text(5000, 'a');
  // WriteZip takes a std::map, so entries are written in byte order of their names. "Config/..."
  // comes first in both archives, since capitals sort before the small letters of "empty.txt", and
  // entries[0] below relies on that.
  WriteZip(folder, "d.zip", {{"Config/GameConfig.txt", text}, {"Language/en.json", "{}"}});
  WriteZip(folder, "s.zip", {{"Config/GameConfig.txt", text}, {"empty.txt", ""}}, /*store=*/true);
  for (const char* name : {"d.zip", "s.zip"}) {
    SCOPED_TRACE(name);
    const std::string zip = folder.Read(name);
    std::vector<fw::ZipEntryLayout> entries;
    std::string error;
    ASSERT_TRUE(fw::CheckZipStructure(zip, entries, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Config/GameConfig.txt");
    EXPECT_EQ(entries[0].size, text.size());
    EXPECT_EQ(zip.substr(entries[0].localHeaderOffset, 4), "PK\x03\x04");
    // The first entry's data may end before the next header but never run into it.
    EXPECT_LE(entries[0].dataOffset + entries[0].compressedSize, entries[1].localHeaderOffset);
  }
}

TEST(ZipStructure, AnArchiveWrongInOnePlaceIsRefused) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> edit;
    const char* logged;
  };
  // Each edit damages one aspect of an otherwise valid archive, and `logged` is the part of the
  // message that tells which check refused it. Where a value is stored in two places, both are
  // changed unless the disagreement itself is the case, so that no other check answers first.
  const Case cases[] = {
      {"cut short", [](std::string& z) { z.pop_back(); }, "no end of central directory record"},
      {"bytes between the directory and the end record", [](std::string& z) { z.insert(Find(z).end, "junk"); },
       "does not end where the end record starts"},
      {"another disk", [](std::string& z) { Put16(z, Find(z).end + 4, 1); }, "spans several disks"},
      {"more entries in the end record than in the directory",
       [](std::string& z) {
         // The end record holds the entry count twice, for this disk and in total. Both become 3
         // while the directory has two entries, leaving the directory as the only thing they
         // contradict.
         Put16(z, Find(z).end + 8, 3);
         Put16(z, Find(z).end + 10, 3);
       },
       "fewer entries than the end record says"},
      {"fewer entries in the end record",
       [](std::string& z) {
         // The reverse: a count of 1 leaves the second directory header unaccounted for.
         Put16(z, Find(z).end + 8, 1);
         Put16(z, Find(z).end + 10, 1);
       },
       "more than the end record's entries"},
      {"ZIP64 marker", [](std::string& z) { Put32(z, Find(z).central[0] + 24, 0xFFFFFFFF); }, "needs ZIP64"},
      {"encrypted", [](std::string& z) { PutBoth16(z, 6, 8, 1); }, "is encrypted"},
      {"sizes after the data", [](std::string& z) { PutBoth16(z, 6, 8, 8); }, "gives its sizes after its data"},
      {"bzip2", [](std::string& z) { PutBoth16(z, 8, 10, 12); }, "compressed with method 12"},
      {"a local header naming another file", [](std::string& z) { z[Find(z).local[0] + 30] = 'X'; },
       "has another name in its local header"},
      {"a local header with another size", [](std::string& z) { Put32(z, Find(z).local[0] + 22, 1); },
       "has another CRC or other sizes"},
      {"the directory pointing into the middle of an entry",
       [](std::string& z) { Put32(z, Find(z).central[1] + 42, 10); }, "has no local header where the directory says"},
      {"a local header offset past the directory",
       [](std::string& z) { Put32(z, Find(z).central[0] + 42, 0x7FFFFFFF); }, "has no room for its local header"},
      {"a second entry whose name is the first's",
       [](std::string& z) {
         // The name starts 30 bytes into a local header and 46 into a directory header. Changing
         // the second letter in both turns "ab" into "aa" without causing a mismatch between the
         // two headers.
         const Offsets at = Find(z);
         z[at.local[1] + 30 + 1] = 'a';
         z[at.central[1] + 46 + 1] = 'a';
       },
       "'aa' is there twice"},
      {"the first entry's data claiming the second's header",
       [](std::string& z) {
         const Offsets at = Find(z);
         // The space between the two headers, less the 30 fixed bytes but not the name. Data
         // begins after the two-byte name "aa", so this size ends at least two bytes inside the
         // second entry's header.
         const uint32_t grown = static_cast<uint32_t>(at.local[1] - at.local[0] - 30);
         Put32(z, at.local[0] + 18, grown);
         Put32(z, at.central[0] + 20, grown);
       },
       "overlap"},
  };
  TempFolder folder;
  // Two entries are needed for the cases that edit local[1] or central[1]. The names differ in one
  // letter so that a single byte can make them equal.
  WriteZip(folder, "base.zip", {{"aa", std::string(300, 'x')}, {"ab", std::string(300, 'y')}});
  const std::string base = folder.Read("base.zip");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string zip = base;
    c.edit(zip);
    // One placeholder element, so that a refused archive which had cleared or filled the vector
    // would show in its size.
    std::vector<fw::ZipEntryLayout> entries(1);
    std::string error;
    EXPECT_FALSE(fw::CheckZipStructure(zip, entries, error));
    EXPECT_NE(error.find(c.logged), std::string::npos) << error;
    EXPECT_EQ(entries.size(), 1u) << "the entries are left as they were";
  }
}

// Names are judged by whole path parts: ".." is refused as a part but "a..b" is an ordinary name.
// A slash may end a name, as in "Audio/", but may not begin it or leave an empty part in the
// middle. A backslash is refused.
TEST(ZipStructure, EntryNamesMustBePlainRelativePaths) {
  struct Case {
    const char* entry;
    bool taken;
  };
  const Case cases[] = {
      {"Config/GameConfig.txt", true}, {"Audio/", true},       {"a..b/c", true}, {"../evil.sh", false},
      {"Config/../../x", false},       {"/etc/passwd", false}, {"a//b", false},  {"./a", false},
      {"Config\\x.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    TempFolder folder;
    WriteZip(folder, "n.zip", {{c.entry, "data"}});
    std::vector<fw::ZipEntryLayout> entries;
    std::string error;
    EXPECT_EQ(fw::CheckZipStructure(folder.Read("n.zip"), entries, error), c.taken) << error;
  }
}

}  // namespace
