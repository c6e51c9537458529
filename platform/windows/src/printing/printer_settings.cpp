// The settings bytes of the system printer and the device mode's fields.
#include "windows/printer_settings.h"

#include <cmath>

#include "engine/keyed_block.h"
#include "foundation/foundation.h"

namespace {

// The two dictionary keys are part of the byte format: pack and unpack both look entries up by
// them, so changing either makes bytes stored earlier fail to unpack.
constexpr uint32_t kModeKey = ZnDictionaryKey('W', '3', '2', 'A');
constexpr uint32_t kNameKey = ZnDictionaryKey('N', 'M', 'E', 'A');

}  // namespace

// Returns an empty string when the name is empty or any step fails; ZnPrinterSettingsUnpack turns
// such an empty result down by its length.
std::string ZnPrinterSettingsPack(const std::string& native_name, const ZnDevMode& mode) {
  if (native_name.empty()) return std::string();
  const std::string record = ZnDevModeToBytes(mode);
  ZnDictionary dictionary;
  ZnDictionaryInitialize(&dictionary);
  // Entries are written most recent first: the mode, then the name.
  std::string bytes;
  uint8_t* block = nullptr;
  uint32_t length = 0;
  // The name is set before the mode, because the newest entry is written first; swapping the two
  // calls would change the order of the bytes.
  if (ZnDictionarySet(&dictionary, kNameKey, native_name.data(), static_cast<uint32_t>(native_name.size())) &&
      ZnDictionarySet(&dictionary, kModeKey, record.data(), static_cast<uint32_t>(record.size())) &&
      ZnDictionaryPickle(&dictionary, &block, &length)) {
    // The pickled block belongs to this function, so its bytes are copied out before it is
    // deallocated.
    bytes.assign(reinterpret_cast<const char*>(block), length);
    ZnMemoryDeallocate(block);
  }
  ZnDictionaryFinalize(&dictionary);
  return bytes;
}

// Writes the two results only when every step has succeeded, so on false the caller's name and
// mode are as they were.
bool ZnPrinterSettingsUnpack(const uint8_t* bytes, uint32_t length, std::string* r_native_name, ZnDevMode* r_mode) {
  if (bytes == nullptr || length == 0) return false;
  ZnDictionary dictionary;
  ZnDictionaryInitialize(&dictionary);
  const uint8_t* name = nullptr;
  uint32_t name_length = 0;
  const uint8_t* record = nullptr;
  uint32_t record_length = 0;
  bool ok = ZnDictionaryUnpickle(&dictionary, bytes, length) &&
            ZnDictionaryGet(&dictionary, kNameKey, &name, &name_length) && name_length > 0 &&
            ZnDictionaryGet(&dictionary, kModeKey, &record, &record_length);
  ZnDevMode mode;
  if (ok) ok = ZnDevModeFromBytes(record, record_length, &mode);
  if (ok) {
    // The name is copied while the dictionary still exists, as the pointer came from it and is not
    // freed here.
    r_native_name->assign(reinterpret_cast<const char*>(name), name_length);
    *r_mode = std::move(mode);
  }
  ZnDictionaryFinalize(&dictionary);
  return ok;
}

// An inch is 254 tenths of a millimetre or 72 points. Adding half the divisor rounds sizes from
// zero up to the nearest point: 2100 gives 151327 / 254 = 595. The 64-bit product cannot overflow.
int32_t ZnPrinterPointsOfTenthMillimetres(int32_t tenths) {
  return static_cast<int32_t>((int64_t{tenths} * 72 + 127) / 254);
}

// The way back is not exact, since a point is coarser than a tenth: 595 gives 151166 / 72 = 2099,
// not the 2100 it may have come from.
int32_t ZnPrinterTenthMillimetresOfPoints(int32_t points) {
  return static_cast<int32_t>((int64_t{points} * 254 + 36) / 72);
}

void ZnPrinterSettingsFromDevMode(const ZnDevMode& mode, ZnPrinter* printer) {
  int32_t width = ZnPrinterPointsOfTenthMillimetres(mode.paper_width);
  int32_t height = ZnPrinterPointsOfTenthMillimetres(mode.paper_length);
  // A mode with neither dimension gets US Letter, 612 by 792 points.
  if (mode.paper_width == 0 && mode.paper_length == 0) {
    width = 612;
    height = 792;
  }
  printer->SetPageSize(width, height);
  uint32_t orientation = 0;
  if ((mode.fields & DM_ORIENTATION) != 0) orientation = mode.orientation == 1 ? 0 : 2;
  printer->SetPageOrientation(orientation);
  // The device mode holds the scale in percent, so 75 becomes 0.75; without the field flag the
  // page is unscaled.
  printer->SetPageScale((mode.fields & DM_SCALE) != 0 ? mode.scale / 100.0 : 1.0);
  printer->SetJobCopies((mode.fields & DM_COPIES) != 0 && mode.copies > 0 ? static_cast<uint32_t>(mode.copies) : 1);
  printer->SetJobColor((mode.fields & DM_COLOR) != 0 ? mode.color == 2 : true);
  uint32_t duplex = 0;
  // Device mode 1 (simplex) becomes 0, 3 (horizontal) becomes 1 and other values become 2; kDuplex
  // below is the inverse.
  if ((mode.fields & DM_DUPLEX) != 0) duplex = mode.duplex == 1 ? 0 : mode.duplex == 3 ? 1 : 2;
  printer->SetJobDuplex(duplex);
  printer->SetJobCollate((mode.fields & DM_COLLATE) != 0 && mode.collate == 1);
}

void ZnPrinterSettingsToDevMode(const ZnPrinter& printer, ZnDevMode* x_mode) {
  // The size code is cleared so that the width and length describe the paper.
  x_mode->paper_size = 0;
  x_mode->paper_width = static_cast<int16_t>(ZnPrinterTenthMillimetresOfPoints(printer.GetPageWidth()));
  x_mode->paper_length = static_cast<int16_t>(ZnPrinterTenthMillimetresOfPoints(printer.GetPageHeight()));
  x_mode->fields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
  // Orientations fold into two here: 1 is written as portrait and reads back as 0.
  x_mode->orientation = printer.GetPageOrientation() >= 2 ? 2 : 1;
  x_mode->fields |= DM_ORIENTATION;
  x_mode->scale = static_cast<int16_t>(std::floor(printer.GetPageScale() * 100));
  x_mode->fields |= DM_SCALE;
  x_mode->copies = static_cast<int16_t>(printer.GetJobCopies());
  x_mode->fields |= DM_COPIES;
  static const int16_t kDuplex[] = {1, 3, 2};
  // Indexed by the printer's duplex value; one outside the table falls back to entry 0, simplex.
  x_mode->duplex = kDuplex[printer.GetJobDuplex() < 3 ? printer.GetJobDuplex() : 0];
  x_mode->fields |= DM_DUPLEX;
  x_mode->collate = printer.GetJobCollate() ? 1 : 0;
  x_mode->fields |= DM_COLLATE;
}
