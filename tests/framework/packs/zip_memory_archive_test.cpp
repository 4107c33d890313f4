// Damaged or hostile archives: what an entry's header declares is checked before anything is
// allocated for it. This program counts the largest single allocation to see that.
#include "framework/resource/zip_memory_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "pack_test_support.h"

namespace {
std::atomic<size_t> gLargestAllocation{0};
}  // namespace

void* operator new(size_t size) {
  size_t seen = gLargestAllocation.load();
  while (size > seen && !gLargestAllocation.compare_exchange_weak(seen, size)) {
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The replaced new above takes its memory from malloc, so free is the matching release; GCC cannot see
// through the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using packs_test::TempFolder;
using packs_test::WriteZip;

void PutLittleEndian32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Rewrites the sizes of the archive's one entry in its local header and in the central directory,
// so that both agree; `comp` or `size` of nullopt keep what is there.
void DeclareSizes(std::string& zip, std::optional<uint32_t> comp, std::optional<uint32_t> size) {
  const size_t local = zip.find("PK\x03\x04");
  const size_t central = zip.find("PK\x01\x02");
  ASSERT_NE(local, std::string::npos);
  ASSERT_NE(central, std::string::npos);
  if (comp) {
    PutLittleEndian32(zip, local + 18, *comp);
    PutLittleEndian32(zip, central + 20, *comp);
  }
  if (size) {
    PutLittleEndian32(zip, local + 22, *size);
    PutLittleEndian32(zip, central + 24, *size);
  }
}

TEST(ZipMemoryArchive, AnEntryDeclaringAnAbsurdSizeIsRefusedBeforeItIsAllocated) {
  struct Case {
    const char* name;
    bool store;
    std::optional<uint32_t> comp;
    std::optional<uint32_t> size;
  };
  const Case cases[] = {
      {"stored, declaring more than its data", true, std::nullopt, 200u << 20},
      {"deflated, declaring almost 4 GiB", false, std::nullopt, 0xFFFFFFF0u},
      {"deflated, more than its compressed bytes can expand to", false, std::nullopt, 100u << 20},
      {"compressed size beyond the archive's end", true, 0x7FFFFFF0u, 0x7FFFFFF0u},
  };
  const std::string content(4000, 'o');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder(std::string("_") + (c.store ? "s" : "d") + std::to_string(c.size.value_or(0)));
    WriteZip(folder, "x.pack", {{"Config/GameConfig.txt", content}}, c.store);
    std::string zip = folder.Read("x.pack");
    DeclareSizes(zip, c.comp, c.size);

    gLargestAllocation = 0;
    std::string error;
    std::unique_ptr<fw::ZipMemoryArchive> archive = fw::ZipMemoryArchive::Open(zip, error);
    if (archive) {
      std::string out = "untouched";
      EXPECT_FALSE(archive->Read("Config/GameConfig.txt", out, error));
      EXPECT_EQ(out, "untouched");
    }
    EXPECT_FALSE(error.empty());
    EXPECT_LT(gLargestAllocation.load(), size_t{1} << 20) << error;
  }
}

TEST(ZipMemoryArchive, PlausibleEntriesStillRead) {
  TempFolder folder;
  const std::string big(300000, 'a');  // deflates far beyond 100 to 1
  const std::string empty;
  WriteZip(folder, "d.pack", {{"big.txt", big}, {"empty.txt", empty}});
  WriteZip(folder, "s.pack", {{"big.txt", big}, {"empty.txt", empty}}, /*store=*/true);
  for (const char* pack : {"d.pack", "s.pack"}) {
    SCOPED_TRACE(pack);
    std::string error;
    auto archive = fw::ZipMemoryArchive::Open(folder.Read(pack), error);
    ASSERT_NE(archive, nullptr) << error;
    std::string out;
    ASSERT_TRUE(archive->Read("big.txt", out, error)) << error;
    EXPECT_EQ(out, big);
    ASSERT_TRUE(archive->Read("empty.txt", out, error)) << error;
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
