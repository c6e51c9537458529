// The bytes of a device mode.
#include "winapi/device_mode.h"

#include <cstring>

namespace {

// Converts a ZnDevMode to and from a flat little-endian record with fixed field offsets, followed
// by the driver's own bytes. The Put helpers write into a string already sized and zero-filled,
// and the U16, U32 and Name readers undo them byte by byte, so neither the host's byte order nor
// alignment matters. Both directions share one set of offsets, but each lists the fields itself,
// so a new field has to be added to both.
void PutU16(std::string& out, size_t at, uint16_t value) {
  out[at] = static_cast<char>(value);
  out[at + 1] = static_cast<char>(value >> 8);
}

// Lowest byte first: 0x01020304 is stored as 04 03 02 01.
void PutU32(std::string& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(value >> (8 * i));
}

// Writes at most 31 units of the 32-unit field and no terminator; the zeros already in the record
// end the name.
void PutName(std::string& out, size_t at, const std::u16string& name) {
  for (size_t i = 0; i < name.size() && i < 31; ++i) PutU16(out, at + 2 * i, name[i]);
}

uint16_t U16(const uint8_t* bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }

uint32_t U32(const uint8_t* bytes, size_t at) {
  // Each byte is widened before its shift, as a high byte shifted by 24 would overflow a signed
  // int.
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

std::u16string Name(const uint8_t* bytes, size_t at) {
  std::u16string name;
  // Stops at the first zero or after 32 units, so a field without a terminator does not run into
  // the next one.
  for (size_t i = 0; i < 32; ++i) {
    const char16_t unit = U16(bytes, at + 2 * i);
    if (unit == 0) break;
    name += unit;
  }
  return name;
}

// Where the fields lie in the record.
constexpr size_t kSpecVersion = 64, kDriverVersion = 66, kSize = 68, kDriverExtra = 70, kFields = 72,
                 kOrientation = 76, kPaperSize = 78, kPaperLength = 80, kPaperWidth = 82, kScale = 84, kCopies = 86,
                 kDefaultSource = 88, kPrintQuality = 90, kColor = 92, kDuplex = 94, kYResolution = 96,
                 kTTOption = 98, kCollate = 100, kFormName = 102, kTail = 166;

}  // namespace

std::string ZnDevModeToBytes(const ZnDevMode& mode) {
  // Bytes that no field below sets stay zero.
  std::string out(kZnDevModeSize, '\0');
  PutName(out, 0, mode.device_name);
  PutU16(out, kSpecVersion, mode.spec_version);
  PutU16(out, kDriverVersion, mode.driver_version);
  // The size field covers the fixed part alone; the driver's bytes are counted in the next field.
  PutU16(out, kSize, kZnDevModeSize);
  PutU16(out, kDriverExtra, static_cast<uint16_t>(mode.driver_extra.size()));
  PutU32(out, kFields, mode.fields);
  const std::pair<size_t, int16_t> shorts[] = {
      {kOrientation, mode.orientation}, {kPaperSize, mode.paper_size},       {kPaperLength, mode.paper_length},
      {kPaperWidth, mode.paper_width},  {kScale, mode.scale},                {kCopies, mode.copies},
      {kDefaultSource, mode.default_source}, {kPrintQuality, mode.print_quality}, {kColor, mode.color},
      {kDuplex, mode.duplex},           {kYResolution, mode.y_resolution},   {kTTOption, mode.tt_option},
      {kCollate, mode.collate}};
  // The cast keeps the bit pattern, so -4 is stored as 0xFFFC and reads back as -4.
  for (const auto& [at, value] : shorts) PutU16(out, at, static_cast<uint16_t>(value));
  PutName(out, kFormName, mode.form_name);
  // The tail is copied as raw bytes in both directions, without any byte order conversion.
  memcpy(out.data() + kTail, mode.tail, sizeof mode.tail);
  return out + mode.driver_extra.substr(0, 0xffff);
}

bool ZnDevModeFromBytes(const uint8_t* bytes, size_t length, ZnDevMode* r_mode) {
  // The length is checked before any field is read, since every fixed offset lies within that
  // size.
  if (bytes == nullptr || length < kZnDevModeSize) return false;
  const uint16_t size = U16(bytes, kSize);
  const uint16_t extra = U16(bytes, kDriverExtra);
  // The two stored sizes must add up to exactly the length given; both a cut-off record and one
  // with surplus bytes are refused.
  if (size < kZnDevModeSize || static_cast<size_t>(size) + extra != length) return false;
  // Filled as a local and handed over at the end, so a refused record leaves the caller's mode
  // untouched.
  ZnDevMode mode;
  mode.device_name = Name(bytes, 0);
  mode.spec_version = U16(bytes, kSpecVersion);
  mode.driver_version = U16(bytes, kDriverVersion);
  mode.fields = U32(bytes, kFields);
  mode.orientation = static_cast<int16_t>(U16(bytes, kOrientation));
  mode.paper_size = static_cast<int16_t>(U16(bytes, kPaperSize));
  mode.paper_length = static_cast<int16_t>(U16(bytes, kPaperLength));
  mode.paper_width = static_cast<int16_t>(U16(bytes, kPaperWidth));
  mode.scale = static_cast<int16_t>(U16(bytes, kScale));
  mode.copies = static_cast<int16_t>(U16(bytes, kCopies));
  mode.default_source = static_cast<int16_t>(U16(bytes, kDefaultSource));
  mode.print_quality = static_cast<int16_t>(U16(bytes, kPrintQuality));
  mode.color = static_cast<int16_t>(U16(bytes, kColor));
  mode.duplex = static_cast<int16_t>(U16(bytes, kDuplex));
  mode.y_resolution = static_cast<int16_t>(U16(bytes, kYResolution));
  mode.tt_option = static_cast<int16_t>(U16(bytes, kTTOption));
  mode.collate = static_cast<int16_t>(U16(bytes, kCollate));
  mode.form_name = Name(bytes, kFormName);
  // What follows the fixed part goes to driver_extra whole: a record 4 bytes longer than ours with
  // 10 driver bytes yields 14. Writing it back states our size and 14 extra, so the total length
  // is the same.
  memcpy(mode.tail, bytes + kTail, sizeof mode.tail);
  // A record longer than ours keeps its further fields with the driver's.
  mode.driver_extra.assign(reinterpret_cast<const char*>(bytes) + kZnDevModeSize, length - kZnDevModeSize);
  *r_mode = std::move(mode);
  return true;
}
