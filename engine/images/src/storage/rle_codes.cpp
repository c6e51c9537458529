// The byte and word run-length codes, and the byte code over padded rows.
#include <cstring>

#include "foundation/value.h"
#include "images/rle.h"

namespace {

// Packs bytes or 32-bit words into runs and literals and unpacks them again. Each group opens with
// a control byte: the high bit marks a run, followed by one unit, and the low seven bits hold the
// count, hence the limit of 127. Both encoders fill a worst-case buffer through Encode, then
// Finish cuts it to size for the caller. Decoders write into the caller's buffer and return false
// when a group would overrun the input or the capacity. The row functions pass through a scratch
// block in which each row is padded to a multiple of four bytes.
constexpr uint32_t kMaxRun = 127;

// One encoder for bytes and words: T is the unit, Put writes one.
template <typename T, typename Put>
uint32_t Encode(const T* units, uint32_t count, uint8_t* out, Put put) {
  // Bytes 5 5 5 7 8 become 0x83 5, a run of three, then 0x02 7 8, a literal of two.
  uint32_t at = 0, i = 0;
  while (i < count) {
    if (i + 1 < count && units[i] == units[i + 1]) {
      // Two equal units are already known here. Longer runs are split at the limit: 130 equal
      // units give a run of 127 and one of 3.
      uint32_t n = 2;
      while (n < kMaxRun && i + n < count && units[i + n] == units[i]) ++n;
      out[at++] = uint8_t(0x80 | n);
      at = put(out, at, units[i]);
      i += n;
      continue;
    }
    // A literal runs up to the next pair of equal units.
    uint32_t n = 1;
    while (n < kMaxRun && i + n < count && !(i + n + 1 < count && units[i + n] == units[i + n + 1])) ++n;
    out[at++] = uint8_t(n);
    for (uint32_t k = 0; k < n; ++k) at = put(out, at, units[i + k]);
    i += n;
  }
  return at;
}

uint32_t PutByte(uint8_t* out, uint32_t at, uint8_t byte) {
  out[at] = byte;
  return at + 1;
}

uint32_t PutWord(uint8_t* out, uint32_t at, uint32_t word) {
  // The highest byte goes first whatever the processor's own order; ZnRLEDecodeWords reads it back
  // the same way.
  out[at] = uint8_t(word >> 24);
  out[at + 1] = uint8_t(word >> 16);
  out[at + 2] = uint8_t(word >> 8);
  out[at + 3] = uint8_t(word);
  return at + 4;
}

// The coded data in a block of its own size.
bool Finish(uint8_t* buffer, uint32_t size, uint8_t** r_data, uint32_t* r_size) {
  void* block = buffer;
  // Takes over the buffer: it becomes the caller's block on success and is freed here on failure.
  if (!ZnMemoryReallocate(buffer, size, &block)) {
    ZnMemoryDeallocate(buffer);
    return false;
  }
  *r_data = static_cast<uint8_t*>(block);
  *r_size = size;
  return true;
}

}  // namespace

bool ZnRLEEncodeBytes(const uint8_t* bytes, uint32_t length, uint8_t** r_data, uint32_t* r_size) {
  // The worst cases cost 2 bytes for 1 (a lone literal) and 3 for 2 (a
  // literal pair, or a literal between runs of two).
  uint64_t bound = uint64_t{length} * 3 / 2 + 2;
  // The bound is worked out in 64 bits, since offsets and the returned size have only 32.
  if (bound > UINT32_MAX) return false;
  void* buffer = nullptr;
  if (!ZnMemoryAllocate(size_t(bound), &buffer)) return false;
  uint32_t size = Encode(bytes, length, static_cast<uint8_t*>(buffer), PutByte);
  return Finish(static_cast<uint8_t*>(buffer), size, r_data, r_size);
}

bool ZnRLEEncodeWords(const uint32_t* words, uint32_t count, uint8_t** r_data, uint32_t* r_size) {
  // At worst every word is a literal of its own: 5 bytes a word.
  uint64_t bound = uint64_t{count} * 5 + 1;
  if (bound > UINT32_MAX) return false;
  void* buffer = nullptr;
  if (!ZnMemoryAllocate(size_t(bound), &buffer)) return false;
  uint32_t size = Encode(words, count, static_cast<uint8_t*>(buffer), PutWord);
  return Finish(static_cast<uint8_t*>(buffer), size, r_data, r_size);
}

