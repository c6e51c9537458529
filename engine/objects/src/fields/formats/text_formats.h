// The text formats of fields: HTML and RTF in both directions, styled-text
// arrays, and the text of Windows code pages that RTF and HTML bring.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/api.h"

class ZnField;
class ZnParagraph;
class ZnExecContext;

// Sizes that imports take are held to this range.
constexpr uint16_t kZnImportedSizeMin = 1;
constexpr uint16_t kZnImportedSizeMax = 1024;
uint16_t ZnClampImportedSize(int64_t size);

// ---- HTML ---------------------------------------------------------------------------

// The HTML of characters start..end of a ring (start 0: from its first
// paragraph) as native (ASCII) bytes.
bool ZnHtmlExport(ZnField* field, ZnParagraph* ring, int32_t start, int32_t end, bool effective, ZnDataRef* r_data);
// Appends the code units start..start + length of the text with the
// escaping of a mode: 1 attribute values, 2 element text.
enum : uint32_t { kZnHtmlEscapeAttribute = 1, kZnHtmlEscapeText = 2 };
void ZnHtmlEscapeUnits(std::string& out, const ZnChar* units, uint32_t length, uint32_t mode);
void ZnHtmlEscapeString(std::string& out, ZnStringRef string, uint32_t mode);
// A new ring for the field from HTML: a string (UTF-16 strings read as
// UTF-8, locked), a name, or data (bytes); anything else is empty text.
// Always at least one paragraph (null only when memory runs out).
ZnParagraph* ZnHtmlImport(ZnField* field, ZnValueRef value);
ZnParagraph* ZnHtmlImportBytes(ZnField* field, const uint8_t* bytes, size_t length, bool utf8, bool locked);

// ---- RTF ------------------------------------------------------------------------------

bool ZnRtfExport(ZnField* field, ZnParagraph* ring, int32_t start, int32_t end, ZnStringRef* r_string);
// A new ring from RTF (the value's native text); what was read before an
// error stays. Always at least one paragraph (null only when memory runs
// out). *r_complete says whether the read ended without error.
ZnParagraph* ZnFieldImportRtf(ZnField* field, ZnValueRef value, bool* r_complete);
ZnParagraph* ZnFieldImportRtfBytes(ZnField* field, const uint8_t* bytes, size_t length, bool* r_complete);

// ---- Styled-text arrays -----------------------------------------------------------------

bool ZnStyledTextExport(ZnExecContext& context, ZnField* field, ZnParagraph* ring, int32_t start, int32_t end,
                        bool formatted, bool effective, ZnArrayRef* r_array);
// A new ring from the array, or null when the value is not a sequence array.
ZnParagraph* ZnStyledTextImport(ZnExecContext& context, ZnField* field, ZnValueRef value);

// ---- Code pages -----------------------------------------------------------------------------

// Bytes of a Windows code page appended as UTF-16: 1252 and unknown pages
// as Windows-1252, the symbol set (kZnCodePageSymbol) as U+F000 + byte, the
// Macintosh set (kZnCodePageMacintosh) as Mac Roman, the others through the
// C library's iconv (undefined bytes give U+FFFD).
constexpr uint32_t kZnCodePageSymbol = 42;
constexpr uint32_t kZnCodePageMacintosh = 10000;
void ZnCodePageBytesToUnits(uint32_t code_page, const uint8_t* bytes, size_t count, std::u16string& x_units);
