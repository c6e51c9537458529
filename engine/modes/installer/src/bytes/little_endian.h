// Little-endian fields of ZIP records and section length words. The bytes
// may sit at any alignment (sections and archive members start wherever the
// file puts them), so every field is copied out with memcpy.
#pragma once

#include <endian.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

// A fixed-size record read from outside bytes: made only over bytes that
// hold the whole record, so a field inside the record never reads past them.
class ZnLittleEndianRecord {
 public:
  // False when fewer than `length` bytes remain after `offset`.
  static bool Take(const uint8_t* bytes, uint64_t size, uint64_t offset, uint64_t length,
                   ZnLittleEndianRecord* r_record) {
    if (offset > size || size - offset < length) return false;
    *r_record = ZnLittleEndianRecord(bytes + offset, length);
    return true;
  }

  ZnLittleEndianRecord() = default;

  // A field outside the record reads as 0 (the callers keep to the layout).
  uint16_t U16(uint64_t offset) const {
    uint16_t value = 0;
    if (Fits(offset, sizeof value)) std::memcpy(&value, bytes_ + offset, sizeof value);
    return le16toh(value);
  }
  uint32_t U32(uint64_t offset) const {
    uint32_t value = 0;
    if (Fits(offset, sizeof value)) std::memcpy(&value, bytes_ + offset, sizeof value);
    return le32toh(value);
  }
  const uint8_t* bytes() const { return bytes_; }
  uint64_t length() const { return length_; }

 private:
  ZnLittleEndianRecord(const uint8_t* bytes, uint64_t length) : bytes_(bytes), length_(length) {}
  bool Fits(uint64_t offset, uint64_t width) const { return offset <= length_ && length_ - offset >= width; }

  const uint8_t* bytes_ = nullptr;
  uint64_t length_ = 0;
};
