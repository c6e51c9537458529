// The print properties: each reads or writes the current printer's
// settings (the device, the destination, the paper, the job and the card
// layout), and the value types they speak in: orientation, duplex and
// link words, the device features, the destination text and page ranges.
#include "printing/printing_properties.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/printer.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "frame/runtime_throw.h"
#include "script/secure_mode.h"

namespace {

// Thrown for a destination or page range text that cannot be read, with the whole text as the
// hint.
constexpr uint16_t kErrorBadPrintValue = 438;

void Fail(ZnExecContext& context) { ZnRuntimeFail(context); }

// A string as UTF-8 (null when it cannot be made, with nothing pending).
std::string Utf8Of(ZnStringRef text) {
  // The converted buffer is copied into the result and released here, so callers have nothing to
  // free. The copy ends at the first zero byte.
  char* bytes = nullptr;
  if (text == nullptr || !ZnStringConvertToUTF8String(text, &bytes)) {
    // The failure is swallowed: the pending error is taken and dropped, and the caller goes on
    // with an empty string. Left pending, it could surface later in a statement that has nothing
    // to do with it.
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return std::string();
  }
  std::string result(bytes);
  ZnMemoryDeallocate(bytes);
  return result;
}

// Native text: the engine's own characters, one byte each.
std::string NativeOf(ZnStringRef text) {
  // Works like Utf8Of but in the native encoding. The print command and the font table use it, and
  // they are read back through DeliverNative, so both directions keep the same encoding.
  char* bytes = nullptr;
  if (text == nullptr || !ZnStringConvertToCString(text, &bytes)) {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return std::string();
  }
  std::string result(bytes);
  ZnMemoryDeallocate(bytes);
  return result;
}

bool DeliverUtf8(ZnExecContext& context, const char* text, ZnStringRef* r_value) {
  // A null pointer from the printer is delivered as the empty string, because strlen may not be
  // given null.
  const char* bytes = text != nullptr ? text : "";
  if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(bytes), uint32_t(std::strlen(bytes)),
                               kZnStringEncodingUTF8, false, r_value)) {
    // Besides returning false, the context is marked as failed, so a getter can ignore the return
    // value when this is its last step.
    Fail(context);
    return false;
  }
  return true;
}

bool DeliverNative(ZnExecContext& context, const char* text, ZnStringRef* r_value) {
  if (!ZnStringCreateWithCString(text != nullptr ? text : "", r_value)) {
    Fail(context);
    return false;
  }
  return true;
}

// Can be null. The setters below then do nothing, and most getters give a fixed fallback value, so
// every use needs its own test.
ZnPrinter* Current() { return Znprinter; }

// ---- Destinations ------------------------------------------------------------------------------

bool ParseOutput(ZnExecContext& context, ZnStringRef text, void* r_record) {
  // The path stays null for every kind but a file; FormatOutput and FreeOutput both allow for
  // that.
  ZnPrintingOutput output = {kZnPrinterOutputDevice, nullptr};
  const std::string utf8 = Utf8Of(text);
  auto caseless = [&](const char* word) { return ZnStringIsEqualToCString(text, word, kZnStringOptionCaseless); };
  if (caseless("preview")) {
    output.kind = kZnPrinterOutputPreview;
  } else if (caseless("device")) {
    output.kind = kZnPrinterOutputDevice;
  } else {
    // Only the first colon separates, so later ones stay in the path: "FILE:/a:b.pdf" has its
    // colon at 4, the head "FILE" becomes "file", and the path is "/a:b.pdf" with its case kept.
    const size_t colon = utf8.find(':');
    // Without a colon the head is the whole text, so plain "file" is accepted and gets an empty
    // path.
    std::string head = utf8.substr(0, colon);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head != "file") {
      ZnRuntimeThrowWithHint(context, kErrorBadPrintValue, text);
      return false;
    }
    output.kind = kZnPrinterOutputFile;
    const std::string path = colon == std::string::npos ? std::string() : utf8.substr(colon + 1);
    // The new string belongs to the record from here on and is released by FreeOutput.
    if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(path.data()), uint32_t(path.size()),
                                 kZnStringEncodingUTF8, false, &output.path)) {
      Fail(context);
      return false;
    }
  }
  // The record is written only once everything has succeeded, so a failed parse leaves the
  // caller's storage alone. It is plain storage passed as void, and copying it byte by byte asks
  // nothing of its type or alignment.
  std::memcpy(r_record, &output, sizeof output);
  return true;
}

