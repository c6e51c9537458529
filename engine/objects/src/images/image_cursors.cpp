// Mouse cursors made from images: the image's pixels at its size, scaled
// down to the largest cursor the screen shows (the hot spot with them),
// alpha dithered away and colours reduced to two where the screen's
// cursors cannot show them, then made into a platform cursor by the
// screen. The primary and the secondary slot each keep the last one made.
// The screen finds images by id among the loaded stacks for its cursor
// table and its backdrop.
#include "engine/default_cursor.h"
#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "images/quantise.h"
#include "images/scale.h"
#include "objects/dispatch.h"
#include "objects/image.h"
#include "script/exec_context_ops.h"

ZnImageCursorCapabilities Znimagecursorcapabilities = {32, true, true, true};

namespace {

ZnCursorRecord* g_cursor_slots[2] = {nullptr, nullptr};

}  // namespace

bool ZnImage::MakeCursorBitmap(ZnImageBitmap** r_bitmap, int16_t* r_hot_x, int16_t* r_hot_y) {
  *r_bitmap = nullptr;
  const ZnImageCursorCapabilities& limits = Znimagecursorcapabilities;
  OpenRep();
  ZnImageBitmap* pixels = nullptr;
  const bool copied = LockBitmapCopy(false, &pixels);
  CloseRep();
  if (!copied) {
    ZnExecDropPendingError();
    return false;
  }
  int32_t hot_x = hot_x_, hot_y = hot_y_;
  const uint32_t side = pixels->width > pixels->height ? pixels->width : pixels->height;
  if (limits.largest_size > 0 && side > limits.largest_size) {
    ZnImageBitmap* scaled = nullptr;
    const uint32_t width = pixels->width * limits.largest_size / side;
    const uint32_t height = pixels->height * limits.largest_size / side;
    const bool made = ZnImageBitmapScale(pixels, width > 0 ? width : 1, height > 0 ? height : 1,
                                         kZnImageQualityCursor, &scaled);
    ZnImageBitmapDestroy(pixels);
    if (!made) {
      ZnExecDropPendingError();
      return false;
    }
    pixels = scaled;
    hot_x = hot_x * static_cast<int32_t>(limits.largest_size) / static_cast<int32_t>(side);
    hot_y = hot_y * static_cast<int32_t>(limits.largest_size) / static_cast<int32_t>(side);
  }
  ZnImageBitmapCheckTransparency(pixels);
  if (pixels->has_alpha && !limits.partial_alpha && !ZnImageBitmapDitherAlpha(pixels)) {
    ZnImageBitmapDestroy(pixels);
    ZnExecDropPendingError();
    return false;
  }
  if (!limits.colors) {
    ZnImageIndexedColor black_white[2] = {{0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF}};
    ZnImageIndexedColor* palette = black_white;
    ZnImageIndexedColor* optimal = nullptr;
    bool ok = true;
    if (!limits.plain_black_and_white) {
      ok = ZnImageOptimalPalette(pixels, 2, &optimal);
      palette = optimal;
    }
    ZnImageIndexed* two = nullptr;
    ZnImageBitmap* back = nullptr;
    ok = ok && ZnImageBitmapToIndexed(pixels, palette, 2, true, true, &two) && ZnImageIndexedToBitmap(two, &back);
    ZnImageIndexedFree(two);
    ZnMemoryDeleteArray(optimal);
    ZnImageBitmapDestroy(pixels);
    if (!ok) {
      ZnImageBitmapDestroy(back);
      ZnExecDropPendingError();
      return false;
    }
    pixels = back;
  }
  *r_bitmap = pixels;
  *r_hot_x = static_cast<int16_t>(hot_x);
  *r_hot_y = static_cast<int16_t>(hot_y);
  return true;
}

ZnCursorRecord* ZnImage::CreateCursor() {
  ZnImageBitmap* bitmap = nullptr;
  int16_t hot_x = 0, hot_y = 0;
  if (Znscreen == nullptr || !MakeCursorBitmap(&bitmap, &hot_x, &hot_y)) return nullptr;
  ZnCursorRecord* cursor = Znscreen->CreateCursor(bitmap, hot_x, hot_y);
  ZnImageBitmapDestroy(bitmap);
  return cursor;
}

ZnCursorRecord* ZnImage::MakeCursor(bool primary) {
  ZnCursorRecord*& slot = g_cursor_slots[primary ? 0 : 1];
  if (slot != nullptr && slot == Zndefaultcursor) Zndefaultcursor = nullptr;
  if (slot != nullptr && Znscreen != nullptr) Znscreen->FreeCursor(slot);
  slot = CreateCursor();
  // The secondary slot's cursor is the default cursor.
  if (!primary && slot != nullptr) Zndefaultcursor = slot;
  return slot;
}

ZnCursorRecord* ZnImageGetPrimaryCursor() { return g_cursor_slots[0]; }

ZnObjectBase* ZnImageFindLoadedById(uint32_t id) {
  ZnDispatch* dispatch = ZnDispatch::Get();
  return dispatch == nullptr ? nullptr : dispatch->FindObjectById(kZnObjectTypeImage, id);
}

ZnCursorRecord* ZnImageCreateCursorOf(ZnObjectBase* object) {
  ZnImage* image = ZnImage::From(object);
  return image == nullptr ? nullptr : image->CreateCursor();
}

ZnPattern* ZnImageCreatePatternOf(ZnObjectBase* object) {
  ZnImage* image = ZnImage::From(object);
  ZnPattern* pattern = nullptr;
  return image != nullptr && image->CreatePattern(&pattern) ? pattern : nullptr;
}
