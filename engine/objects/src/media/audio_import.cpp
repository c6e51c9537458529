// The sound-file decoders of audio clips.
#include "media/audio_import.h"

#include <cstring>

namespace {

// Reads a sound file's header and reports the sample format plus the offset and size of the
// samples, without copying them. ZnAudioImportDecode picks a decoder from the four-byte ids at
// offsets 0 and 8; DecodeSnd reads a fixed header, while DecodeAiff and DecodeWave step through
// chunks with ChunkWalk. The byte-order helpers do no bounds checks, so a caller must check the
// length first. Decoders write into x_import as they go, so after a false result its format may be
// partly changed.
uint32_t BigU32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}
uint16_t BigU16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t LittleU32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[1]) << 8) | p[0];
}
uint16_t LittleU16(const uint8_t* p) { return static_cast<uint16_t>((p[1] << 8) | p[0]); }

// A file too short to hold the id simply does not match. Callers pass 0 or 8 for at, so at + 4
// cannot wrap.
bool Is(const uint8_t* bytes, uint32_t size, uint32_t at, const char* id) {
  return size >= at + 4 && std::memcmp(bytes + at, id, 4) == 0;
}

// The 80-bit IEEE extended number truncated toward zero, its low 16 bits.
uint16_t ExtendedRate(const uint8_t* p) {
  const bool negative = (p[0] & 0x80) != 0;
  const int32_t exponent = ((p[0] & 0x7F) << 8) | p[1];
  uint64_t mantissa = 0;
  for (int i = 2; i < 10; ++i) mantissa = (mantissa << 8) | p[i];
  // The mantissa's top bit weighs 2^(exponent - 16383), so its lowest bit weighs 63 powers less.
  // For 44100 the exponent is 16398, the shift is -48, and the mantissa 0xAC44 << 48 comes back
  // down to 0xAC44.
  const int32_t shift = exponent - 16383 - 63;
  uint64_t whole;
  // A left shift of 16 or more leaves nothing in the low 16 bits, and a right shift of 64 or more
  // leaves nothing at all. Both get 0 directly, because shifting a 64-bit value by 64 or more is
  // undefined.
  if (shift >= 0)
    whole = shift >= 16 ? 0 : mantissa << shift;
  else
    whole = shift <= -64 ? 0 : mantissa >> -shift;
  const uint16_t low = static_cast<uint16_t>(whole & 0xFFFF);
  return negative ? static_cast<uint16_t>(0u - low) : low;
}

constexpr uint32_t kSndHeaderSize = 24;

bool DecodeSnd(const uint8_t* bytes, uint32_t size, ZnAudioImport* x_import) {
  if (size < kSndHeaderSize) return false;
  const uint32_t header = BigU32(bytes + 4);
  // Also keeps size - header below from wrapping. A header equal to size is accepted and gives an
  // empty sound.
  if (header < kSndHeaderSize || header > size) return false;
  ZnAudioClipFormat& format = x_import->format;
  switch (BigU32(bytes + 12)) {
    case 0:
    case 1:
      format.format = kZnAudioFormatMuLaw;
      format.sample_size = 1;
      break;
    case 2: format.sample_size = 1; break;
    case 3: format.sample_size = 2; break;
    case 4: format.sample_size = 3; break;
    case 5: format.sample_size = 4; break;
    default: break;
  }
  format.rate = static_cast<uint16_t>(BigU32(bytes + 16));
  format.channels = static_cast<uint16_t>(BigU32(bytes + 20));
  x_import->offset = header;
  x_import->size = size - header;
  return true;
}

// The chunks of an IFF or RIFF file from offset 12: id, length, body padded
// to an even count. Each chunk must fit the bytes left.
struct ChunkWalk {
  const uint8_t* bytes;
  uint32_t size;
  bool big_endian;
  uint32_t at = 12;