bool FormatOutput(ZnExecContext& context, const void* record, ZnValueRef* r_value) {
  ZnPrintingOutput output;
  // Only the bytes are copied, not a new reference to the path: the record still owns it, so
  // nothing is released here.
  std::memcpy(&output, record, sizeof output);
  ZnStringRef text = nullptr;
  bool made = false;
  switch (output.kind) {
    case kZnPrinterOutputPreview:
      made = ZnStringCopy(ZnSTR("preview"), &text);
      break;
    case kZnPrinterOutputDevice:
      made = ZnStringCopy(ZnSTR("device"), &text);
      break;
    case kZnPrinterOutputSystem:
      made = ZnStringCopy(ZnSTR("system"), &text);
      break;
    case kZnPrinterOutputFile:
      // A missing path is written as an empty one, giving "file:", which ParseOutput reads back as
      // a file with an empty path.
      made = ZnStringFormat(&text, "file:%@", output.path != nullptr ? output.path : kZnEmptyString);
      break;
    default:
      return false;
  }
  if (!made) {
    Fail(context);
    return false;
  }
  *r_value = text;
  return true;
}

void FreeOutput(ZnExecContext&, void* record) {
  ZnPrintingOutput output;
  std::memcpy(&output, record, sizeof output);
  // Only a record for a file holds a string; the other kinds leave the path null.
  if (output.path != nullptr) ZnValueRelease(output.path);
}

// ---- Page ranges ---------------------------------------------------------------------------------

// A page number as the scripts write numbers (white space around it; the
// empty text is 0).
bool PageNumberOf(std::string text, int32_t* r_page) {
  // Text with nothing but spaces and tabs counts as empty and reads as page 0. This is also how
  // the open side of a range such as "-5" gets its value.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    *r_page = 0;
    return true;
  }
  // Cuts from the first to the last character that is not white space: in "  12 " those are at 2
  // and 3, so the length is 3 - 2 + 1 = 2 and "12" is left.
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Refuses text where no number was read, text with something after the number, infinities and
  // NaN, and values outside the 32-bit range. The range must be tested before the cast below,
  // because converting a double that does not fit is undefined in C++. The cast drops the
  // fraction, so "3.9" gives page 3.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0)
    return false;
  *r_page = static_cast<int32_t>(value);
  return true;
}

