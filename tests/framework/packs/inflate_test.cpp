// Our inflate against what libzip's deflate writes, and against hand-made streams that are wrong in
// the ways a hostile pack would be.
#include "framework/resource/inflate.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/resource/zip_structure.h"
#include "pack_test_support.h"

namespace {

using packs_test::TempFolder;
using packs_test::WriteZip;

// A round trip: libzip packs each content into an archive, the structure check locates the
// compressed bytes, and Inflate must give the content back.
TEST(Inflate, DecodesWhatDeflateWrites) {
  // The fixed seed makes the same noise on every run. Random bytes hardly compress, which leads
  // deflate to store them.
  std::mt19937 rng(7);
  std::string noise(200000, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  // The changing number keeps the text from being one plain repetition, so literals and copies
  // mix.
  std::string text;
  while (text.size() < 300000) text += "ore " + std::to_string(text.size() % 977) + " rush\n";
  const std::vector<std::pair<std::string, std::string>> contents = {
      {"one byte", "x"},
      {"a long run (copies overlapping what they write)", std::string(100000, 'a')},
      {"text over several blocks", text},
      {"noise (stored blocks)", noise},
  };
  for (const auto& [name, content] : contents) {
    SCOPED_TRACE(name);
    TempFolder folder;
    WriteZip(folder, "d.zip", {{"e", content}});
    // Must outlive the Inflate call, which reads through a view into this string.
    const std::string zip = folder.Read("d.zip");
    std::vector<fw::ZipEntryLayout> entries;
    std::string error;
    ASSERT_TRUE(fw::CheckZipStructure(zip, entries, error)) << error;
    std::string out;
    ASSERT_TRUE(fw::Inflate(std::string_view(zip).substr(entries[0].dataOffset, entries[0].compressedSize),
                            content.size(), out, error))
        << error;
    // Compares inside EXPECT_TRUE so that a failure does not print hundreds of kilobytes.
    EXPECT_TRUE(out == content);
  }
}

TEST(Inflate, RefusesDamagedStreamsAndKeepsToTheDeclaredSize) {
  // A stored block: final, type 0, length 3 and its complement, "abc".
  const std::string stored(
      "\x01\x03\x00\xfc\xff"
      "abc",
      8);
  struct Case {
    const char* name;
    std::string stream;
    size_t size;
    const char* logged;  // empty: taken
  };
  // Streams are given with explicit lengths because they hold zero bytes, where a plain literal
  // would end. Bits are read from the lowest up: 0x03 is the final bit, then type 1 for fixed
  // codes; 0x07 is final with type 3, the reserved one. The complement of length 3 is 0xfffc,
  // stored as fc ff, so fc fe does not match.
  const Case cases[] = {
      {"a stored block", stored, 3, ""},
      {"an empty fixed block", std::string("\x03\x00", 2), 0, ""},
      {"more than declared", stored, 2, "more than the declared size"},
      {"less than declared", stored, 4, "unpacks to 3 bytes, not the 4 declared"},
      {"cut inside the stored data", stored.substr(0, 7), 3, "ends inside a stored block"},
      {"a wrong complement",
       std::string("\x01\x03\x00\xfc\xfe"
                   "abc",
                   8),
       3, "not matched by its complement"},
      {"the reserved block type", std::string("\x07", 1), 0, "reserved type"},
      {"no data at all", std::string(), 0, "ends inside a block header"},
      // Fixed codes: length 3 at distance 1, with nothing written yet.
      {"a reference before the start", std::string("\x03\x02\x00", 3), 3, "reaches back before the start"},
      // A dynamic block whose code-length code has three codes of one bit: over-subscribed.
      {"an over-subscribed code", std::string("\x05\x00\x92\x00", 4), 0, "over-subscribed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand to show that a refused stream leaves the output as it was, even when bytes
    // were decoded before the error was found.
    std::string out = "untouched";
    std::string error;
    const bool taken = fw::Inflate(c.stream, c.size, out, error);
    EXPECT_EQ(taken, std::string(c.logged).empty()) << error;
    if (!taken) {
      EXPECT_NE(error.find(c.logged), std::string::npos) << error;
      EXPECT_EQ(out, "untouched");
    } else {
      EXPECT_EQ(out.size(), c.size);
    }
  }
}

}  // namespace
