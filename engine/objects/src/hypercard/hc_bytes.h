// A bounded big-endian view of bytes read from a HyperCard file: every read
// is checked against the end of the view, so a length or offset taken from
// the file can never reach past the block, record or fork it belongs to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ZnHCBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;

  bool Has(size_t offset, size_t count) const { return offset <= size && count <= size - offset; }
  // The part of the view from offset on, count bytes long (empty when out of range).
  ZnHCBytes Slice(size_t offset, size_t count) const {
    if (!Has(offset, count)) return {};
    return {data + offset, count};
  }
  bool U8(size_t offset, uint8_t& r_value) const {
    if (!Has(offset, 1)) return false;
    r_value = data[offset];
    return true;
  }
  bool U16(size_t offset, uint16_t& r_value) const {
    if (!Has(offset, 2)) return false;
    r_value = uint16_t(data[offset] << 8 | data[offset + 1]);
    return true;
  }
  bool U32(size_t offset, uint32_t& r_value) const {
    if (!Has(offset, 4)) return false;
    r_value = uint32_t(data[offset]) << 24 | uint32_t(data[offset + 1]) << 16 | uint32_t(data[offset + 2]) << 8 |
              data[offset + 3];
    return true;
  }
  // The zero-terminated text at offset; false when no zero ends it inside the view.
  bool CString(size_t offset, std::string& r_text, size_t* r_end = nullptr) const {
    if (offset > size) return false;
    for (size_t i = offset; i < size; ++i) {
      if (data[i] == 0) {
        r_text.assign(reinterpret_cast<const char*>(data + offset), i - offset);
        if (r_end != nullptr) *r_end = i + 1;
        return true;
      }
    }
    return false;
  }
  bool TypeIs(size_t offset, const char* type) const {
    return Has(offset, 4) && data[offset] == uint8_t(type[0]) && data[offset + 1] == uint8_t(type[1]) &&
           data[offset + 2] == uint8_t(type[2]) && data[offset + 3] == uint8_t(type[3]);
  }
};