bool ParseRanges(ZnExecContext& context, ZnStringRef text, void* r_record) {
  // The count doubles as the kind: 0 means all pages, -1 the current page, -2 the selection, and a
  // positive number says how many ranges the block holds. The pointer is null for the first three.
  ZnPrintingRanges ranges = {0, nullptr};
  auto caseless = [&](const char* word) { return ZnStringIsEqualToCString(text, word, kZnStringOptionCaseless); };
  if (ZnStringIsEmpty(text) || caseless("all")) {
    ranges.count = 0;
  } else if (caseless("current")) {
    ranges.count = -1;
  } else if (caseless("selection")) {
    ranges.count = -2;
  } else {
    const std::string utf8 = Utf8Of(text);
    std::vector<ZnPrintRange> items;
    size_t start = 0;
    // "1-3,5" is read in two rounds: the comma at 3 gives the item "1-3" and moves the start to 4,
    // then "5" has no comma after it and ends the loop. A comma at the very end adds no item,
    // since the start then equals the size; an empty item between two commas is read as page 0.
    while (start < utf8.size()) {
      size_t comma = utf8.find(',', start);
      const std::string item = utf8.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      ZnPrintRange range = {0, 0};
      // The first dash splits the item, so a leading one is never a minus sign: "-5" becomes from
      // 0 to 5, and "5-" becomes from 5 to 0.
      const size_t dash = item.find('-');
      bool read = dash == std::string::npos
                      ? PageNumberOf(item, &range.from)
                      : PageNumberOf(item.substr(0, dash), &range.from) && PageNumberOf(item.substr(dash + 1), &range.to);
      // One bad item refuses the whole text. The block is not allocated yet and the record not
      // written, so there is nothing to undo.
      if (!read) {
        ZnRuntimeThrowWithHint(context, kErrorBadPrintValue, text);
        return false;
      }
      // A single page is kept as a range that starts and ends on it, and FormatRanges relies on
      // this to write it back without a dash.
      if (dash == std::string::npos) range.to = range.from;
      items.push_back(range);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    void* block = nullptr;
    // The list is copied from the vector into an engine block because the record outlives this
    // method. FreeRanges releases the block. With no items the pointer stays null.
    if (!items.empty() && !ZnMemoryAllocate(sizeof(ZnPrintRange) * items.size(), &block)) {
      Fail(context);
      return false;
    }
    if (!items.empty()) std::memcpy(block, items.data(), sizeof(ZnPrintRange) * items.size());
    ranges.count = static_cast<int32_t>(items.size());
    ranges.ranges = static_cast<ZnPrintRange*>(block);
  }
  std::memcpy(r_record, &ranges, sizeof ranges);
  return true;
}

// The reverse of ParseRanges, and it must use the same special counts.
bool FormatRanges(ZnExecContext& context, const void* record, ZnValueRef* r_value) {
  ZnPrintingRanges ranges;
  std::memcpy(&ranges, record, sizeof ranges);
  std::string text;
  if (ranges.count == 0) {
    text = "all";
  } else if (ranges.count == -1) {
    text = "current";
  } else if (ranges.count == -2) {
    text = "selection";
  } else {
    // The ranges {1,3} and {5,5} give "1-3" and then ",5": the comma goes before every range but
    // the first, and the dash is left out where both ends are equal.
    for (int32_t i = 0; i < ranges.count; ++i) {
      if (i > 0) text += ',';
      const ZnPrintRange& range = ranges.ranges[i];
      text += std::to_string(range.from);
      if (range.to != range.from) text.append("-").append(std::to_string(range.to));
    }
  }
  return DeliverNative(context, text.c_str(), r_value);
}

void FreeRanges(ZnExecContext&, void* record) {
  ZnPrintingRanges ranges;
  std::memcpy(&ranges, record, sizeof ranges);
  // The ranges themselves hold nothing that needs freeing, so releasing the one block is enough.
  ZnMemoryDeallocate(ranges.ranges);
}

// The numbers are the printer's own orientation values, since the getter and setter pass them
// through unchanged. Both landscape forms, 2 and 3, count as rotated in ZnPrintingGetPrintRotated,
// so a change here must be made there too.
constexpr ZnExecEnumEntry kOrientationEntries[] = {
    {"portrait", 0, false}, {"reverse portrait", 1, false}, {"landscape", 2, false}, {"reverse landscape", 3, false}};
constexpr ZnExecEnumEntry kDuplexEntries[] = {{"none", 0, false}, {"short edge", 1, false}, {"long edge", 2, false}};
// The empty word is a real entry: it is how a link with no stated type is written.
constexpr ZnExecEnumEntry kLinkTypeEntries[] = {{"", 0, false}, {"anchor", 1, false}, {"url", 2, false}};
constexpr ZnExecEnumEntry kBookmarkStateEntries[] = {{"open", 0, false}, {"closed", 1, false}};
// ZnPrintingGetPrintDeviceFeatures hands on the printer's feature value as it is, so these numbers
// have to agree with the printer's.
constexpr ZnExecSetEntry kFeatureEntries[] = {{"collate", 0}, {"copies", 1}, {"color", 2}, {"duplex", 3}};

}  // namespace

