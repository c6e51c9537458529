// The natives of the small standard modules: type tests, logic, type
// conversion, the system, streams, files and dates.
#include <time.h>

#include <cstring>

#include "modules/native_support.h"

// ---- Type ---------------------------------------------------------------------------------

namespace {
bool IsNothing(ZnValueRef value) { return value == nullptr || ZnValueGetTypeCode(value) == kZnValueTypeCodeNull; }

bool IsEmptyValue(ZnValueRef value) {
  if (IsNothing(value)) return false;
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeName: return ZnNameIsEmpty(value);
    case kZnValueTypeCodeString: return ZnStringGetLength(value) == 0;
    case kZnValueTypeCodeData: return ZnDataGetLength(value) == 0;
    case kZnValueTypeCodeArray: return ZnArrayGetCount(value) == 0;
    case kZnValueTypeCodeProperList: return ZnProperListGetLength(value) == 0;
    default: return false;
  }
}

bool IsOfCode(ZnValueRef value, uint32_t code) { return !IsNothing(value) && ZnValueGetTypeCode(value) == code; }
}  // namespace

ZN_API void ZnTypeEvalIsEmpty(ZnValueRef value, bool* r_result) { *r_result = IsEmptyValue(value); }
ZN_API void ZnTypeEvalIsNotEmpty(ZnValueRef value, bool* r_result) { *r_result = !IsEmptyValue(value); }
ZN_API void ZnTypeEvalIsDefined(ZnValueRef value, bool* r_result) { *r_result = !IsNothing(value); }
ZN_API void ZnTypeEvalIsNotDefined(ZnValueRef value, bool* r_result) { *r_result = IsNothing(value); }
ZN_API void ZnTypeEvalIsABoolean(ZnValueRef value, bool* r_result) {
  *r_result = IsOfCode(value, kZnValueTypeCodeBoolean);
}
ZN_API void ZnTypeEvalIsANumber(ZnValueRef value, bool* r_result) { *r_result = IsOfCode(value, kZnValueTypeCodeNumber); }
ZN_API void ZnTypeEvalIsAString(ZnValueRef value, bool* r_result) { *r_result = IsOfCode(value, kZnValueTypeCodeString); }
ZN_API void ZnTypeEvalIsAData(ZnValueRef value, bool* r_result) { *r_result = IsOfCode(value, kZnValueTypeCodeData); }
ZN_API void ZnTypeEvalIsAnArray(ZnValueRef value, bool* r_result) { *r_result = IsOfCode(value, kZnValueTypeCodeArray); }
ZN_API void ZnTypeEvalIsAList(ZnValueRef value, bool* r_result) {
  *r_result = IsOfCode(value, kZnValueTypeCodeProperList);
}
ZN_API void ZnNothingEvalIsEqualToNothing(ZnValueRef value, ZnValueRef, bool* r_result) { *r_result = IsNothing(value); }
ZN_API void ZnNothingEvalIsNothingEqualTo(ZnValueRef, ZnValueRef value, bool* r_result) { *r_result = IsNothing(value); }
ZN_API void ZnNothingEvalIsNotEqualToNothing(ZnValueRef value, ZnValueRef, bool* r_result) {
  *r_result = !IsNothing(value);
}
ZN_API void ZnNothingEvalIsNothingNotEqualTo(ZnValueRef, ZnValueRef value, bool* r_result) {
  *r_result = !IsNothing(value);
}

// ---- Logic ----------------------------------------------------------------------------------

ZN_API void ZnLogicEvalNot(bool operand, bool* r_result) { *r_result = !operand; }
ZN_API void ZnLogicEvalIsEqualTo(bool left, bool right, bool* r_result) { *r_result = left == right; }
ZN_API void ZnLogicEvalIsNotEqualTo(bool left, bool right, bool* r_result) { *r_result = left != right; }
ZN_API ZnValueRef ZnLogicExecFormatBoolAsString(bool operand) {
  return ZnValueRetain(operand ? kZnTrueString : kZnFalseString);
}
ZN_API void ZnLogicEvalBoolFormattedAsString(bool operand, ZnValueRef* r_string) {
  *r_string = ZnLogicExecFormatBoolAsString(operand);
}
ZN_API ZnValueRef ZnLogicExecParseStringAsBool(ZnStringRef text) {
  if (ZnStringIsEqualToCString(text, "true", kZnStringOptionCaseless)) return ZnValueRetain(kZnTrue);
  if (ZnStringIsEqualToCString(text, "false", kZnStringOptionCaseless)) return ZnValueRetain(kZnFalse);
  return ZnValueRetain(kZnNull);
}
ZN_API void ZnLogicEvalStringParsedAsBool(ZnStringRef text, ZnValueRef* r_value) {
  *r_value = ZnLogicExecParseStringAsBool(text);
}

// ---- Type conversion -------------------------------------------------------------------------

