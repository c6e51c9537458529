// A printer's device mode as the printing layer stores it: the DEVMODEW
// record of 220 bytes (little-endian, UTF-16 names) followed by the
// driver's own bytes. The fields the engine's print settings map onto, and
// the bytes of the record both ways.
#pragma once

#include <cstdint>
#include <string>

// Which fields of the mode are set (dmFields).
enum : uint32_t {
  DM_ORIENTATION = 0x1,
  DM_PAPERSIZE = 0x2,
  DM_PAPERLENGTH = 0x4,
  DM_PAPERWIDTH = 0x8,
  DM_SCALE = 0x10,
  DM_COPIES = 0x100,
  DM_COLOR = 0x800,
  DM_DUPLEX = 0x1000,
  DM_COLLATE = 0x8000,
};

constexpr uint16_t kZnDevModeSize = 220;

struct ZnDevMode {
  std::u16string device_name;  // at most 31 units
  uint16_t spec_version = 0x0401;
  uint16_t driver_version = 0;
  uint32_t fields = 0;
  int16_t orientation = 0;  // 1 portrait, 2 landscape
  int16_t paper_size = 0;   // a listed paper's number, 0 none
  int16_t paper_length = 0;  // tenths of a millimetre
  int16_t paper_width = 0;
  int16_t scale = 100;  // percent
  int16_t copies = 1;
  int16_t default_source = 0;
  int16_t print_quality = 0;
  int16_t color = 0;   // 1 monochrome, 2 colour
  int16_t duplex = 0;  // 1 simplex, 2 long edge, 3 short edge
  int16_t y_resolution = 0;
  int16_t tt_option = 0;
  int16_t collate = 0;
  std::u16string form_name;  // at most 31 units
  // The other display and colour fields, kept as they came.
  uint8_t tail[54] = {};
  std::string driver_extra;
};

// The record's bytes (dmSize 220, dmDriverExtra the extra bytes' count).
std::string ZnDevModeToBytes(const ZnDevMode& mode);
// False when the bytes are no record: shorter than its own dmSize and
// dmDriverExtra say, a dmSize below 220, or more bytes than those two.
bool ZnDevModeFromBytes(const uint8_t* bytes, size_t length, ZnDevMode* r_mode);