// The size tells how much storage a record takes, and the three functions read, write and release
// it. They belong together: whatever ParseOutput puts into a record, FreeOutput must be able to
// release.
const ZnExecCustomTypeInfo kZnPrintingOutputType = {"Printer.PrintDeviceOutput", sizeof(ZnPrintingOutput),
                                                    ParseOutput, FormatOutput, FreeOutput};
const ZnExecCustomTypeInfo kZnPrintingRangesType = {"Printing.PrinterPageRange", sizeof(ZnPrintingRanges),
                                                    ParseRanges, FormatRanges, FreeRanges};
// The number in this and the following types is the length of the entry table, kept by hand; it
// must change together with the table.
const ZnExecEnumTypeInfo kZnPrintingOrientationType = {"Printing.PrinterOrientation", 4, kOrientationEntries};
const ZnExecEnumTypeInfo kZnPrintingDuplexType = {"Printing.PrintJobDuplex", 3, kDuplexEntries};
const ZnExecEnumTypeInfo kZnPrintingLinkTypeType = {"Printing.PrinterLinkType", 3, kLinkTypeEntries};
const ZnExecEnumTypeInfo kZnPrintingBookmarkStateType = {"Printing.PrinterBookmarkInitialState", 2,
                                                         kBookmarkStateEntries};
const ZnExecSetTypeInfo kZnPrintingFeaturesType = {"Printing.PrinterFeatures", 4, kFeatureEntries};

// ---- The device --------------------------------------------------------------------------------

void ZnPrintingGetPrintDeviceName(ZnExecContext& context, ZnStringRef* r_value) {
  // The result of the delivery is not looked at because a failure has already been marked in the
  // context.
  DeliverUtf8(context, Current() != nullptr ? Current()->GetDeviceName() : "", r_value);
}

void ZnPrintingSetPrintDeviceName(ZnExecContext&, ZnStringRef value) {
  // The converted text is a temporary that lasts until the end of this statement, so the pointer
  // is good only during the call. The other text setters work the same way.
  if (Current() != nullptr) Current()->SetDeviceName(Utf8Of(value).c_str());
}

void ZnPrintingGetPrintDeviceSettings(ZnExecContext& context, ZnDataRef* r_value) {
  uint8_t* bytes = nullptr;
  uint32_t length = 0;
  if (Current() != nullptr) Current()->GetDeviceSettings(&bytes, &length);
  // On success the new data value takes over the buffer the printer returned; on failure it is
  // still this method's and must be freed here. With no printer the value is made from null and
  // length 0.
  if (!ZnDataCreateWithBytesAndRelease(bytes, length, r_value)) {
    ZnMemoryDeallocate(bytes);
    Fail(context);
  }
}

void ZnPrintingSetPrintDeviceSettings(ZnExecContext&, ZnDataRef value) {
  if (Current() == nullptr) return;
  const uint32_t length = value != nullptr ? ZnDataGetLength(value) : 0;
  // Null or empty data reaches the printer as a null pointer with length 0, so there is one form
  // for having no settings.
  Current()->SetDeviceSettings(length != 0 ? ZnDataGetBytePtr(value) : nullptr, length);
}

void ZnPrintingGetPrintDeviceFeatures(ZnExecContext&, uint32_t* r_value) {
  *r_value = Current() != nullptr ? Current()->GetDeviceFeatures() : 0;
}

void ZnPrintingGetPrintDeviceOutput(ZnExecContext& context, void* r_record) {
  // With no printer the answer is the plain device.
  ZnPrintingOutput output = {kZnPrinterOutputDevice, nullptr};
  if (ZnPrinter* printer = Current()) {
    output.kind = printer->GetDeviceOutputType();
    // Only a file destination has a location to fetch. If its string cannot be made, the record is
    // left unwritten and the context is already marked as failed. Otherwise the record owns the
    // string.
    if (output.kind == kZnPrinterOutputFile && !DeliverUtf8(context, printer->GetDeviceOutputLocation(), &output.path))
      return;
  }
  std::memcpy(r_record, &output, sizeof output);
}