  // The next chunk; false at the end of the data or for a chunk that does
  // not fit (then *r_broken is set).
  bool Next(uint32_t* r_start, uint32_t* r_length, bool* r_broken) {
    *r_broken = false;
    // Covers a file shorter than the 12 bytes skipped at the start, so size - at below cannot
    // wrap.
    if (at >= size) return false;
    if (size - at < 8) {
      *r_broken = true;
      return false;
    }
    const uint32_t length = big_endian ? BigU32(bytes + at + 4) : LittleU32(bytes + at + 4);
    // Compared by subtraction, since at + 8 + length could overflow 32 bits for a huge length.
    if (length > size - at - 8) {
      *r_broken = true;
      return false;
    }
    *r_start = at;
    *r_length = length;
    // A chunk at 12 with length 5 puts the next one at 12 + 8 + 5 + 1 = 26. The result is clamped
    // to size because the last chunk may lack its pad byte.
    const uint64_t next = static_cast<uint64_t>(at) + 8 + length + (length & 1);
    at = next > size ? size : static_cast<uint32_t>(next);
    return true;
  }
};

constexpr uint32_t kCommMinimum = 18;
constexpr uint32_t kSsndMinimum = 8;

bool DecodeAiff(const uint8_t* bytes, uint32_t size, ZnAudioImport* x_import) {
  ChunkWalk walk{bytes, size, true};
  uint32_t start = 0;
  uint32_t length = 0;
  bool broken = false;
  while (walk.Next(&start, &length, &broken)) {
    const uint8_t* chunk = bytes + start;
    if (std::memcmp(chunk, "COMM", 4) == 0) {
      if (length < kCommMinimum) return false;
      x_import->format.channels = BigU16(chunk + 8);
      // The file gives bits per sample, the clip wants bytes: 16 becomes 2.
      x_import->format.sample_size = static_cast<uint16_t>(BigU16(chunk + 14) / 8);
      x_import->format.rate = ExtendedRate(chunk + 16);
    } else if (std::memcmp(chunk, "SSND", 4) == 0) {
      if (length < kSsndMinimum) return false;
      // Skips the 8-byte chunk header and the 8 bytes that open the SSND body, so a chunk length
      // of 108 leaves 100 bytes of samples.
      x_import->offset = start + 16;
      x_import->size = length - 8;
      return true;
    }
  }
  return false;
}

constexpr uint32_t kFmtMinimum = 16;

bool DecodeWave(const uint8_t* bytes, uint32_t size, ZnAudioImport* x_import) {
  ChunkWalk walk{bytes, size, false};
  uint32_t start = 0;
  uint32_t length = 0;
  bool broken = false;
  bool have_format = false;
  while (walk.Next(&start, &length, &broken)) {
    const uint8_t* chunk = bytes + start;
    // Until the format is known, every other chunk is passed over, a "data" chunk included.
    if (!have_format) {
      if (std::memcmp(chunk, "fmt ", 4) != 0) continue;
      if (length < kFmtMinimum) return false;
      x_import->format.channels = LittleU16(chunk + 10);
      x_import->format.rate = static_cast<uint16_t>(LittleU32(chunk + 12));
      x_import->format.sample_size = static_cast<uint16_t>(LittleU16(chunk + 22) / 8);
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      x_import->offset = start + 8;
      x_import->size = length;
      // Marks the samples as already in the device's form, so ConvertForOutput leaves them alone.
      x_import->format.format = kZnAudioFormatOutput;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ZnAudioImportDecode(const uint8_t* bytes, uint32_t size, ZnAudioImport* x_import) {
  if (bytes == nullptr || size == 0) return false;
  if (Is(bytes, size, 0, ".snd")) return DecodeSnd(bytes, size, x_import);
  if (Is(bytes, size, 0, "FORM") || Is(bytes, size, 8, "AIFF")) return DecodeAiff(bytes, size, x_import);
  if (Is(bytes, size, 0, "RIFF") && Is(bytes, size, 8, "WAVE")) return DecodeWave(bytes, size, x_import);
  // Without a known id the whole file is samples. Just the rate is set here; width, channels and
  // encoding stay as the caller passed them in.
  x_import->format.rate = 11000;
  x_import->offset = 0;
  x_import->size = size;
  return true;
}
