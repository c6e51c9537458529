// The EXIF orientation and the ICC profile of a JPEG's saved markers, every
// offset checked against the marker's length without wrap-around.
#include <cstring>
#include <vector>

#include "foundation/value.h"
#include "images/jpeg.h"
#include "loaders/stream_bytes.h"

// Extracts the orientation number from an EXIF block and joins an ICC profile that may be spread
// over several markers. The EXIF reader walks the entries of one directory in the byte order the
// block declares and stops at the first match. The ICC reader places the parts by sequence number,
// refuses incomplete or contradictory sets, and copies the rest into a new block that the caller
// must free.
bool ZnJPEGReadExifOrientation(const ZnJPEGMarker& marker, uint32_t* r_orientation) {
  const uint8_t* data = marker.data;
  const uint64_t length = marker.length;
  if (length < 14 || std::memcmp(data, "Exif\0\0", 6) != 0) return false;
  const uint8_t* tiff = data + 6;
  bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return false;
  auto u16 = [&](uint64_t at) { return little ? ZnImageLE16(tiff + at) : ZnImageBE16(tiff + at); };
  auto u32 = [&](uint64_t at) { return little ? ZnImageLE32(tiff + at) : ZnImageBE32(tiff + at); };
  if (u16(2) != 42) return false;
  const uint64_t ifd = u32(4);
  // The IFD's entry count, then its entries, inside the marker.
  if (6 + ifd + 2 > length) return false;
  const uint64_t entries = u16(ifd);
  // Offsets count from the TIFF header, 6 bytes into the marker. A directory at 8 with 2 entries
  // needs 6 + 8 + 2 + 24 = 40 bytes. The sums are 64 bits wide, so a huge offset cannot wrap.
  if (6 + ifd + 2 + 12 * entries > length) return false;
  for (uint64_t i = 0; i < entries; ++i) {
    const uint64_t entry = ifd + 2 + 12 * i;
    if (u16(entry) == 0x0112) {
      *r_orientation = u16(entry + 8);
      return true;
    }
  }
  return false;
}

bool ZnJPEGReadICCProfile(const ZnJPEGMarker* markers, uint32_t count, uint8_t** r_bytes, uint32_t* r_length) {
  static const char kSignature[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
  constexpr uint32_t kPrefix = 14;
  uint32_t parts = 0;
  // The marker holding each sequence number (1 .. parts), or null.
  std::vector<const ZnJPEGMarker*> by_sequence;
  for (uint32_t i = 0; i < count; ++i) {
    const ZnJPEGMarker& marker = markers[i];
    if (marker.length < kPrefix || std::memcmp(marker.data, kSignature, sizeof kSignature) != 0) continue;
    const uint32_t sequence = marker.data[12], total = marker.data[13];
    if (parts == 0) {
      parts = total;
      // One slot more than the parts lets the sequence number, which starts at 1, be the index. A
      // total of 0 is refused just below, since no sequence number fits it.
      by_sequence.assign(parts + 1, nullptr);
    }
    if (total != parts || sequence < 1 || sequence > parts || by_sequence[sequence] != nullptr) return false;
    by_sequence[sequence] = &marker;
  }
  if (parts == 0) return false;
  uint64_t length = 0;
  for (uint32_t sequence = 1; sequence <= parts; ++sequence) {
    // A gap in the sequence means a part is missing, and the whole profile is refused.
    if (by_sequence[sequence] == nullptr) return false;
    length += by_sequence[sequence]->length - kPrefix;
  }
  if (length == 0 || length > UINT32_MAX) return false;
  void* block = nullptr;
  if (!ZnMemoryAllocate(size_t(length), &block)) return false;
  auto* bytes = static_cast<uint8_t*>(block);
  uint64_t at = 0;
  for (uint32_t sequence = 1; sequence <= parts; ++sequence) {
    const ZnJPEGMarker& marker = *by_sequence[sequence];
    std::memcpy(bytes + at, marker.data + kPrefix, marker.length - kPrefix);
    at += marker.length - kPrefix;
  }
  *r_bytes = bytes;
  *r_length = uint32_t(length);
  return true;
}