void ZnPrintingSetPrintDeviceOutput(ZnExecContext&, const void* record) {
  ZnPrintingOutput output;
  std::memcpy(&output, record, sizeof output);
  if (Current() == nullptr) return;
  // The location is passed for a file alone and is null for the other kinds. The temporary string
  // made for it lives until the whole call has ended, so the pointer is still valid inside the
  // printer.
  Current()->SetDeviceOutput(output.kind,
                             output.kind == kZnPrinterOutputFile ? Utf8Of(output.path).c_str() : nullptr);
}

void ZnPrintingGetPrintDeviceRectangle(ZnExecContext&, ZnRectangle* r_value) {
  *r_value = Current() != nullptr ? Current()->GetDeviceRectangle() : ZnRectangle{0, 0, 0, 0};
}

void ZnPrintingGetPrinterNames(ZnExecContext& context, ZnStringRef* r_value) {
  // The one property here that asks for permission to print before it answers; the others read or
  // change the current printer without asking.
  if (!ZnSecureCheckPrinting(context.line, context.column)) {
    context.status = kZnExecStatusError;
    return;
  }
  // With no screen to ask, the list of printers is empty, which is not an error.
  if (Znscreen == nullptr) {
    DeliverNative(context, "", r_value);
    return;
  }
  if (!Znscreen->ListPrinters(r_value)) Fail(context);
}

void ZnPrintingGetPrintCommand(ZnExecContext& context, ZnStringRef* r_value) {
  DeliverNative(context, Current() != nullptr ? Current()->GetDeviceCommand() : "", r_value);
}

void ZnPrintingSetPrintCommand(ZnExecContext&, ZnStringRef value) {
  // Converted to native text, not UTF-8, to match how the getter reads the command back.
  if (Current() != nullptr) Current()->SetDeviceCommand(NativeOf(value).c_str());
}

void ZnPrintingGetPrintFontTable(ZnExecContext& context, ZnStringRef* r_value) {
  DeliverNative(context, Current() != nullptr ? Current()->GetDeviceFontTable() : "", r_value);
}

void ZnPrintingSetPrintFontTable(ZnExecContext&, ZnStringRef value) {
  if (Current() != nullptr) Current()->SetDeviceFontTable(NativeOf(value).c_str());
}

// ---- The paper ----------------------------------------------------------------------------------

void ZnPrintingGetPrintPageOrientation(ZnExecContext&, uint32_t* r_value) {
  *r_value = Current() != nullptr ? Current()->GetPageOrientation() : 0;
}

void ZnPrintingSetPrintPageOrientation(ZnExecContext&, uint32_t value) {
  if (Current() != nullptr) Current()->SetPageOrientation(value);
}

void ZnPrintingGetPrintRotated(ZnExecContext&, bool* r_value) {
  // Both landscape values count as rotated; no printer counts as portrait, so not rotated.
  const uint32_t orientation = Current() != nullptr ? Current()->GetPageOrientation() : 0;
  *r_value = orientation == 2 || orientation == 3;
}

void ZnPrintingSetPrintRotated(ZnExecContext&, bool value) {
  // Shares its state with the page orientation and knows only two of the four values. Setting it
  // to true turns reverse landscape (3) into landscape (2), and setting it to false turns reverse
  // portrait (1) into portrait (0).
  if (Current() != nullptr) Current()->SetPageOrientation(value ? 2 : 0);
}

void ZnPrintingGetPrintPageSize(ZnExecContext&, ZnPropertyPair* r_value) {
  // Width first, then height, the order in which the setter takes them. With no printer the
  // caller's pair is left as it was.
  if (ZnPrinter* printer = Current()) *r_value = {{printer->GetPageWidth(), printer->GetPageHeight()}};
}

