// Compression, Base64, digests and the Mac Roman byte tables: the
// foundation's filters and the engine core's digests, with the module's
// error numbers.
#include "runtime/filters_codecs.h"

#include "engine/digest.h"
#include "engine/exec_context.h"
#include "engine/mac_roman.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"

namespace {

// A foundation filter that failed: with an error pending (memory) the
// context fails with it, else the filter's own number is raised.
void FilterFailed(ZnExecContext& context, uint16_t error) {
  if (ZnErrorIsPending()) {
    ZnRuntimeFail(context);
    return;
  }
  ZnRuntimeThrow(context, error);
}

// The digest of the whole data through the engine core's incremental
// contexts.
template <typename Context, uint32_t kSize, void (*Init)(Context*), void (*Update)(Context*, const void*, uint32_t),
          void (*Final)(Context*, uint8_t*)>
bool DigestOf(ZnDataRef data, ZnDataRef* r_digest) {
  Context hashing;
  Init(&hashing);
  Update(&hashing, ZnDataGetBytePtr(data), ZnDataGetLength(data));
  uint8_t digest[kSize];
  Final(&hashing, digest);
  return ZnDataCreateWithBytes(digest, kSize, r_digest);
}

// The data with every byte mapped through the translation.
void Translate(ZnExecContext& context, ZnDataRef data, uint8_t (*translate)(uint8_t), ZnDataRef* r_result) {
  uint32_t length = ZnDataGetLength(data);
  if (length == 0) {
    *r_result = ZnValueRetain(kZnEmptyData);
    return;
  }
  void* block = nullptr;
  if (!ZnMemoryAllocate(length, &block)) {
    ZnRuntimeFail(context);
    return;
  }
  const uint8_t* in = ZnDataGetBytePtr(data);
  auto* out = static_cast<uint8_t*>(block);
  for (uint32_t i = 0; i < length; ++i) out[i] = translate(in[i]);
  if (!ZnDataCreateWithBytesAndRelease(out, length, r_result)) {
    ZnMemoryDeallocate(out);
    ZnRuntimeFail(context);
  }
}

}  // namespace

void ZnFiltersEvalCompress(ZnExecContext& context, ZnDataRef data, ZnDataRef* r_result) {
  if (!ZnGzipCompress(data, r_result)) FilterFailed(context, kZnExecErrorCompressFailed);
}

void ZnFiltersEvalDecompress(ZnExecContext& context, ZnDataRef data, ZnDataRef* r_result) {
  if (!ZnGzipIsCompressed(data)) {
    ZnRuntimeThrow(context, kZnExecErrorNotGzipData);
    return;
  }
  if (!ZnGzipDecompress(data, r_result)) FilterFailed(context, kZnExecErrorDecompressFailed);
}

void ZnFiltersEvalBase64Encode(ZnExecContext& context, ZnDataRef data, ZnStringRef* r_result) {
  if (!ZnBase64Encode(data, r_result)) ZnRuntimeFail(context);
}

void ZnFiltersEvalBase64Decode(ZnExecContext& context, ZnStringRef text, ZnDataRef* r_result) {
  if (!ZnBase64Decode(text, r_result)) ZnRuntimeFail(context);
}

bool ZnFiltersMD5Digest(ZnDataRef data, ZnDataRef* r_digest) {
  return DigestOf<ZnMD5Context, kZnMD5DigestSize, ZnMD5Init, ZnMD5Update, ZnMD5Final>(data, r_digest);
}

bool ZnFiltersSHA1Digest(ZnDataRef data, ZnDataRef* r_digest) {
  return DigestOf<ZnSHA1Context, kZnSHA1DigestSize, ZnSHA1Init, ZnSHA1Update, ZnSHA1Final>(data, r_digest);
}

void ZnFiltersEvalMD5Digest(ZnExecContext& context, ZnDataRef data, ZnDataRef* r_result) {
  if (!ZnFiltersMD5Digest(data, r_result)) ZnRuntimeFail(context);
}

void ZnFiltersEvalSHA1Digest(ZnExecContext& context, ZnDataRef data, ZnDataRef* r_result) {
  if (!ZnFiltersSHA1Digest(data, r_result)) ZnRuntimeFail(context);
}

void ZnFiltersEvalIsoToMac(ZnExecContext& context, ZnDataRef data, ZnDataRef* r_result) {
  Translate(context, data, ZnNativeToMacRoman, r_result);
}

void ZnFiltersEvalMacToIso(ZnExecContext& context, ZnDataRef data, ZnDataRef* r_result) {
  Translate(context, data, ZnMacRomanToNative, r_result);
}