ZN_API ZnValueRef ZnTypeConvertExecSplitStringByDelimiter(ZnStringRef text, ZnStringRef delimiter) {
  ZnProperListRef list = nullptr;
  if (!ZnStringSplitByDelimiter(text, delimiter, kZnStringOptionExact, &list)) return nullptr;
  return list;
}

ZN_API ZnValueRef ZnTypeConvertExecCombineListWithDelimiter(ZnProperListRef list, ZnStringRef delimiter) {
  ZnStringRef text;
  if (!ZnStringCreateMutable(0, &text)) return nullptr;
  for (uint32_t i = 0; i < ZnProperListGetLength(list); ++i) {
    ZnValueRef element = ZnProperListFetchElementAtIndex(list, i);
    bool ok = ZnValueGetTypeCode(element) == kZnValueTypeCodeString ||
              ZnNativeFail("cannot combine list with non-string elements");
    ok = ok && (i == 0 || ZnStringAppend(text, delimiter)) && ZnStringAppend(text, element);
    if (!ok) {
      ZnValueRelease(text);
      return nullptr;
    }
  }
  ZnStringRef immutable = nullptr;
  if (!ZnStringCopyAndRelease(text, &immutable)) {
    ZnValueRelease(text);
    return nullptr;
  }
  return immutable;
}

// ---- System -----------------------------------------------------------------------------------

ZN_API void ZnSystemExecGetOperatingSystem(ZnValueRef* r_name) { ZnStringCreateWithCString("windows", r_name); }
ZN_API void ZnSystemExecGetCommandName(ZnValueRef* r_name) { ZnSCommandLineGetName(r_name); }
ZN_API void ZnSystemExecGetCommandArguments(ZnValueRef* r_arguments) { ZnSCommandLineGetArguments(r_arguments); }

// ---- Streams ------------------------------------------------------------------------------------

ZN_API void ZnStreamExecGetStandardOutput(ZnValueRef* r_stream) { ZnSStreamGetStandardOutput(r_stream); }
ZN_API void ZnStreamExecGetStandardError(ZnValueRef* r_stream) { ZnSStreamGetStandardError(r_stream); }
ZN_API void ZnStreamExecWriteToStream(ZnDataRef data, ZnStreamRef stream) {
  if (!ZnStreamIsWritable(stream)) {
    ZnNativeFail("stream is not writable");
    return;
  }
  uint32_t length = ZnDataGetLength(data);
  if (length != 0 && !ZnStreamWrite(stream, ZnDataGetBytePtr(data), length) && !ZnErrorIsPending())
    ZnNativeFail("stream write failed");
}

// ---- Files --------------------------------------------------------------------------------------

ZN_API void ZnFileExecGetContents(ZnStringRef path, ZnValueRef* r_data) { ZnSFileGetContents(path, r_data); }
ZN_API void ZnFileExecSetContents(ZnDataRef data, ZnStringRef path) { ZnSFileSetContents(path, data); }
ZN_API void ZnFileExecDeleteFile(ZnStringRef path) { ZnSFileDelete(path); }
ZN_API void ZnFileExecCreateDirectory(ZnStringRef path) { ZnSFileCreateDirectory(path); }
ZN_API void ZnFileExecDeleteDirectory(ZnStringRef path) { ZnSFileDeleteDirectory(path); }
ZN_API void ZnFileExecGetDirectoryEntries(ZnStringRef path, ZnValueRef* r_entries) {
  ZnSFileGetDirectoryEntries(path, r_entries);
}

// ---- Dates --------------------------------------------------------------------------------------

namespace {
bool DateList(const struct tm& when, int32_t zone, ZnValueRef* r_list) {
  int32_t fields[7] = {when.tm_year + 1900, when.tm_mon + 1, when.tm_mday, when.tm_hour,
                       when.tm_min,         when.tm_sec,     zone};
  ZnValueRef values[7] = {};
  bool ok = true;
  for (int i = 0; ok && i < 7; ++i) ok = ZnNumberCreateWithInteger(fields[i], &values[i]);
  ok = ok && ZnProperListCreate(values, 7, r_list);
  for (ZnValueRef value : values) ZnValueRelease(value);
  return ok;
}
}  // namespace

ZN_API void ZnDateExecGetLocalDate(ZnValueRef* r_date) {
  time_t now = time(nullptr);
  struct tm local;
  tzset();
  localtime_r(&now, &local);
  DateList(local, static_cast<int32_t>(timezone), r_date);
}

ZN_API void ZnDateExecGetUniversalDate(ZnValueRef* r_date) {
  time_t now = time(nullptr);
  struct tm universal;
  gmtime_r(&now, &universal);
  DateList(universal, 0, r_date);
}

ZN_API void ZnDateExecGetUniversalTime(double* r_seconds) {
  // The UTC clock in 100-nanosecond steps since 1601, as seconds since 1970.
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  int64_t intervals = (static_cast<int64_t>(now.tv_sec) + 11644473600LL) * 10000000LL + now.tv_nsec / 100;
  *r_seconds = static_cast<double>(intervals) / 10000000.0 - 11644473600.0;
}
