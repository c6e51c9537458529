// The reader of a control's bitmap-effects block in stack files: a 16-bit
// length, 16-bit flags and the effects the flags announce, then whatever
// the length leaves over. The reader stays inside the record and leaves no
// error pending; a block it accepts is written again and reads back to the
// same effects, in as many bytes as the measure says.
#include <cstdint>
#include <cstring>

#include "controls/control_bitmap_effects.h"
#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"

namespace {

constexpr size_t kMaximumInput = 1 << 17;

bool Same(const ZnBitmapEffects& a, const ZnBitmapEffects& b) {
  if (a.flags != b.flags) return false;
  for (uint32_t kind = 0; kind < kZnBitmapEffectKindCount; ++kind) {
    if ((a.flags & (1u << kind)) == 0) continue;
    const ZnBitmapEffect& x = a.effects[kind];
    const ZnBitmapEffect& y = b.effects[kind];
    if (x.color != y.color || x.blend_mode != y.blend_mode || x.filter != y.filter || x.size != y.size ||
        x.spread != y.spread || x.angle != y.angle || x.range != y.range || x.source != y.source ||
        x.distance != y.distance || x.knockout != y.knockout)
      return false;
  }
  return true;
}

int32_t ReadFrom(const void* bytes, uint32_t length, ZnBitmapEffects** x_effects) {
  ZnIOHandle* handle = nullptr;
  FuzzCheck(ZnSHandleCreateForData(bytes, length, &handle), "a read handle");
  int32_t status;
  {
    ZnObjectInputStream stream(handle, length, true);
    status = ZnBitmapEffectsRead(x_effects, stream);
    FuzzCheck(stream.GetAvailable() <= length, "the reader stays inside the record");
  }
  ZnSHandleClose(handle);
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > kMaximumInput) return 0;
  ZnBitmapEffects* effects = nullptr;
  const int32_t status = ReadFrom(data, static_cast<uint32_t>(size), &effects);
  FuzzCheckNoPendingError("a read leaves nothing pending");
  FuzzCheck((status == kZnIOStatusOk) == (effects != nullptr), "a record exactly when the read succeeds");
  if (effects == nullptr) return 0;

  ZnIOHandle* out = nullptr;
  FuzzCheck(ZnSHandleCreateForMemory(&out), "a memory handle");
  int32_t written;
  {
    ZnObjectOutputStream stream(out);
    written = ZnBitmapEffectsWrite(effects, stream);
    if (written == kZnIOStatusOk) written = stream.Flush();
  }
  void* bytes = nullptr;
  uint32_t length = 0;
  FuzzCheck(ZnSHandleTakeBufferAndClose(out, &bytes, &length) == kZnIOStatusOk, "the bytes written");
  FuzzCheck(written == kZnIOStatusOk, "an effects record can be written");
  FuzzCheck(length == ZnBitmapEffectsMeasure(effects), "the measure counts the bytes written");

  ZnBitmapEffects* again = nullptr;
  FuzzCheck(ReadFrom(bytes, length, &again) == kZnIOStatusOk, "what is written reads back");
  // Flag bits above the five kinds are kept in the low 16 bits.
  FuzzCheck(Same(*effects, *again), "the same effects");
  ZnMemoryDeallocate(bytes);
  ZnBitmapEffectsDestroy(&effects);
  ZnBitmapEffectsDestroy(&again);
  return 0;
}
