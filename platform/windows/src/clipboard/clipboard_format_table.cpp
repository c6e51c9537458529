// The clipboard format table: format numbers and names in both directions.
#include <cinttypes>
#include <cstdio>
#include <mutex>
#include <string>

#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "windows/clipboard_data_object.h"

namespace {

// Translates between clipboard format numbers and type names, using a fixed table first and the
// system's registered formats after it. Rows without a fixed number get one from the system when
// their name is first looked up, and g_registered remembers it under g_rows_lock for both
// directions. A number that has neither a row nor a registered name becomes its decimal digits.
struct FormatRow {
  uint32_t format;  // 0 with a name: registered when first needed
  const char* name;
};

// Rows 0 to 20 are the engine's known types, in their order.
constexpr FormatRow kFormatRows[kZnWin32ClipboardFormatRowCount] = {
    {0, nullptr},
    {13, "CF_UNICODETEXT"},
    {0, nullptr},
    {0, nullptr},
    {1, "CF_TEXT"},
    {0, "Rich Text Format"},
    {0, "HTML Format"},
    {0, "PNG"},
    {0, "GIF"},
    {0, "JFIF"},
    {6, "CF_TIFF"},
    {3, "CF_METAFILEPICT"},
    {14, "CF_ENHMETAFILE"},
    {8, "CF_DIB"},
    {17, "CF_DIBV5"},
    {0, "com.vantor.quorvane.objects/1"},
    {0, "com.vantor.quorvane.text/styled/1"},
    {0, nullptr},
    {15, "CF_HDROP"},
    {0, nullptr},
    {0, nullptr},
    {2, "CF_BITMAP"},
    {5, "CF_DIF"},
    {130, "CF_DSPBITMAP"},
    {142, "CF_DSPENHMETAFILE"},
    {131, "CF_DSPMETAFILEPICT"},
    {129, "CF_DSPTEXT"},
    {16, "CF_LOCALE"},
    {7, "CF_OEMTEXT"},
    {128, "CF_OWNERDISPLAY"},
    {9, "CF_PALETTE"},
    {10, "CF_PENDATA"},
    {11, "CF_RIFF"},
    {4, "CF_SYLK"},
    {12, "CF_WAVE"},
};

// The numbers of the registered rows once known.
std::mutex g_rows_lock;
// Parallel to kFormatRows; 0 means that the row has no number yet.
uint32_t g_registered[kZnWin32ClipboardFormatRowCount] = {};

// Rows with a fixed number are constant and need no lock. A result of 0 means the row is still to
// be registered.
uint32_t RowFormat(uint32_t row) {
  if (kFormatRows[row].format != 0) return kFormatRows[row].format;
  std::lock_guard<std::mutex> hold(g_rows_lock);
  return g_registered[row];
}

uint32_t Register(ZnStringRef type) {
  const uint32_t length = ZnStringGetLength(type);
  std::u16string name(length, u'\0');
  ZnStringGetChars(type, 0, length, name.data());
  return RegisterClipboardFormatW(name.c_str());
}

}  // namespace

// Names are compared without case, and a null or empty name gives 0.
uint32_t ZnWin32ClipboardFormatFromTypeString(ZnStringRef type) {
  if (type == nullptr || ZnStringGetLength(type) == 0) return 0;
  for (uint32_t row = 0; row < kZnWin32ClipboardFormatRowCount; ++row) {
    if (kFormatRows[row].name == nullptr ||
        !ZnStringIsEqualToCString(type, kFormatRows[row].name, kZnStringOptionCaseless))
      continue;
    uint32_t format = RowFormat(row);
    if (format == 0) {
      // The lock is not held while registering. Two threads may both get here, but the system
      // gives the same name the same number, so they store equal values. A failure stores 0, and
      // the next call tries again.
      format = Register(type);
      std::lock_guard<std::mutex> hold(g_rows_lock);
      g_registered[row] = format;
    }
    return format;
  }
  return Register(type);
}

ZnStringRef ZnWin32TypeStringFromClipboardFormat(uint32_t format) {
  if (format == 0) return nullptr;
  ZnStringRef type = nullptr;
  for (uint32_t row = 0; row < kZnWin32ClipboardFormatRowCount; ++row) {
    // A row not yet registered answers 0 and cannot match, as format is not 0 here; such a number
    // is resolved by the system's name below.
    if (kFormatRows[row].name == nullptr || RowFormat(row) != format) continue;
    return ZnStringCreateWithCString(kFormatRows[row].name, &type) ? type : nullptr;
  }
  // A registered name, asked for in a buffer that doubles while the name
  // fills it.
  for (int32_t size = 256; size <= (1 << 16); size *= 2) {
    std::u16string buffer(static_cast<size_t>(size), u'\0');
    const int32_t count = GetClipboardFormatNameW(format, buffer.data(), size);
    if (count <= 0) break;
    // The system cuts a long name to size - 1 characters. A count of 255 in a buffer of 256 may
    // therefore be a cut name and is asked for again with 512.
    if (count < size - 1)
      return ZnStringCreateWithChars(buffer.data(), static_cast<uint32_t>(count), &type) ? type : nullptr;
  }
  char digits[16];
  snprintf(digits, sizeof digits, "%" PRIu32, format);
  return ZnStringCreateWithCString(digits, &type) ? type : nullptr;
}

// Takes off at most one terminator, the one text formats carry on the clipboard. For format 13
// both of the last two bytes must be 0: 61 00 62 00 00 00 becomes 61 00 62 00, which then stays as
// it is, since its last pair is 62 00.
void ZnWin32TrimTextTerminator(uint32_t format, std::vector<uint8_t>* bytes) {
  if ((format == 1 || format == 7) && !bytes->empty() && bytes->back() == 0) {
    bytes->pop_back();
  } else if (format == 13 && bytes->size() >= 2 && (*bytes)[bytes->size() - 1] == 0 &&
             (*bytes)[bytes->size() - 2] == 0) {
    bytes->resize(bytes->size() - 2);
  }
}
