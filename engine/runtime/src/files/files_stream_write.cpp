// Writing text and binary numbers to files, drivers, processes and the
// standard streams.
#include <cstring>

#include "engine/cstring_utilities.h"
#include "engine/system_services.h"
#include "files/files_buffer.h"
#include "files/files_common.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "runtime/files_ops.h"
#include "runtime/files_stream_reader.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"

namespace {

using Bytes = ZnFilesBuffer<uint8_t>;

// How encoding the text for a write went.
enum class Encoded { kOk, kRefused, kMemory };

bool TakeBytes(Bytes& bytes, uint8_t* taken, uint32_t count) {
  bool ok = bytes.Append(taken, count);
  ZnMemoryDeallocate(taken);
  return ok;
}

// Text in the stream's encoding: native characters for native and binary
// streams, UTF-8, UTF-16 in host order, or the string encoder's bytes.
bool EncodeText(ZnStringRef text, uint32_t encoding, Bytes& bytes) {
  uint8_t* taken = nullptr;
  uint32_t count = 0;
  switch (encoding) {
    case kZnFileEncodingUTF8: {
      char* utf8 = nullptr;
      if (!ZnStringConvertToUTF8(text, &utf8, &count)) return false;
      return TakeBytes(bytes, reinterpret_cast<uint8_t*>(utf8), count);
    }
    case kZnFileEncodingUTF16: {
      ZnChar* units = nullptr;
      if (!ZnStringConvertToUnicode(text, &units, &count)) return false;
      return TakeBytes(bytes, reinterpret_cast<uint8_t*>(units), count * 2);
    }
    case kZnFileEncodingUTF16LE:
    case kZnFileEncodingUTF16BE:
    case kZnFileEncodingUTF32:
    case kZnFileEncodingUTF32LE:
    case kZnFileEncodingUTF32BE:
      if (!ZnStringConvertToBytes(text, ZnFileEncodingToStringEncoding(encoding), false, &taken, &count)) return false;
      return TakeBytes(bytes, taken, count);
    default: {
      ZnNativeChar* native = nullptr;
      if (!ZnStringConvertToNative(text, &native, &count)) return false;
      return TakeBytes(bytes, reinterpret_cast<uint8_t*>(native), count);
    }
  }
}

template <typename Number>
bool AppendHostOrder(Bytes& bytes, Number number) {
  uint8_t raw[sizeof number];
  std::memcpy(raw, &number, sizeof number);
  return bytes.Append(raw, sizeof raw);
}

bool AppendBigEndian(Bytes& bytes, uint64_t value, uint32_t size) {
  uint8_t raw[8];
  for (uint32_t i = 0; i < size; ++i) raw[i] = static_cast<uint8_t>(value >> (8 * (size - 1 - i)));
  return bytes.Append(raw, size);
}

// One number in the unit's binary form: integers big-endian as the byte
// layer writes them, reals in host order.
bool AppendNumber(Bytes& bytes, double number, uint32_t unit) {
  auto integer = static_cast<int64_t>(number);
  switch (unit) {
    case kZnFilesUnitInt1:
    case kZnFilesUnitUInt1:
      return AppendBigEndian(bytes, static_cast<uint64_t>(integer), 1);
    case kZnFilesUnitInt2:
    case kZnFilesUnitUInt2:
      return AppendBigEndian(bytes, static_cast<uint64_t>(integer), 2);
    case kZnFilesUnitInt4:
    case kZnFilesUnitUInt4:
      return AppendBigEndian(bytes, static_cast<uint64_t>(integer), 4);
    case kZnFilesUnitInt8:
      // A sign word, then the value cut to four bytes.
      return AppendBigEndian(bytes, integer < 0 ? 0xFFFFFFFFu : 0, 4) &&
             AppendBigEndian(bytes, static_cast<uint64_t>(integer), 4);
    case kZnFilesUnitUInt8:
      return AppendBigEndian(bytes, 0, 4) && AppendBigEndian(bytes, static_cast<uint64_t>(integer), 4);
    case kZnFilesUnitReal4:
      return AppendHostOrder(bytes, static_cast<float>(number));
    default:
      return AppendHostOrder(bytes, number);
  }
}

bool IsTextUnit(uint32_t unit) {
  return unit == kZnFilesUnitChar || unit == kZnFilesUnitItem || unit == kZnFilesUnitLine || unit == kZnFilesUnitWord;
}

bool IsNumberUnit(uint32_t unit) {
  switch (unit) {
    case kZnFilesUnitInt1:
    case kZnFilesUnitInt2:
    case kZnFilesUnitInt4:
    case kZnFilesUnitInt8:
    case kZnFilesUnitReal4:
    case kZnFilesUnitReal8:
    case kZnFilesUnitUInt1:
    case kZnFilesUnitUInt2:
    case kZnFilesUnitUInt4:
    case kZnFilesUnitUInt8:
      return true;
    default:
      return false;
  }
}

// The comma-separated numbers of the text; an element that is no number
// raises 222.
Encoded EncodeNumbers(ZnExecContext& context, ZnStringRef text, uint32_t unit, Bytes& bytes) {
  ZnRange* pieces = nullptr;
  uint32_t count = 0;
  if (!ZnStringBreakIntoChunks(text, ',', kZnStringOptionExact, &pieces, &count)) return Encoded::kMemory;
  Encoded outcome = Encoded::kOk;
  for (uint32_t i = 0; i < count && outcome == Encoded::kOk; ++i) {
    ZnStringRef piece = nullptr;
    double number = 0;
    if (!ZnStringCopySubstring(text, pieces[i].start, pieces[i].count, &piece)) {
      outcome = Encoded::kMemory;
    } else if (!ZnExecConvertToReal(context, piece, &number)) {
      ZnExecDropPendingError();
      ZnExecContextThrow(context, kZnExecErrorFilesNotANumber, piece);
      outcome = Encoded::kRefused;
    } else if (!AppendNumber(bytes, number, unit)) {
      outcome = Encoded::kMemory;
    }
    ZnValueRelease(piece);
  }
  ZnMemoryDeallocate(pieces);
  return outcome;
}

// The bytes that writing the text in the unit puts on a stream of the
// encoding; line feeds become return and line feed unless crlf is off.
Encoded Encode(ZnExecContext& context, ZnStringRef text, uint32_t encoding, uint32_t unit, bool crlf, Bytes& bytes) {
  ZnStringRef converted = nullptr;
  if (crlf && encoding != kZnFileEncodingBinary) {
    if (!ZnCStringToCRLF(text, &converted)) return Encoded::kMemory;
    text = converted;
  }
  Encoded outcome = Encoded::kRefused;
  if (IsTextUnit(unit)) {
    outcome = EncodeText(text, encoding, bytes) ? Encoded::kOk : Encoded::kMemory;
  } else if (IsNumberUnit(unit)) {
    outcome = EncodeNumbers(context, text, unit, bytes);
  }
  ZnValueRelease(converted);
  return outcome;
}

// Encodes and writes; false (with the memory failure handled) when nothing
// was written.
bool EncodeAndWrite(ZnExecContext& context, ZnSystemFileHandle* handle, ZnStringRef text, uint32_t encoding,
                    uint32_t unit, bool crlf) {
  Bytes bytes;
  Encoded outcome = Encode(context, text, encoding, unit, crlf, bytes);
  if (outcome == Encoded::kMemory) ZnFilesFailed(context);
  return outcome == Encoded::kOk && ZnSHandleWrite(bytes.data(), bytes.size(), 1, handle) == kZnSHandleStatusOk;
}

enum class Place { kCurrent, kAt, kEnd };

void WriteFileOrDriver(ZnExecContext& context, ZnNameRef name, ZnStringRef text, uint32_t unit, Place place,
                       int64_t position) {
  uint32_t index = 0;
  if (!ZnOpenFileTableFind(name, &index) || ZnOpenFileTableAt(index).write == nullptr) {
    ZnResultSetToCString("file is not open for write");
    return;
  }
  ZnOpenFileRecord& record = ZnOpenFileTableAt(index);
  record.pending = -1;
  int32_t placed = place == Place::kCurrent ? kZnSHandleStatusOk
                   : place == Place::kEnd   ? ZnSHandleSeekFromEnd(record.write, 0)
                   : position < 0           ? ZnSHandleSeekFromEnd(record.write, position)
                                            : ZnSHandleSeekAbsolute(record.write, position);
  if (placed != kZnSHandleStatusOk) {
    ZnResultSetToCString("error seeking in file");
    return;
  }
  if (EncodeAndWrite(context, record.write, text, record.encoding, unit, true)) {
    ZnResultClear();
  } else {
    ZnResultSetToCString("error writing file");
  }
}

// Text goes out as UTF-8, data as its bytes; numbers as their binary form.
void WriteStandardStream(ZnExecContext& context, ZnSystemFileHandle* handle, ZnValueRef value, uint32_t unit) {
  bool written = false;
  if (handle != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeData && IsTextUnit(unit)) {
    written = ZnSHandleWrite(ZnDataGetBytePtr(value), ZnDataGetLength(value), 1, handle) == kZnSHandleStatusOk;
  } else if (handle != nullptr) {
    ZnStringRef text = nullptr;
    if (!ZnExecConvertToString(context, value, &text)) {
      ZnFilesFailed(context);
      return;
    }
    uint32_t encoding = IsTextUnit(unit) ? kZnFileEncodingUTF8 : kZnFileEncodingBinary;
    written = EncodeAndWrite(context, handle, text, encoding, unit, false);
    ZnValueRelease(text);
  }
  if (context.IsFailedStatus()) return;
  if (written) {
    ZnResultClear();
  } else {
    ZnResultSetToCString("error writing file");
  }
}

}  // namespace

