// The read command's readers over a memory handle. The first bytes choose
// the stream's encoding (a native stream may be read as the system's
// text), the kind of read (a count of a unit, or up to a terminator), the
// count and the terminator; the rest is the stream. Each
// read runs twice: taking the bytes in blocks (as from a file) and one at a
// time (as from a device); both must give the same value, the same outcome
// and leave the handle at the same place, inside the data.
#include <cstdint>
#include <cstring>

#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "runtime/files_stream_reader.h"

namespace {

constexpr size_t kMaximumInput = 1 << 14;

struct Outcome {
  bool ok;
  int32_t status;
  int64_t position;
  int32_t pending;
  ZnValueRef value;
};

Outcome Run(const uint8_t* data, uint32_t size, uint32_t encoding, bool system_text, bool until, uint32_t count,
            uint32_t unit, ZnStringRef terminator, bool device) {
  ZnSystemFileHandle* handle = nullptr;
  FuzzCheck(ZnSHandleCreateForData(data, size, &handle), "a memory handle");
  int32_t pending = -1;
  ZnFilesReadSource source;
  source.handle = handle;
  source.encoding = encoding;
  source.system_text = system_text;
  source.device = device;
  source.pending = &pending;
  ZnFilesReadResult result;
  Outcome outcome;
  outcome.ok = until ? ZnFilesReadUntil(source, terminator, count, 0, &result)
                     : ZnFilesReadFor(source, count, unit, 0, &result);
  outcome.status = result.status;
  outcome.position = ZnSHandleTell(handle);
  outcome.pending = pending;
  outcome.value = result.value;
  ZnSHandleClose(handle);
  if (!outcome.ok) {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size < 4 || size > kMaximumInput) return 0;
  uint32_t encoding = 1 + data[0] % 9;
  bool until = (data[1] & 0x80) != 0;
  uint32_t unit = 1 + (data[1] & 0x7F) % 21;
  uint32_t count = data[2];
  uint32_t terminator_length = data[3] % 4;
  bool system_text = encoding == kZnFileEncodingNative && (data[3] & 0x80) != 0;
  if (size < 4 + terminator_length) return 0;
  ZnStringRef terminator = nullptr;
  // The terminator's bytes as native characters; 4 is the end-of-file one.
  FuzzCheck(ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(data + 4), terminator_length,
                                          &terminator),
            "a terminator");
  const uint8_t* stream = data + 4 + terminator_length;
  auto length = static_cast<uint32_t>(size - 4 - terminator_length);

  Outcome blocks = Run(stream, length, encoding, system_text, until, count, unit, terminator, false);
  Outcome bytes = Run(stream, length, encoding, system_text, until, count, unit, terminator, true);
  FuzzCheck(blocks.ok && bytes.ok, "a read of memory succeeds");
  FuzzCheck(blocks.status == bytes.status, "both readers end alike");
  FuzzCheck(blocks.position >= 0 && blocks.position <= length, "the reader stays inside the data");
  // A code point kept for the next read stands for bytes the one-at-a-time
  // reader took; the block reader gave them back.
  if (blocks.pending < 0 && bytes.pending < 0) FuzzCheck(blocks.position == bytes.position, "both stop at one place");
  FuzzCheck(blocks.value != nullptr && bytes.value != nullptr, "a value is read");
  FuzzCheck(ZnValueIsEqualTo(blocks.value, bytes.value), "both read the same");
  ZnValueRelease(blocks.value);
  ZnValueRelease(bytes.value);
  ZnValueRelease(terminator);
  return 0;
}
