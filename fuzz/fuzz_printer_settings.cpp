// Printer settings bytes that a stack stored: the "QDCT" reader stays
// inside the bytes, and settings that read write back as the same block.
#include <cstdint>
#include <string>

#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "windows/printer_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > (1u << 20)) return 0;
  std::string name;
  ZnDevMode mode;
  const bool read = ZnPrinterSettingsUnpack(data, static_cast<uint32_t>(size), &name, &mode);
  FuzzDropPendingError();
  if (!read) return 0;
  const std::string again = ZnPrinterSettingsPack(name, mode);
  std::string name_again;
  ZnDevMode mode_again;
  FuzzCheck(ZnPrinterSettingsUnpack(reinterpret_cast<const uint8_t*>(again.data()),
                                    static_cast<uint32_t>(again.size()), &name_again, &mode_again),
            "written settings read");
  FuzzCheck(name_again == name && ZnDevModeToBytes(mode_again) == ZnDevModeToBytes(mode),
            "written settings read back the same");
  return 0;
}
