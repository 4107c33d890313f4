// A resource pack as it lies on disk: scrambled zip bytes. It is unscrambled with the build's key and
// read every way the game reads a pack: opened from memory and every entry read, as the package-mode
// reader does; checked as the download form of a pack, as an update does (with what the update's
// version list would give taken from the input itself, so that it gets past the hash codes); and as
// a downloaded pack in the update folder, each of its entries asked for by asset name through the
// resource manager and the game's descrambling read step, which drops a pack it can not use.
//
// Most inputs are made by the mutator below rather than by byte mutations alone: it reads the
// archive into entries, changes one entry (its content, name, method, or adds, drops or repeats
// one), writes the archive back with all headers consistent, and now and then breaks one header
// field. So the inputs reach past the structure check (fw::CheckZipStructure) into libzip and the
// entry reads, and the check itself sees archives that are wrong in exactly one place.
#include <zlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "framework/resource/pack_hash.h"
#include "framework/resource/pack_layout.h"
#include "framework/resource/resource_manager.h"
#include "framework/resource/update_download_check.h"
#include "framework/resource/zip_memory_archive.h"
#include "framework/resource/zip_structure.h"
#include "fuzz_support.h"
#include "game/core/encrypt_load_resource_agent_helper.h"
#include "game/core/utility_ext_resource.h"
#include "zip_model.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using game::UtilityExt::Resource;

void ReadAsDownload(const std::string& bytes) {
  std::vector<fw::ZipEntryLayout> entries;
  std::string error;
  if (!fw::CheckZipStructure(bytes, entries, error) || entries.empty()) return;
  const fw::ZipEntryLayout& first = entries.front();
  const fw::ExpectedFile expected{first.name, static_cast<int32_t>(first.size), static_cast<int32_t>(first.crc),
                                  static_cast<int32_t>(bytes.size()), fw::PackHashCode(bytes)};
  std::string content;
  fw::ExtractVerifiedFile(bytes, expected, content, error);
}

// The input as the downloaded copy of the pack its first entry belongs to; the game's own packs are
// not there, so what the update can not give fails.
void ReadAsUpdatedPack(std::string_view stored, const std::vector<std::string>& names) {
  static const std::string game = fuzz::ScratchDir() + "/game";
  static const std::string updated = fuzz::ScratchDir() + "/updated";
  static fw::ResourceManager* resources = [] {
    std::filesystem::create_directories(game);
    std::filesystem::create_directories(updated);
    auto* manager = new fw::ResourceManager(game);
    manager->SetLoadResourceAgentHelper(std::make_unique<game::EncryptLoadResourceAgentHelper>());
    manager->UsePacks(game);
    manager->UseUpdatedPacks(updated);
    return manager;
  }();
  const std::string first = names.empty() ? "Config/GameConfig.txt" : names.front();
  if (!fuzz::WriteFile(updated + "/" + fw::PackFileName(fw::PackNameFor(first)), stored)) return;
  resources->ReloadPacks();
  for (size_t i = 0; i < names.size() && i < 16; ++i) {
    const std::string asset = "Assets/MainGame/" + names[i];
    resources->AssetExists(asset);
    resources->LoadAsset(asset, {});
  }
  resources->Update();
}

// `text` changed by libFuzzer's own byte mutations, at most `maxSize` long.
std::string MutateBytes(std::string text, size_t maxSize) {
  const size_t size = text.size();
  text.resize(std::max(maxSize, size) + 1);
  text.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(text.data()), size, maxSize));
  return text;
}

