/*
 * Unpacks a raw deflate stream into a string whose exact length the caller gives. Inflate runs a
 * Decoder, which takes block after block until one is flagged as the last. Fixed and dynamic
 * blocks differ only in where their code tables come from and share one symbol loop, while stored
 * blocks are copied directly. The blocks share the input position, the bit buffer and the output,
 * so a back-reference may reach into an earlier block. A block reports failure as a non-empty
 * message, which ends the run.
 */
#include "framework/resource/inflate.h"

#include <array>
#include <cstdint>

namespace fw {
namespace {

constexpr int kMaxBits = 15;
constexpr int kLiteralCodes = 288;
constexpr int kDistanceCodes = 30;

// A canonical Huffman code: how many codes have each length, and the symbols in code order.
struct Huffman {
  // Indexed by code length; slot 0 counts the symbols without a code, and Decode never reads it.
  std::array<uint16_t, kMaxBits + 1> count{};
  std::array<uint16_t, kLiteralCodes> symbol{};
};

// The entry is symbol - 257, and the extra bits are added to its base: symbol 266 gives index 9,
// base 13 and one extra bit, so a length of 13 or 14.
constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the lengths of its code-length code.
constexpr std::array<uint8_t, 19> kLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

class Decoder {
 public:
  Decoder(std::string_view in, size_t size, std::string& out) : in_(in), size_(size), out_(out) {}

  std::string Run() {
    out_.clear();
    out_.reserve(size_);
    bool last = false;
    while (!last) {
      uint32_t header = 0;
      if (!Bits(3, header)) return "the data ends inside a block header";
      // The lowest header bit flags the last block and the two above it give the type: 5 is a last
      // block of type 2, dynamic.
      last = header & 1;
      std::string why;
      switch (header >> 1) {
        case 0:
          why = Stored();
          break;
        case 1:
          why = Fixed();
          break;
        case 2:
          why = Dynamic();
          break;
        default:
          why = "a block has the reserved type";
      }
      if (!why.empty()) return why;
    }
    if (out_.size() != size_) {
      return "it unpacks to " + std::to_string(out_.size()) + " bytes, not the " + std::to_string(size_) + " declared";
    }
    return {};
  }

 private:
  bool Bits(int n, uint32_t& value) {
    // New bytes go above the bits still held, and values are taken from the low end. Loading stops
    // once n bits are there, so fewer than 8 stay behind. n = 0 reads nothing and gives 0.
    while (bitCount_ < n) {
      if (pos_ == in_.size()) return false;
      bitBuffer_ |= static_cast<uint32_t>(static_cast<uint8_t>(in_[pos_++])) << bitCount_;
      bitCount_ += 8;
    }
    value = bitBuffer_ & ((1u << n) - 1);
    bitBuffer_ >>= n;
    bitCount_ -= n;
    return true;
  }

