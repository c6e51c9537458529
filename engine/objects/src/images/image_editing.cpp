// Editing commands of the image from outside the paint tools: cropping to
// a rectangle, copying to the clipboard, and the fill pattern that objects
// naming the image by id share through the use list.
#include <new>
#include <vector>

#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "images/image_pattern.h"
#include "images/png.h"
#include "objects/editable_image_rep.h"
#include "images/image_rep.h"
#include "objects/image.h"
#include "render/fill_pattern.h"
#include "script/exec_context_ops.h"

namespace {

// "good" and "best" as the drawing filters; anything else none.
uint32_t FilterOfQuality(uint8_t quality) { return quality == 1 ? 2 : quality == 2 ? 3 : 0; }

}  // namespace

// Replaces the bitmap with one the size of rect, which is in the same coordinates as the control's
// own rect. The image grows where rect reaches past it. A picture rep is refused, and the rect and
// hot spot change only once the new bitmap is installed.
bool ZnImage::Crop(const ZnRectangle& rect) {
  if (rep_ != nullptr && rep_->GetType() == kZnImageRepPicture) return false;
  const ZnRectangle old = GetRect();
  // An empty rect is raised to one pixel each way, and SetRect below takes the same raised size so
  // that control and bitmap agree.
  const uint32_t width = rect.width > 0 ? rect.width : 1, height = rect.height > 0 ? rect.height : 1;
  // With old.x at 100, a rect.x of 110 reads from column 10 and writes at 0, while a rect.x of 90
  // reads from 0 and writes at 10.
  const int32_t source_x = rect.x > old.x ? rect.x - old.x : 0, source_y = rect.y > old.y ? rect.y - old.y : 0;
  const int32_t destination_x = old.x > rect.x ? old.x - rect.x : 0, destination_y = old.y > rect.y ? old.y - rect.y : 0;
  ZnImageBitmap* cropped = nullptr;
  if (!ZnImageBitmapCreate(width, height, &cropped)) {
    ZnExecDropPendingError();
    return false;
  }
  // Pixels that the old bitmap does not reach stay clear, as does the whole bitmap of an image
  // without a rep.
  ZnImageBitmapClear(cropped);
  ZnImageBitmap* pixels = nullptr;
  if (rep_ != nullptr && LockBitmap(false, true, nullptr, &pixels)) {
    ZnImageBitmapCopyRect(pixels, cropped, source_x, source_y, destination_x, destination_y, width, height);
    UnlockBitmap();
  }
  ZnImageBitmapCheckTransparency(cropped);
  const bool installed = SetBitmap(cropped, false);
  ZnImageBitmapDestroy(cropped);
  if (!installed) {
    ZnExecDropPendingError();
    return false;
  }
  // A hot spot at the old centre stays at the centre.
  if (hot_x_ == old.width / 2) hot_x_ = static_cast<uint16_t>(width / 2);
  if (hot_y_ == old.height / 2) hot_y_ = static_cast<uint16_t>(height / 2);
  SetRect({rect.x, rect.y, static_cast<uint16_t>(width), static_cast<uint16_t>(height)});
  RecomputeTransform();
  // The old rect is redrawn as well, since the cropped control may no longer cover it.
  if (GetParent() != nullptr) {
    RedrawIfVisible(old);
    RedrawAll();
  }
  return true;
}

// Builds the pattern from the rep with the image's transform. An image without a rep but with a
// size gets a clear pattern of that size, and one with neither fails. There is no early return
// after OpenRep, so CloseRep always balances it.
bool ZnImage::CreatePattern(ZnPattern** r_pattern) {
  *r_pattern = nullptr;
  OpenRep();
  bool made = false;
  const uint32_t filter = FilterOfQuality(resize_quality_);
  if (rep_ != nullptr) {
    RecomputeTransform();
    made = ZnPatternCreateWithImageRep(rep_, has_transform_ != 0 ? transform_ : ZnGAffineTransformMakeIdentity(),
                                       filter, r_pattern);
  } else if (GetRect().width > 0 && GetRect().height > 0) {
    ZnImageBitmap* clear = nullptr;
    ZnGImageRef image = nullptr;
    if (ZnImageBitmapCreate(GetRect().width, GetRect().height, &clear)) {
      ZnImageBitmapClear(clear);
      if (ZnImageBitmapCopyAsGImage(clear, true, &image)) {
        made = ZnPatternCreateWithImage(image, 1.0f, filter, r_pattern);
        ZnGImageRelease(image);
      }
      ZnImageBitmapDestroy(clear);
    }
  }
  CloseRep();
  if (!made) ZnExecDropPendingError();
  return made;
}

// ---- The use list -----------------------------------------------------------------------------