void MutateEntries(std::vector<fuzz::ZipModelEntry>& entries, std::mt19937& rng) {
  if (entries.empty()) {
    fuzz::ZipModelEntry entry;
    entry.name = "Config/GameConfig.txt";
    entry.content = "x";
    entries.push_back(std::move(entry));
    return;
  }
  const size_t i = rng() % entries.size();
  fuzz::ZipModelEntry& entry = entries[i];
  switch (rng() % 9) {
    case 0:
      entry.content = MutateBytes(entry.content, entry.content.size() + 64);
      break;
    case 1:
      entry.name = MutateBytes(entry.name, entry.name.size() + 8);
      break;
    case 2:
      entry.deflate = !entry.deflate;
      break;
    case 3:
      entries.push_back(entries[rng() % entries.size()]);  // a repeat, or with a new name below
      if (rng() % 2) entries.back().name += std::to_string(rng() % 10);
      break;
    case 4:
      entries.erase(entries.begin() + static_cast<long>(i));
      break;
    case 6: {
      const int levels[] = {0, 1, 6, 9};
      const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY, Z_RLE, Z_FILTERED};
      entry.deflate = true;
      entry.level = levels[rng() % std::size(levels)];
      entry.strategy = strategies[rng() % std::size(strategies)];
      break;
    }
    case 7:
      entry.extra = MutateBytes(entry.extra, entry.extra.size() + 16);
      break;
    default:
      std::swap(entry, entries[rng() % entries.size()]);
      break;
  }
}

// One header field set to a value that is wrong in an interesting way, or some bits of an entry's
// compressed data flipped (its CRC and sizes still as before).
void BreakField(std::string& bytes, const std::vector<fuzz::ZipField>& fields, std::mt19937& rng) {
  if (fields.empty()) return;
  const fuzz::ZipField field = fields[rng() % fields.size()];
  if (field.data) {
    for (int flips = 1 + static_cast<int>(rng() % 3); flips > 0 && field.width > 0; --flips) {
      bytes[field.offset + rng() % field.width] ^= static_cast<char>(1 << (rng() % 8));
    }
    return;
  }
  uint32_t value = 0;
  for (size_t b = 0; b < field.width; ++b)
    value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[field.offset + b])) << (8 * b);
  const uint32_t choices[] = {0,
                              1,
                              value + 1,
                              value - 1,
                              0xFFFF,
                              0xFFFFFFFF,
                              static_cast<uint32_t>(bytes.size()),
                              value * 2,
                              static_cast<uint32_t>(rng())};
  value = choices[rng() % std::size(choices)];
  for (size_t b = 0; b < field.width; ++b) bytes[field.offset + b] = static_cast<char>(value >> (8 * b) & 0xFF);
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::mt19937 rng(seed);
  const std::string zip = Resource::Descramble(fuzz::AsText(data, size));
  std::vector<fuzz::ZipModelEntry> entries;
  if (rng() % 8 == 0 || !fuzz::ReadZipModel(zip, entries)) return LLVMFuzzerMutate(data, size, maxSize);
  MutateEntries(entries, rng);
  std::vector<fuzz::ZipField> fields;
  std::string comment = rng() % 8 == 0 ? MutateBytes("", 32) : std::string();
  std::string written = fuzz::WriteZipModel(entries, comment, fields);
  // The reader refuses a pack shorter than its scrambled head before it looks inside; the builder
  // pads such a pack, here the archive comment does.
  if (written.size() < Resource::kScrambledLength) {
    comment.append(Resource::kScrambledLength - written.size(), ' ');
    fields.clear();
    written = fuzz::WriteZipModel(entries, comment, fields);
  }
  if (rng() % 3 == 0) BreakField(written, fields, rng);
  if (written.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  const std::string scrambled = Resource::Descramble(written);
  std::copy(scrambled.begin(), scrambled.end(), data);
  return scrambled.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLogs(), true);
  (void)ready;
  if (size < Resource::kScrambledLength) return 0;  // the reader refuses these first
  const std::string bytes = Resource::Descramble(fuzz::AsText(data, size));
  ReadAsDownload(bytes);
  std::string error;
  auto archive = fw::ZipMemoryArchive::Open(bytes, error);
  const std::vector<std::string> names = archive ? archive->EntryNames() : std::vector<std::string>{};
  for (const std::string& name : names) {
    std::string content;
    if (archive->Contains(name)) archive->Read(name, content, error);
  }
  ReadAsUpdatedPack(fuzz::AsText(data, size), names);
  return 0;
}