bool ZnRLEDecodeBytes(const uint8_t* data, uint32_t size, uint8_t* buffer, uint32_t capacity, uint32_t* r_length) {
  uint32_t at = 0, out = 0;
  while (at < size) {
    uint32_t control = data[at++];
    uint32_t n = control & 0x7F;
    // out never exceeds capacity, so the subtraction can't wrap. On failure, groups already
    // decoded stay in the buffer and r_length is not written.
    if (n > capacity - out) return false;
    if ((control & 0x80) != 0) {
      // A run whose control byte ends the data has no value to repeat.
      if (at >= size) return false;
      std::memset(buffer + out, data[at++], n);
    } else {
      if (n > size - at) return false;
      std::memcpy(buffer + out, data + at, n);
      at += n;
    }
    out += n;
  }
  *r_length = out;
  return true;
}

bool ZnRLEDecodeWords(const uint8_t* data, uint32_t size, uint32_t* words, uint32_t capacity, uint32_t* r_count) {
  auto word_at = [&](uint32_t at) {
    return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3];
  };
  uint32_t at = 0, out = 0;
  while (at < size) {
    uint32_t control = data[at++];
    uint32_t n = control & 0x7F;
    if (n > capacity - out) return false;
    if ((control & 0x80) != 0) {
      // A run needs all four bytes of its word; at is at most size, so the difference can't wrap.
      if (size - at < 4) return false;
      uint32_t word = word_at(at);
      at += 4;
      for (uint32_t k = 0; k < n; ++k) words[out + k] = word;
    } else {
      if (uint64_t{n} * 4 > size - at) return false;
      for (uint32_t k = 0; k < n; ++k, at += 4) words[out + k] = word_at(at);
    }
    out += n;
  }
  *r_count = out;
  return true;
}

namespace {

// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8.
uint32_t Padded(uint32_t length) { return (length + 3) & ~3u; }

}  // namespace

bool ZnRLEEncodeRows(const uint8_t* rows, uint32_t row_length, uint32_t row_count, uint8_t** r_data, uint32_t* r_size) {
  uint64_t padded = uint64_t{Padded(row_length)} * row_count;
  if (padded > UINT32_MAX) return false;
  void* buffer = nullptr;
  if (!ZnMemoryNew(size_t(padded), &buffer)) return false;
  auto* bytes = static_cast<uint8_t*>(buffer);
  for (uint32_t y = 0; y < row_count; ++y) {
    std::memcpy(bytes + size_t(Padded(row_length)) * y, rows + size_t(row_length) * y, row_length);
  }
  // The padded rows are coded as one stretch, so a run may cross from one row into its padding and
  // on into the next row.
  bool coded = ZnRLEEncodeBytes(bytes, uint32_t(padded), r_data, r_size);
  ZnMemoryDelete(buffer);
  return coded;
}

bool ZnRLEDecodeRows(const uint8_t* data, uint32_t size, uint32_t row_length, uint32_t row_count, uint8_t* buffer,
                     uint32_t capacity) {
  // The capacity is measured against unpadded rows. Two rows of 5 bytes need 10 in the caller's
  // buffer but 16 in the scratch block.
  if (uint64_t{row_length} * row_count > capacity) return false;
  uint64_t padded = uint64_t{Padded(row_length)} * row_count;
  if (padded > UINT32_MAX) return false;
  void* block = nullptr;
  if (!ZnMemoryNew(size_t(padded), &block)) return false;
  auto* rows = static_cast<uint8_t*>(block);
  uint32_t length = 0;
  // Decoding goes to the scratch block first, so the caller's buffer is untouched if the data is
  // refused.
  bool decoded = ZnRLEDecodeBytes(data, size, rows, uint32_t(padded), &length);
  if (decoded) {
    // Rows the data does not reach stay 0.
    for (uint32_t y = 0; y < row_count; ++y) {
      std::memcpy(buffer + size_t(row_length) * y, rows + size_t(Padded(row_length)) * y, row_length);
    }
  }
  ZnMemoryDelete(block);
  return decoded;
}
