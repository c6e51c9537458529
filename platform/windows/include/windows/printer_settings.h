// The system printer's settings bytes: a "QDCT" block with two entries,
// "W32A" (the printer's device mode, winapi/device_mode.h) and "NMEA" (the
// printer's name in native characters), and the correspondence between a
// device mode and the engine's print settings.
#pragma once

#include <cstdint>
#include <string>

#include "engine/printer.h"
#include "winapi/device_mode.h"

// Empty bytes for an empty name.
std::string ZnPrinterSettingsPack(const std::string& native_name, const ZnDevMode& mode);
// False unless the bytes are a whole block with both entries and a device
// mode that reads.
bool ZnPrinterSettingsUnpack(const uint8_t* bytes, uint32_t length, std::string* r_native_name, ZnDevMode* r_mode);

// Points from tenths of a millimetre and back (integer division).
int32_t ZnPrinterPointsOfTenthMillimetres(int32_t tenths);
int32_t ZnPrinterTenthMillimetresOfPoints(int32_t points);

// The device mode's paper, orientation, scale, copies, colour, duplex and
// collation into the printer's settings (through its setters), and the
// settings into the mode. No paper list is known here: the paper goes by
// its size.
void ZnPrinterSettingsFromDevMode(const ZnDevMode& mode, ZnPrinter* printer);
void ZnPrinterSettingsToDevMode(const ZnPrinter& printer, ZnDevMode* x_mode);
