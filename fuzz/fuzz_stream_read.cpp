// The stream encoding's value readers. The first input byte picks a reader,
// the rest is the stream. Each reader runs twice: over a memory input stream
// (which knows how many bytes remain) and over a stream that offers only
// `read` (so counted fields are read as their bytes arrive). Both runs must
// agree on success, on the bytes consumed and on the value; a failure may
// leave nothing pending, and a success may not read past the input.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/array.h"
#include "foundation/number.h"
#include "foundation/set.h"
#include "foundation/stream.h"
#include "foundation/string.h"
#include "fuzz_support.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;

struct Wrapper {
  ZnStreamRef inner;
};

Wrapper* WrapperOf(ZnStreamRef stream) { return static_cast<Wrapper*>(ZnStreamGetExtraBytesPtr(stream)); }
void WrapperDestroy(ZnStreamRef stream) { ZnValueRelease(WrapperOf(stream)->inner); }
bool WrapperRead(ZnStreamRef stream, void* r_buffer, uint32_t size) {
  return ZnStreamRead(WrapperOf(stream)->inner, r_buffer, size);
}

constexpr ZnStreamCallbacks kReadOnly = {WrapperDestroy, nullptr, nullptr, WrapperRead, nullptr, nullptr,
                                         nullptr,        nullptr, nullptr, nullptr,     nullptr};

typedef bool (*Reader)(ZnStreamRef stream, ZnValueRef* r_value);

constexpr Reader kReaders[] = {
    ZnStreamReadValue, ZnStreamReadArray, ZnStreamReadString,  ZnStreamReadName,
    ZnStreamReadSet,   ZnStreamReadNumber, ZnStreamReadBoolean,
};
constexpr size_t kReaderCount = sizeof(kReaders) / sizeof(kReaders[0]);

struct Outcome {
  bool ok;
  uint64_t consumed;
  ZnValueRef value;
};

Outcome Run(Reader reader, ZnStreamRef input, ZnStreamRef through) {
  Outcome outcome = {false, 0, nullptr};
  outcome.ok = reader(through, &outcome.value);
  if (!outcome.ok) {
    FuzzCheckNoPendingError("a failed read leaves nothing pending");
    outcome.value = nullptr;
  }
  FuzzCheck(ZnStreamTell(input, &outcome.consumed), "the memory stream tells its position");
  return outcome;
}

bool SameValue(ZnValueRef left, ZnValueRef right) {
  if (ZnValueIsEqualTo(left, right)) return true;
  // Arrays compare their values by identity; two reads make distinct values.
  if (ZnValueIsArray(left) && ZnValueIsArray(right)) {
    if (ZnArrayGetCount(left) != ZnArrayGetCount(right)) return false;
    uint32_t position = 0;
    ZnNameRef key;
    ZnValueRef value;
    while (ZnArrayIterate(left, &position, &key, &value)) {
      ZnValueRef other;
      if (!ZnArrayFetchValue(right, true, key, &other) || !SameValue(value, other)) return false;
    }
    return true;
  }
  // NaN is not equal to itself.
  return ZnValueGetTypeCode(left) == kZnValueTypeCodeNumber && ZnValueGetTypeCode(right) == kZnValueTypeCodeNumber &&
         std::isnan(ZnNumberFetchAsReal(left)) && std::isnan(ZnNumberFetchAsReal(right));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size == 0 || size > kMaximumInput) return 0;
  const Reader reader = kReaders[data[0] % kReaderCount];
  const uint8_t* bytes = data + 1;
  const auto count = static_cast<uint32_t>(size - 1);

  ZnStreamRef direct;
  FuzzCheck(ZnMemoryInputStreamCreate(bytes, count, &direct), "ZnMemoryInputStreamCreate");
  const Outcome first = Run(reader, direct, direct);

  ZnStreamRef inner;
  FuzzCheck(ZnMemoryInputStreamCreate(bytes, count, &inner), "ZnMemoryInputStreamCreate");
  ZnStreamRef wrapped;
  FuzzCheck(ZnStreamCreate(&kReadOnly, sizeof(Wrapper), &wrapped), "ZnStreamCreate");
  WrapperOf(wrapped)->inner = inner;
  const Outcome second = Run(reader, inner, wrapped);

  FuzzCheck(first.consumed <= count, "a read stays inside the input");
  FuzzCheck(first.ok == second.ok, "both streams succeed or fail alike");
  if (first.ok) {
    FuzzCheck(first.consumed == second.consumed, "both streams consume the same bytes");
    FuzzCheck(SameValue(first.value, second.value), "both streams give the same value");
    if (reader == ZnStreamReadString) {
      FuzzCheck(ZnStringGetLength(first.value) + uint64_t{4} == first.consumed, "a string keeps every byte");
    }
    if (reader == ZnStreamReadArray) FuzzCheck(!ZnArrayIsMutable(first.value), "arrays come back immutable");
  }
  ZnValueRelease(first.value);
  ZnValueRelease(second.value);
  ZnValueRelease(wrapped);
  ZnValueRelease(direct);
  return 0;
}