void ZnPrintingSetPrintPageSize(ZnExecContext&, const ZnPropertyPair* value) {
  if (Current() != nullptr) Current()->SetPageSize(value->values[0], value->values[1]);
}

// A scale of 1.0, meaning no change of size, is the answer when there is no printer. This scale
// belongs to the page; the one for the cards laid out on it is a property of its own further down.
void ZnPrintingGetPrintPageScale(ZnExecContext&, double* r_value) {
  *r_value = Current() != nullptr ? Current()->GetPageScale() : 1.0;
}

void ZnPrintingSetPrintPageScale(ZnExecContext&, double value) {
  if (Current() != nullptr) Current()->SetPageScale(value);
}

void ZnPrintingGetPrintPageRectangle(ZnExecContext&, ZnRectangle* r_value) {
  ZnPrinter* printer = Current();
  if (printer == nullptr) {
    *r_value = {0, 0, 0, 0};
    return;
  }
  // The page rectangle is computed from the printer's settings, so changes not yet taken over have
  // to be synchronised first, or the rectangle would describe the old ones. Reading this property
  // can therefore change the printer's state.
  if (printer->AreSettingsDirty()) printer->ResyncSettings();
  *r_value = printer->ComputePageRectangle();
}

// ---- The job -------------------------------------------------------------------------------------

void ZnPrintingGetPrintJobName(ZnExecContext& context, ZnStringRef* r_value) {
  DeliverUtf8(context, Current() != nullptr ? Current()->GetJobTitle() : "", r_value);
}

void ZnPrintingSetPrintJobName(ZnExecContext&, ZnStringRef value) {
  if (Current() != nullptr) Current()->SetJobTitle(Utf8Of(value).c_str());
}

// One copy is the answer when there is no printer.
void ZnPrintingGetPrintJobCopies(ZnExecContext&, int32_t* r_value) {
  *r_value = Current() != nullptr ? static_cast<int32_t>(Current()->GetJobCopies()) : 1;
}

void ZnPrintingSetPrintJobCopies(ZnExecContext&, int32_t value) {
  if (Current() != nullptr) Current()->SetJobCopies(static_cast<uint32_t>(value));
}

void ZnPrintingGetPrintJobCollate(ZnExecContext&, bool* r_value) {
  *r_value = Current() != nullptr && Current()->GetJobCollate();
}

void ZnPrintingSetPrintJobCollate(ZnExecContext&, bool value) {
  if (Current() != nullptr) Current()->SetJobCollate(value);
}

// True without a printer, unlike collate, which is false then: the null test is joined with "or"
// here and with "and" there.
void ZnPrintingGetPrintJobColor(ZnExecContext&, bool* r_value) {
  *r_value = Current() == nullptr || Current()->GetJobColor();
}

void ZnPrintingSetPrintJobColor(ZnExecContext&, bool value) {
  if (Current() != nullptr) Current()->SetJobColor(value);
}

void ZnPrintingGetPrintJobDuplex(ZnExecContext&, uint32_t* r_value) {
  *r_value = Current() != nullptr ? Current()->GetJobDuplex() : 0;
}

void ZnPrintingSetPrintJobDuplex(ZnExecContext&, uint32_t value) {
  if (Current() != nullptr) Current()->SetJobDuplex(value);
}

void ZnPrintingGetPrintJobRanges(ZnExecContext& context, void* r_record) {
  ZnPrintingRanges ranges = {0, nullptr};
  if (ZnPrinter* printer = Current()) {
    // The special counts 0, -1 and -2 pass through as they are, with a null pointer, just as
    // ParseRanges writes them.
    ranges.count = printer->GetJobRangeCount();
    const std::vector<ZnPrintRange>& stored = printer->GetJobRanges();
    if (ranges.count > 0) {
      void* block = nullptr;
      // The record gets a block of its own, because FreeRanges will release it; pointing at the
      // printer's vector would free memory that the printer still uses.
      if (!ZnMemoryAllocate(sizeof(ZnPrintRange) * stored.size(), &block)) {
        Fail(context);
        return;
      }
      std::memcpy(block, stored.data(), sizeof(ZnPrintRange) * stored.size());
      ranges.ranges = static_cast<ZnPrintRange*>(block);
      // The count is taken again from the list that was copied, so it always matches the length of
      // the block.
      ranges.count = static_cast<int32_t>(stored.size());
    }
  }
  std::memcpy(r_record, &ranges, sizeof ranges);
}