  // Negative when the data ends, or the bits are no code of `h` (an incomplete code).
  int Decode(const Huffman& h) {
    // Code bits come highest first. `first` is the lowest code of the current length and `index`
    // the place of its symbol. With lengths 1, 2, 2 for symbols 0, 1, 2, the bits 1 1 miss at
    // length 1, then give code 3, first 2 and index 1, so symbol[2], which is 2.
    int code = 0;
    int first = 0;
    int index = 0;
    for (int length = 1; length <= kMaxBits; ++length) {
      uint32_t bit = 0;
      if (!Bits(1, bit)) return -1;
      code |= static_cast<int>(bit);
      const int count = h.count[length];
      if (code - first < count) return h.symbol[index + code - first];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return -2;
  }

  // Builds `h` from the code lengths; false for an over-subscribed set of lengths. An incomplete set
  // is taken (a block may have a single distance code), and Decode refuses the codes it lacks.
  static bool Build(Huffman& h, const uint8_t* lengths, int n) {
    h.count.fill(0);
    for (int i = 0; i < n; ++i) ++h.count[lengths[i]];
    // `left` is the number of codes still free, which doubles with every added bit. Three codes of
    // length 1 give 2 - 3 = -1 and are refused; a single one leaves some free and passes.
    int left = 1;
    for (int length = 1; length <= kMaxBits; ++length) {
      left = (left << 1) - h.count[length];
      if (left < 0) return false;
    }
    // Each length's symbols start where those of the shorter lengths end, in rising order as
    // Decode expects: lengths 2, 1, 2 give the symbol table 1, 0, 2.
    std::array<uint16_t, kMaxBits + 1> offsets{};
    for (int length = 1; length < kMaxBits; ++length) offsets[length + 1] = offsets[length] + h.count[length];
    for (int i = 0; i < n; ++i) {
      if (lengths[i] != 0) h.symbol[offsets[lengths[i]]++] = static_cast<uint16_t>(i);
    }
    return true;
  }

  // The block's header starts on a byte boundary. Dropping the held bits loses no whole byte,
  // because Bits never leaves 8 or more.
  std::string Stored() {
    bitBuffer_ = 0;  // the rest of the current byte
    bitCount_ = 0;
    if (in_.size() - pos_ < 4) return "the data ends inside a stored block's header";
    const auto byte = [this](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(in_[at])); };
    const uint32_t length = byte(pos_) | byte(pos_ + 1) << 8;
    const uint32_t complement = byte(pos_ + 2) | byte(pos_ + 3) << 8;
    pos_ += 4;
    if (length != (~complement & 0xFFFF)) return "a stored block's length is not matched by its complement";
    if (in_.size() - pos_ < length) return "the data ends inside a stored block";
    // The subtraction cannot wrap, as out_ never grows past size_.
    if (size_ - out_.size() < length) return "it unpacks to more than the declared size";
    out_.append(in_.substr(pos_, length));
    pos_ += length;
    return {};
  }

