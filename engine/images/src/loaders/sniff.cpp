// Naming a format from the first bytes of a stream, and the picture test.
#include <cstring>

#include "images/loader.h"
#include "loaders/stream_bytes.h"

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint32_t kPictHeaderSize = 512;
const uint8_t kPictVersion2[4] = {0x00, 0x11, 0x02, 0xFF};

// A size in the metafile's units as 72-dpi units, rounded up.
uint32_t PointsFromUnits(int32_t extent, uint32_t units_per_inch) {
  if (extent <= 0 || units_per_inch == 0) return 0;
  return uint32_t((int64_t{extent} * 72 + units_per_inch - 1) / units_per_inch);
}

bool IsPict(const uint8_t* bytes, uint32_t* r_width, uint32_t* r_height) {
  if (std::memcmp(bytes + 10, kPictVersion2, 4) != 0) return false;
  // The frame rectangle: top, left, bottom, right.
  int32_t top = int16_t(ZnImageBE16(bytes + 2)), left = int16_t(ZnImageBE16(bytes + 4));
  int32_t bottom = int16_t(ZnImageBE16(bytes + 6)), right = int16_t(ZnImageBE16(bytes + 8));
  *r_width = right > left ? uint32_t(right - left) : 0;
  *r_height = bottom > top ? uint32_t(bottom - top) : 0;
  return true;
}

}  // namespace

bool ZnImageLoaderIsMetafile(ZnSystemFileHandle* stream, uint32_t* r_width, uint32_t* r_height) {
  int64_t start = ZnSHandleTell(stream);
  // The enhanced metafile's device size lies at 72 and 76, beyond the 44
  // bytes that the test needs.
  uint8_t bytes[80];
  uint32_t count = 0;
  int32_t status = ZnSHandleRead(bytes, sizeof bytes, stream, &count);
  bool restored = ZnSHandleSeekAbsolute(stream, start) == kZnSHandleStatusOk;
  if (status == kZnSHandleStatusError || count < 44 || !restored) return false;

  if (ZnImageLE32(bytes) == kPlaceableKey) {
    // The bounding box (left, top, right, bottom) and the units per inch.
    int32_t left = int16_t(ZnImageLE16(bytes + 6)), top = int16_t(ZnImageLE16(bytes + 8));
    int32_t right = int16_t(ZnImageLE16(bytes + 10)), bottom = int16_t(ZnImageLE16(bytes + 12));
    uint32_t inch = ZnImageLE16(bytes + 14);
    *r_width = PointsFromUnits(right - left, inch);
    *r_height = PointsFromUnits(bottom - top, inch);
    return true;
  }
  if (std::memcmp(bytes + 40, " EMF", 4) == 0) {
    // Without the device size the header is cut short.
    if (count < 80) return false;
    *r_width = ZnImageLE32(bytes + 72);
    *r_height = ZnImageLE32(bytes + 76);
    return true;
  }
  if (IsPict(bytes, r_width, r_height)) return true;
  static const uint8_t kZeros[8] = {};
  if (std::memcmp(bytes, kZeros, 8) != 0) return false;
  // The picture after the header is tested on 44 bytes, as at the start.
  uint8_t pict[44];
  if (ZnSHandleSeekAbsolute(stream, start + kPictHeaderSize) == kZnSHandleStatusOk &&
      ZnImageReadBytes(stream, pict, sizeof pict) && IsPict(pict, r_width, r_height)) {
    ZnSHandleSeekAbsolute(stream, start + kPictHeaderSize);
    return true;
  }
  ZnSHandleSeekAbsolute(stream, start);
  return false;
}

bool ZnImageLoaderSniff(ZnSystemFileHandle* stream, uint32_t* r_format) {
  uint8_t bytes[8];
  if (!ZnImageReadBytes(stream, bytes, sizeof bytes)) return false;
  bool can_move = ZnSHandleSeekRelative(stream, -8) == kZnSHandleStatusOk;
  if (!can_move) {
    // A stream that cannot move back (a pipe) takes the bytes back instead,
    // the last first.
    for (uint32_t i = sizeof bytes; i > 0; --i) {
      if (ZnSHandlePutBack(bytes[i - 1], stream) != kZnSHandleStatusOk) return false;
    }
  }

  uint32_t format = kZnImageFormatUnknown;
  uint32_t width = 0, height = 0;
  if (std::memcmp(bytes, "GIF8", 4) == 0 && (bytes[4] == '7' || bytes[4] == '9') && bytes[5] == 'a') {
    format = kZnImageFormatGIF;
  } else if (bytes[0] == 0x89 && std::memcmp(bytes + 1, "PNG", 3) == 0) {
    format = kZnImageFormatPNG;
  } else if (bytes[0] == 0xFF && bytes[1] == 0xD8) {
    format = kZnImageFormatJPEG;
  } else if (can_move ? [&] {
               // The picture test reads further; the sniffer stays where it was
               // whatever the test leaves.
               int64_t start = ZnSHandleTell(stream);
               bool picture = ZnImageLoaderIsMetafile(stream, &width, &height);
               ZnSHandleSeekAbsolute(stream, start);
               return picture;
             }()
                      // Without moving only the placeable key lies within reach.
                      : ZnImageLE32(bytes) == kPlaceableKey) {
    format = kZnImageFormatPicture;
  } else if (bytes[0] == 'B' && bytes[1] == 'M') {
    format = kZnImageFormatBMP;
  } else if (std::memcmp(bytes, "#def", 4) == 0) {
    format = std::memcmp(bytes + 4, "ine", 3) == 0 ? kZnImageFormatXBM : kZnImageFormatUnknown;
  } else if (std::memcmp(bytes, "/* X", 4) == 0) {
    format = std::memcmp(bytes + 4, "PM", 2) == 0 ? kZnImageFormatXPM : kZnImageFormatUnknown;
  } else if (bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6') {
    format = kZnImageFormatNetPBM;
  }
  *r_format = format;
  return true;
}
