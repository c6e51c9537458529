// The engine module's properties of the execution context: the comparison
// options, the conversion flags, the century cutoff, the four delimiters
// and the number format. A handler's changes last for the rest of that
// handler.
#include <cstring>

#include "engine/number_format.h"
#include "foundation/foundation.h"
#include "runtime/engine_ops.h"

namespace {

void SetBit(uint32_t& word, uint32_t bit, bool on) { word = on ? (word | bit) : (word & ~bit); }
void SetFlag(uint8_t& flags, uint8_t bit, bool on) { flags = static_cast<uint8_t>(on ? (flags | bit) : (flags & ~bit)); }

// A string result for the caller; memory running out is a failure.
void DeliverString(ZnExecContext& context, ZnStringRef string, ZnStringRef* r_value) {
  if (string == nullptr) {
    context.status = kZnExecStatusError;
    return;
  }
  *r_value = static_cast<ZnStringRef>(ZnValueRetain(string));
}

bool ParseNumberFormat(ZnExecContext&, ZnStringRef text, void* r_record) {
  ZnEngineNumberFormat* format = static_cast<ZnEngineNumberFormat*>(r_record);
  ZnUtilParseNumberFormat(text, &format->width, &format->trailing, &format->forced);
  return true;
}

// The pattern of a number format: without digits after the point, width
// zeros; otherwise width - trailing - 1 zeros, the point, the forced zeros
// and a "#" for each further digit.
bool FormatNumberFormat(ZnExecContext& context, const void* record, ZnValueRef* r_value) {
  const ZnEngineNumberFormat& format = *static_cast<const ZnEngineNumberFormat*>(record);
  const uint32_t forced = format.forced < format.trailing ? format.forced : format.trailing;
  const int32_t zeros = format.trailing == 0 ? int32_t{format.width}
                                             : int32_t{format.width} - int32_t{format.trailing} - 1;
  ZnStringRef pattern = nullptr;
  if (!ZnStringCreateMutable(0, &pattern)) {
    context.status = kZnExecStatusError;
    return false;
  }
  bool ok = true;
  for (int32_t i = 0; ok && i < zeros; ++i) ok = ZnStringAppendNativeChars(pattern, "0", 1);
  if (ok && format.trailing > 0) {
    ok = ZnStringAppendNativeChars(pattern, ".", 1);
    for (uint32_t i = 0; ok && i < format.trailing; ++i) ok = ZnStringAppendNativeChars(pattern, i < forced ? "0" : "#", 1);
  }
  ZnStringRef immutable = nullptr;
  if (!ok || !ZnStringCopyAndRelease(pattern, &immutable)) {
    if (!ok) ZnValueRelease(pattern);
    context.status = kZnExecStatusError;
    return false;
  }
  *r_value = immutable;
  return true;
}

}  // namespace

const ZnExecCustomTypeInfo kZnEngineNumberFormatType = {
    "Engine.NumberFormat", sizeof(ZnEngineNumberFormat), ParseNumberFormat, FormatNumberFormat, nullptr,
};

void ZnEngineGetCaseSensitive(ZnExecContext& context, bool* r_value) {
  *r_value = (context.string_options & kZnExecStringOptionCaseInsensitive) == 0;
}
void ZnEngineSetCaseSensitive(ZnExecContext& context, bool value) {
  SetBit(context.string_options, kZnExecStringOptionCaseInsensitive, !value);
}
void ZnEngineGetFormSensitive(ZnExecContext& context, bool* r_value) {
  *r_value = (context.string_options & kZnExecStringOptionFormInsensitive) == 0;
}
void ZnEngineSetFormSensitive(ZnExecContext& context, bool value) {
  SetBit(context.string_options, kZnExecStringOptionFormInsensitive, !value);
}

// The 16 bits read back as the signed value the setter stored.
void ZnEngineGetCenturyCutOff(ZnExecContext& context, int32_t* r_value) {
  *r_value = static_cast<int16_t>(context.century_cutoff);
}
void ZnEngineSetCenturyCutOff(ZnExecContext& context, int32_t value) {
  context.century_cutoff = static_cast<uint16_t>(value);
}

void ZnEngineGetConvertOctals(ZnExecContext& context, bool* r_value) {
  *r_value = (context.flags & kZnExecFlagConvertOctals) != 0;
}
void ZnEngineSetConvertOctals(ZnExecContext& context, bool value) {
  SetFlag(context.flags, kZnExecFlagConvertOctals, value);
}
void ZnEngineGetWholeMatches(ZnExecContext& context, bool* r_value) {
  *r_value = (context.flags & kZnExecFlagWholeMatches) != 0;
}
void ZnEngineSetWholeMatches(ZnExecContext& context, bool value) {
  SetFlag(context.flags, kZnExecFlagWholeMatches, value);
}
void ZnEngineGetUseSystemDate(ZnExecContext& context, bool* r_value) {
  *r_value = (context.flags & kZnExecFlagUseSystemDate) != 0;
}
void ZnEngineSetUseSystemDate(ZnExecContext& context, bool value) {
  SetFlag(context.flags, kZnExecFlagUseSystemDate, value);
}
void ZnEngineGetUseUnicode(ZnExecContext& context, bool* r_value) {
  *r_value = (context.flags & kZnExecFlagUseUnicode) != 0;
}
void ZnEngineSetUseUnicode(ZnExecContext& context, bool value) { SetFlag(context.flags, kZnExecFlagUseUnicode, value); }

void ZnEngineGetItemDelimiter(ZnExecContext& context, ZnStringRef* r_value) {
  DeliverString(context, context.GetItemDelimiter(), r_value);
}
void ZnEngineSetItemDelimiter(ZnExecContext& context, ZnStringRef value) { context.SetItemDelimiter(value); }
void ZnEngineGetColumnDelimiter(ZnExecContext& context, ZnStringRef* r_value) {
  DeliverString(context, context.GetColumnDelimiter(), r_value);
}
void ZnEngineSetColumnDelimiter(ZnExecContext& context, ZnStringRef value) { context.SetColumnDelimiter(value); }
void ZnEngineGetLineDelimiter(ZnExecContext& context, ZnStringRef* r_value) {
  DeliverString(context, context.GetLineDelimiter(), r_value);
}
void ZnEngineSetLineDelimiter(ZnExecContext& context, ZnStringRef value) { context.SetLineDelimiter(value); }
void ZnEngineGetRowDelimiter(ZnExecContext& context, ZnStringRef* r_value) {
  DeliverString(context, context.GetRowDelimiter(), r_value);
}
void ZnEngineSetRowDelimiter(ZnExecContext& context, ZnStringRef value) { context.SetRowDelimiter(value); }

void ZnEngineGetNumberFormat(ZnExecContext& context, void* r_record) {
  ZnEngineNumberFormat* format = static_cast<ZnEngineNumberFormat*>(r_record);
  format->width = context.number_format_width;
  format->trailing = context.number_format_trailing;
  format->forced = context.number_format_forced;
}
void ZnEngineSetNumberFormat(ZnExecContext& context, const void* record) {
  const ZnEngineNumberFormat* format = static_cast<const ZnEngineNumberFormat*>(record);
  context.number_format_width = format->width;
  context.number_format_trailing = format->trailing;
  context.number_format_forced = format->forced;
}