  std::string Fixed() {
    if (!fixedBuilt_) {
      std::array<uint8_t, kLiteralCodes + kDistanceCodes> lengths{};
      for (int i = 0; i < kLiteralCodes; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
      // 30 codes of 5 bits leave two of the 32 unused; Decode answers those with a negative value.
      for (int i = 0; i < kDistanceCodes; ++i) lengths[kLiteralCodes + i] = 5;
      Build(fixedLiterals_, lengths.data(), kLiteralCodes);
      Build(fixedDistances_, lengths.data() + kLiteralCodes, kDistanceCodes);
      fixedBuilt_ = true;
    }
    return Codes(fixedLiterals_, fixedDistances_);
  }

  std::string Dynamic() {
    uint32_t literalCount = 0;
    uint32_t distanceCount = 0;
    uint32_t lengthCount = 0;
    if (!Bits(5, literalCount) || !Bits(5, distanceCount) || !Bits(4, lengthCount)) {
      return "the data ends inside a dynamic block's header";
    }
    literalCount += 257;
    distanceCount += 1;
    lengthCount += 4;
    if (literalCount > 286 || distanceCount > kDistanceCodes) return "a dynamic block has too many codes";
    std::array<uint8_t, kLiteralCodes + kDistanceCodes> lengths{};
    for (uint32_t i = 0; i < lengthCount; ++i) {
      uint32_t length = 0;
      if (!Bits(3, length)) return "the data ends inside a dynamic block's header";
      // Lengths that are not sent stay 0, so a block can stop early when the last ones in
      // kLengthOrder are unused.
      lengths[kLengthOrder[i]] = static_cast<uint8_t>(length);
    }
    Huffman lengthCode;
    if (!Build(lengthCode, lengths.data(), 19)) return "a dynamic block's code-length code is over-subscribed";
    lengths.fill(0);
    // Literal and distance lengths form one run, so a repeat may cross from the first table into
    // the second.
    for (uint32_t i = 0; i < literalCount + distanceCount;) {
      const int symbol = Decode(lengthCode);
      if (symbol < 0) return "a dynamic block's code lengths are damaged";
      if (symbol < 16) {
        lengths[i++] = static_cast<uint8_t>(symbol);
        continue;
      }
      // 16 repeats the previous length 3 to 6 times, 17 gives 3 to 10 zeros and 18 gives 11 to
      // 138: 18 followed by bits worth 5 writes 16 zeros.
      uint8_t repeated = 0;
      uint32_t times = 0;
      bool got = false;
      if (symbol == 16) {
        if (i == 0) return "a dynamic block repeats a code length before giving one";
        repeated = lengths[i - 1];
        got = Bits(2, times);
        times += 3;
      } else if (symbol == 17) {
        got = Bits(3, times);
        times += 3;
      } else {
        got = Bits(7, times);
        times += 11;
      }
      if (!got) return "the data ends inside a dynamic block's code lengths";
      // Checked before writing, since a long repeat near the end would otherwise run past the
      // array.
      if (i + times > literalCount + distanceCount) return "a dynamic block gives more code lengths than codes";
      while (times-- > 0) lengths[i++] = repeated;
    }
    // Without this code the symbol loop in Codes could end only in an error.
    if (lengths[256] == 0) return "a dynamic block has no end-of-block code";
    Huffman literals;
    Huffman distances;
    if (!Build(literals, lengths.data(), static_cast<int>(literalCount)) ||
        !Build(distances, lengths.data() + literalCount, static_cast<int>(distanceCount))) {
      return "a dynamic block's codes are over-subscribed";
    }
    return Codes(literals, distances);
  }

  std::string Codes(const Huffman& literals, const Huffman& distances) {
    for (;;) {
      const int symbol = Decode(literals);
      if (symbol < 0) return "a literal or length code is damaged or missing";
      if (symbol == 256) return {};
      if (symbol < 256) {
        if (out_.size() == size_) return "it unpacks to more than the declared size";
        out_ += static_cast<char>(symbol);
        continue;
      }
      const size_t lengthIndex = static_cast<size_t>(symbol - 257);
      if (lengthIndex >= kLengthBase.size()) return "a length code is out of range";
      uint32_t extra = 0;
      if (!Bits(kLengthExtra[lengthIndex], extra)) return "the data ends inside a length";
      const size_t length = kLengthBase[lengthIndex] + extra;
      const int distanceSymbol = Decode(distances);
      if (distanceSymbol < 0) return "a distance code is damaged or missing";
      if (distanceSymbol >= kDistanceCodes) return "a distance code is out of range";
      if (!Bits(kDistanceExtra[distanceSymbol], extra)) return "the data ends inside a distance";
      const size_t distance = kDistanceBase[distanceSymbol] + extra;
      // A distance equal to the output's size is the furthest allowed and points at its first
      // byte. With ab written, distance 2 and length 5 append ababa.
      if (distance > out_.size()) return "a distance reaches back before the start";
      if (size_ - out_.size() < length) return "it unpacks to more than the declared size";
      // Byte by byte: a copy may overlap what it writes (a distance shorter than the length).
      for (size_t from = out_.size() - distance, k = 0; k < length; ++k) out_ += out_[from + k];
    }
  }

  std::string_view in_;
  size_t size_;
  std::string& out_;
  size_t pos_ = 0;
  uint32_t bitBuffer_ = 0;
  int bitCount_ = 0;
  bool fixedBuilt_ = false;
  Huffman fixedLiterals_;
  Huffman fixedDistances_;
};

}  // namespace

bool Inflate(std::string_view in, size_t size, std::string& out, std::string& error) {
  // Decoding into a local string leaves `out` as it was on failure.
  std::string result;
  const std::string why = Decoder(in, size, result).Run();
  if (!why.empty()) {
    error = why;
    return false;
  }
  out = std::move(result);
  return true;
}

}  // namespace fw