namespace {

// One entry stands for one image. A count of 0 marks an entry whose pattern has still to be made.
struct UseEntry {
  ZnObjectRef image;
  ZnPattern* pattern = nullptr;
  uint32_t count = 0;
};

std::vector<UseEntry*>& Entries() {
  static std::vector<UseEntry*> entries;
  return entries;
}

}  // namespace

// Objects naming the same image get the same pattern: the first call makes it with count 1, a
// second returns the same pointer with count 2. Each successful call needs one Release.
ZnPattern* ZnImageUseList::AcquireById(uint32_t id, ZnObject* context_object) {
  ZnImage* image = context_object == nullptr ? nullptr : ZnImage::From(context_object->FindImageById(id));
  if (image == nullptr) return nullptr;
  for (UseEntry* entry : Entries()) {
    if (entry->image.Get() != image) continue;
    if (entry->count == 0 && !image->CreatePattern(&entry->pattern)) return nullptr;
    entry->count += 1;
    return entry->pattern;
  }
  auto* entry = new (std::nothrow) UseEntry;
  if (entry == nullptr) return nullptr;
  entry->image.Set(image);
  // The entry joins the list before its pattern exists. If CreatePattern fails it stays with count
  // 0, and the next call for this image tries again.
  Entries().push_back(entry);
  if (!image->CreatePattern(&entry->pattern)) return nullptr;
  entry->count = 1;
  return entry->pattern;
}

// Finds the entry by the pattern pointer, clears the holder and frees the pattern with the last
// use. A pattern that is not in the list leaves the holder unchanged.
void ZnImageUseList::Release(ZnPattern** x_holder) {
  if (*x_holder == nullptr) return;
  std::vector<UseEntry*>& entries = Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    UseEntry* entry = entries[i];
    if (entry->pattern != *x_holder) continue;
    if (entry->count > 0) entry->count -= 1;
    *x_holder = nullptr;
    if (entry->count == 0) {
      ZnPatternRelease(entry->pattern);
      entries.erase(entries.begin() + static_cast<long>(i));
      delete entry;
    }
    return;
  }
}

uint32_t ZnImageUseList::Count() { return static_cast<uint32_t>(Entries().size()); }

// Frees the patterns whatever their counts, so pointers handed out earlier must not be used
// afterwards.
void ZnImageUseList::Clear() {
  std::vector<UseEntry*>& entries = Entries();
  for (UseEntry* entry : entries) {
    ZnPatternRelease(entry->pattern);
    delete entry;
  }
  entries.clear();
}

bool ZnImage::CopyToClipboard() {
  ZnDataRef bytes = nullptr;
  if (IsEditing()) {
    // The selected pixels (the whole bitmap without a selection) as PNG.
    ZnEditableImageRep* editable = GetEditableRep();
    ZnImageBitmap* selected = nullptr;
    if (editable == nullptr || !editable->GetSelectionBitmap(&selected)) {
      ZnExecDropPendingError();
      return false;
    }
    const bool encoded = ZnImageBitmapEncodePNG(selected, &bytes);
    ZnImageBitmapDestroy(selected);
    if (!encoded) bytes = nullptr;
  } else if (!GetCompressedData(&bytes)) {
    bytes = nullptr;
  }
  if (bytes == nullptr || Znclipboard == nullptr) {
    if (bytes != nullptr) ZnValueRelease(bytes);
    ZnExecDropPendingError();
    return false;
  }
  // One push for the clear and the add.
  bool copied = Znclipboard->Lock();
  // The call stands to the left of && so that it runs even when an earlier step failed. The result
  // is true only if all three steps succeeded.
  copied = Znclipboard->Clear() && copied;
  copied = Znclipboard->AddImage(bytes) && copied;
  Znclipboard->Unlock();
  ZnValueRelease(bytes);
  if (!copied) ZnExecDropPendingError();
  return copied;
}

bool ZnImage::CopyToClipboardAndRedraw() {
  const bool copied = CopyToClipboard();
  RedrawContent();
  return copied;
}

void ZnImage::RedrawContent() {
  // The edited bitmap covers the control: its changes lie inside it.
  RedrawAll();
}

// StartEditing comes first because the paste goes into the editable rep. The source stays locked
// only while its pixels are read.
bool ZnImage::PasteBitmap(ZnImage& source) {
  if (!StartEditing()) return false;
  ZnEditableImageRep* editable = GetEditableRep();
  ZnImageBitmap* pixels = nullptr;
  if (editable == nullptr || !source.LockBitmap(false, true, nullptr, &pixels)) {
    ZnExecDropPendingError();
    return false;
  }
  editable->PasteBitmap(pixels);
  source.UnlockBitmap();
  return true;
}
