/*
 * Converts zip bytes to a list of entries and back, using zlib's raw deflate in both directions.
 * Reading takes each entry's place and sizes from the structure check, then inflates or copies its
 * data. Writing goes front to back: headers and data per entry, then the central directory from
 * the offsets, checksums and sizes kept on the way, then the end record. Numbers pass through one
 * small writer, which notes their position as it appends them, so the order of the calls is the
 * file layout.
 */
#include "zip_model.h"

#include <zlib.h>

#include "framework/resource/pack_hash.h"
#include "framework/resource/zip_structure.h"

namespace fuzz {
namespace {

// Raw deflate (no zlib header), as zip stores it.
bool Deflate(const ZipModelEntry& entry, std::string& out) {
  const std::string& in = entry.content;
  z_stream z{};
  if (deflateInit2(&z, entry.level, Z_DEFLATED, -15, 8, entry.strategy) != Z_OK) return false;
  // deflateBound gives the worst case for the settings just made, so a single deflate call with
  // Z_FINISH has room to end the stream. The resize after it cuts the string to what was written.
  out.resize(deflateBound(&z, in.size()));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
  out.resize(z.total_out);
  deflateEnd(&z);
  return done;
}

// Succeeds only if the stream ends after exactly `size` bytes. With size 10, a stream of 12 bytes
// fills the buffer before its end, and one of 8 ends with the wrong total; both return false.
bool Inflate(std::string_view in, size_t size, std::string& out) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  out.assign(size, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  return status == Z_STREAM_END && z.total_out == size;
}

// Keeps references to the caller's string and list, so both must outlive it. Names, extra fields
// and the comment go through Bytes and are not noted as fields.
class Writer {
 public:
  Writer(std::string& out, std::vector<ZipField>& fields) : out_(out), fields_(fields) {}
  void U16(uint32_t v) { Put(v, 2); }
  void U32(uint32_t v) { Put(v, 4); }
  void Bytes(std::string_view b) { out_.append(b); }
  void Data(std::string_view b) {
    fields_.push_back({out_.size(), b.size(), true});
    out_.append(b);
  }

 private:
  // Low byte first, as zip needs: 0x04034b50 becomes 50 4B 03 04. Bits beyond the width are
  // dropped, so 65537 as two bytes becomes 01 00.
  void Put(uint32_t v, size_t width) {
    fields_.push_back({out_.size(), width});
    for (size_t i = 0; i < width; ++i) out_ += static_cast<char>(v >> (8 * i) & 0xFF);
  }
  std::string& out_;
  std::vector<ZipField>& fields_;
};

}  // namespace

// `entries` is replaced only once every entry has been read; on false it keeps its old contents.
// Level, strategy and extra field are not read back and stay at their defaults.
bool ReadZipModel(std::string_view bytes, std::vector<ZipModelEntry>& entries) {
  std::vector<fw::ZipEntryLayout> layout;
  std::string error;
  if (!fw::CheckZipStructure(bytes, layout, error)) return false;
  std::vector<ZipModelEntry> read;
  for (const fw::ZipEntryLayout& entry : layout) {
    ZipModelEntry model;
    model.name = entry.name;
    model.deflate = entry.method == fw::kZipMethodDeflate;
    const std::string_view data = bytes.substr(entry.dataOffset, entry.compressedSize);
    // The comma expression copies stored data and yields false, so only a failed inflate leaves
    // here.
    if (model.deflate ? !Inflate(data, entry.size, model.content) : (model.content = data, false)) return false;
    read.push_back(std::move(model));
  }
  entries = std::move(read);
  return true;
}

std::string WriteZipModel(const std::vector<ZipModelEntry>& entries, const std::string& comment,
                          std::vector<ZipField>& fields) {
  std::string out;
  Writer w(out, fields);
  struct Written {
    uint32_t offset, crc, compressedSize, size;
    uint16_t method;
  };
  std::vector<Written> written;
  for (const ZipModelEntry& entry : entries) {
    std::string data = entry.content;
    const bool deflate = entry.deflate && Deflate(entry, data);
    // The offset is taken before the header is written, so it points at the header's first byte.
    // The checksum covers the uncompressed content.
    const Written at{static_cast<uint32_t>(out.size()), fw::PackCrc32(entry.content),
                     static_cast<uint32_t>(data.size()), static_cast<uint32_t>(entry.content.size()),
                     static_cast<uint16_t>(deflate ? fw::kZipMethodDeflate : fw::kZipMethodStore)};
    written.push_back(at);
    w.U32(0x04034b50);
    w.U16(20);  // version needed
    w.U16(0);   // flags
    w.U16(at.method);
    w.U32(0);  // time and date
    w.U32(at.crc);
    w.U32(at.compressedSize);
    w.U32(at.size);
    w.U16(static_cast<uint32_t>(entry.name.size()));
    w.U16(static_cast<uint32_t>(entry.extra.size()));
    w.Bytes(entry.name);
    w.Bytes(entry.extra);
    w.Data(data);
  }
  const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const Written& at = written[i];
    w.U32(0x02014b50);
    w.U16(0x031E);  // made by: Unix, 3.0
    w.U16(20);
    w.U16(0);
    w.U16(at.method);
    w.U32(0);
    w.U32(at.crc);
    w.U32(at.compressedSize);
    w.U32(at.size);
    w.U16(static_cast<uint32_t>(entries[i].name.size()));
    w.U16(static_cast<uint32_t>(entries[i].extra.size()));
    w.U16(0);  // comment length
    w.U16(0);  // disk
    w.U16(0);  // internal attributes
    w.U32(0);  // external attributes
    w.U32(at.offset);
    w.Bytes(entries[i].name);
    w.Bytes(entries[i].extra);
  }
  // Measured before the end record is added. One stored entry "a" holding "hi" takes 30 + 1 + 2
  // bytes, so the directory starts at 33 and is 46 + 1 = 47 bytes long.
  const uint32_t directorySize = static_cast<uint32_t>(out.size()) - directoryOffset;
  w.U32(0x06054b50);
  w.U16(0);
  w.U16(0);
  w.U16(static_cast<uint32_t>(entries.size()));
  w.U16(static_cast<uint32_t>(entries.size()));
  w.U32(directorySize);
  w.U32(directoryOffset);
  w.U16(static_cast<uint32_t>(comment.size()));
  w.Bytes(comment);
  return out;
}

}  // namespace fuzz
