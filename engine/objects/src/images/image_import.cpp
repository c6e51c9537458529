// Importing a picture file into an image control: the picture kept as its
// compressed bytes or decoded into a bitmap, then the image's hot spot,
// size, animation and name taken from it.
#include "foundation/foundation.h"
#include "images/image_rep.h"
#include "images/stream_import.h"
#include "objects/image.h"
#include "script/exec_context_ops.h"

namespace {

constexpr int32_t kImportDone = 0;
constexpr int32_t kImportFailed = 2;

uint16_t HotSpotCoordinate(int32_t value) {
  return static_cast<uint16_t>(value < 0 ? 0 : value > 0xFFFF ? 0xFFFF : value);
}

// The part of the file name after its last "/" (the whole name without
// one) as an object name.
bool LastComponentName(ZnStringRef file_name, ZnNameRef* r_name) {
  if (file_name == nullptr) return ZnNameCreate(kZnEmptyString, r_name);
  const uint32_t length = ZnStringGetLength(file_name);
  uint32_t start = 0;
  for (uint32_t i = length; i > 0; --i) {
    if (ZnStringGetCharAtIndex(file_name, i - 1) == '/') {
      start = i;
      break;
    }
  }
  ZnStringRef last = nullptr;
  if (!ZnStringCopySubstring(file_name, start, length - start, &last)) return false;
  return ZnNameCreateAndRelease(last, r_name);
}

}  // namespace

int32_t ZnImage::Import(ZnStringRef file_name, ZnSystemFileHandle* stream, ZnSystemFileHandle* mask_stream) {
  int32_t hot_x = 1, hot_y = 1;
  ZnStringRef loader_name = nullptr;
  ZnImageCompressed* record = nullptr;
  ZnImageBitmap* bitmap = nullptr;
  bool imported = ZnImageImportFromStream(stream, mask_stream, &hot_x, &hot_y, &loader_name, &record, &bitmap);
  if (imported) imported = record != nullptr ? SetRepFromCompressed(*record) : SetBitmap(bitmap, false);
  ZnImageCompressedFree(record);
  ZnImageBitmapDestroy(bitmap);
  if (!imported) {
    ZnValueRelease(loader_name);
    ZnExecDropPendingError();
    return kImportFailed;
  }

  hot_x_ = HotSpotCoordinate(hot_x);
  hot_y_ = HotSpotCoordinate(hot_y);
  uint32_t width = 0, height = 0;
  if ((GetFlags() & kZnControlFlagLockLocation) == 0 && ZnImageRepGetGeometry(rep_, &width, &height)) {
    ZnRectangle rect = GetRect();
    rect.width = static_cast<uint16_t>(width > 0xFFFF ? 0xFFFF : width);
    rect.height = static_cast<uint16_t>(height > 0xFFFF ? 0xFFFF : height);
    SetRect(rect);
  }
  RecomputeTransform();
  // An animation plays for ever unless a repeat count was set, from its
  // first step.
  if (GetFrameCount() > 1) {
    if ((GetFlags() & kZnImageFlagRepeatCountSet) == 0) repeat_count_ = -1;
    repeat_counter_ = repeat_count_;
    SetStateBits(true, kZnImageStateFrameDue);
  }

  if (GetName() == nullptr || ZnNameIsEmpty(GetName())) {
    ZnNameRef name = nullptr;
    const bool named = !ZnStringIsEmpty(loader_name) ? ZnNameCreate(loader_name, &name)
                                                     : LastComponentName(file_name, &name);
    if (named) {
      SetName(name);
      ZnValueRelease(name);
    } else {
      ZnExecDropPendingError();
    }
  }
  ZnValueRelease(loader_name);
  return kImportDone;
}