void ZnFilesExecWriteToFileOrDriver(ZnExecContext& context, ZnNameRef name, ZnStringRef text, uint32_t unit) {
  WriteFileOrDriver(context, name, text, unit, Place::kCurrent, 0);
}

void ZnFilesExecWriteToFileOrDriverAt(ZnExecContext& context, ZnNameRef name, ZnStringRef text, uint32_t unit,
                                      int64_t position) {
  WriteFileOrDriver(context, name, text, unit, Place::kAt, position);
}

void ZnFilesExecWriteToFileOrDriverAtEnd(ZnExecContext& context, ZnNameRef name, ZnStringRef text, uint32_t unit) {
  WriteFileOrDriver(context, name, text, unit, Place::kEnd, 0);
}

void ZnFilesExecWriteToFileOrDriverAtEndLegacy(ZnExecContext& context, ZnNameRef name, ZnStringRef text,
                                               uint32_t unit) {
  WriteFileOrDriver(context, name, text, unit, Place::kEnd, 0);
}

void ZnFilesExecWriteToProcess(ZnExecContext& context, ZnNameRef name, ZnStringRef text, uint32_t unit) {
  uint32_t index = 0;
  if (!ZnProcessTableFind(name, &index) || ZnProcessTableAt(index).write == nullptr ||
      ZnProcessTableAt(index).mode == kZnFilesModeNeither || ZnProcessTableAt(index).mode == kZnFilesModeRead) {
    ZnResultSetToCString("process is not open for write");
    return;
  }
  ZnOpenProcessRecord& record = ZnProcessTableAt(index);
  // The end-of-file character ends the child's input: what comes before it
  // is written, then the write end closes.
  uint32_t end_of_input = 0;
  bool closes = ZnStringFirstIndexOfChar(text, 4, 0, kZnStringOptionExact, &end_of_input);
  ZnStringRef before = nullptr;
  if (closes && !ZnStringCopySubstring(text, 0, end_of_input, &before)) {
    ZnFilesFailed(context);
    return;
  }
  bool written = EncodeAndWrite(context, record.write, closes ? before : text, record.encoding, unit, true);
  ZnValueRelease(before);
  if (context.IsFailedStatus()) return;
  if (closes) {
    ZnSHandleClose(record.write);
    record.write = nullptr;
    record.mode = record.mode == kZnFilesModeUpdate ? kZnFilesModeRead : kZnFilesModeNeither;
  }
  if (written) {
    ZnResultClear();
  } else {
    ZnResultSetToCString("error writing to process");
  }
}

void ZnFilesExecWriteToStdout(ZnExecContext& context, ZnValueRef text, uint32_t unit) {
  WriteStandardStream(context, Znstdouthandle, text, unit);
}

void ZnFilesExecWriteToStderr(ZnExecContext& context, ZnValueRef text, uint32_t unit) {
  WriteStandardStream(context, Znstderrhandle, text, unit);
}