void ZnPrintingSetPrintJobRanges(ZnExecContext&, const void* record) {
  ZnPrintingRanges ranges;
  std::memcpy(&ranges, record, sizeof ranges);
  // The ranges are only lent to the printer for the call: the record keeps its block, and this
  // method frees nothing.
  if (Current() != nullptr) Current()->SetJobRanges(ranges.count, ranges.ranges);
}

void ZnPrintingGetPrintJobPage(ZnExecContext&, int32_t** x_value) {
  ZnPrinter* printer = Current();
  // The property has a value only while a job is open and has reached a page; otherwise the
  // caller's pointer is set to null, which means no value. When there is one, it is written into
  // the storage the caller already provides through that pointer.
  if (printer == nullptr || printer->GetOpenCount() == 0 || printer->GetJobPage() <= 0) {
    *x_value = nullptr;
    return;
  }
  **x_value = printer->GetJobPage();
}

// ---- The cards on the pages ---------------------------------------------------------------------

void ZnPrintingGetPrintCardBorders(ZnExecContext&, bool* r_value) {
  *r_value = Current() != nullptr && Current()->GetLayoutShowBorders();
}

void ZnPrintingSetPrintCardBorders(ZnExecContext&, bool value) {
  if (Current() != nullptr) Current()->SetLayoutShowBorders(value);
}

// Column spacing comes first in the pair, then row spacing. With no printer the pair is not
// written.
void ZnPrintingGetPrintGutters(ZnExecContext&, ZnPropertyPair* r_value) {
  if (ZnPrinter* printer = Current())
    *r_value = {{printer->GetLayoutColumnSpacing(), printer->GetLayoutRowSpacing()}};
}

void ZnPrintingSetPrintGutters(ZnExecContext&, const ZnPropertyPair* value) {
  // The two values are swapped on purpose, since the printer takes row spacing first. For a pair
  // of 10,20 the call is SetLayoutSpacing(20, 10), and the getter gives 10,20 again.
  if (Current() != nullptr) Current()->SetLayoutSpacing(value->values[1], value->values[0]);
}

void ZnPrintingGetPrintMargins(ZnExecContext&, ZnPropertyQuad* r_value) {
  // The order is left, top, right, bottom, and the setter passes its four values on in the same
  // order.
  if (ZnPrinter* printer = Current())
    *r_value = {{printer->GetPageLeftMargin(), printer->GetPageTopMargin(), printer->GetPageRightMargin(),
                 printer->GetPageBottomMargin()}};
}

void ZnPrintingSetPrintMargins(ZnExecContext&, const ZnPropertyQuad* value) {
  if (Current() != nullptr)
    Current()->SetPageMargins(value->values[0], value->values[1], value->values[2], value->values[3]);
}

// True when there is no printer, so rows first is the fallback.
void ZnPrintingGetPrintRowsFirst(ZnExecContext&, bool* r_value) {
  *r_value = Current() == nullptr || Current()->GetLayoutRowsFirst();
}

void ZnPrintingSetPrintRowsFirst(ZnExecContext&, bool value) {
  if (Current() != nullptr) Current()->SetLayoutRowsFirst(value);
}

// The scale of the cards in the layout, kept apart from the page scale above; setting one does not
// go through the other.
void ZnPrintingGetPrintScale(ZnExecContext&, double* r_value) {
  *r_value = Current() != nullptr ? Current()->GetLayoutScale() : 1.0;
}

void ZnPrintingSetPrintScale(ZnExecContext&, double value) {
  if (Current() != nullptr) Current()->SetLayoutScale(value);
}
