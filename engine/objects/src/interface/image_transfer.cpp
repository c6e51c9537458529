// The object model's side of the export and import commands: snapshots of
// objects and of the screen, the pixels of images, the image writers, and
// new images and clips made from pictures and files.
#include "script/image_transfer_interface.h"

#include <cstring>
#include <new>

#include "interface/image_transfer.h"

#include "editing/templates.h"
#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "images/bitmap.h"
#include "images/export.h"
#include "objects/audio_clip.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/image.h"
#include "objects/objects_startup.h"
#include "objects/selection_list.h"
#include "objects/stack.h"
#include "objects/video_clip.h"
#include "script/exec_context_ops.h"

namespace {

ZnStack* DefaultStack() { return ZnStack::From(Zndefaultstack.Get()); }

ZnImage* ImageTemplate() { return ZnImage::From(ZnObjectsTemplate(kZnTemplateImage)); }

// A new image cloned from the template while it is owned by the container
// (the default stack's current card when there is none), not yet attached;
// null when there is no template or no card.
ZnImage* NewImageFromTemplate(ZnObject* container) {
  ZnImage* model = ImageTemplate();
  if (container == nullptr) {
    ZnStack* stack = DefaultStack();
    container = stack != nullptr ? stack->GetCurrentCard() : nullptr;
  }
  // Both are tested before the template is touched, so a failure leaves its parent as it was.
  if (model == nullptr || container == nullptr) return nullptr;
  model->SetParent(container);
  ZnImage* made = ZnImage::From(model->Clone(false, kZnPlaceCreated, false));
  // The template is looked up again because the clone may have changed which image it is. The old
  // pointer is only compared, and it is used only when it still is the template.
  if (ImageTemplate() == model) model->SetParent(nullptr);
  // The caller owns the image until PlaceNewControl. ImportImage relies on this when it deletes an
  // image that failed to load.
  if (made != nullptr) made->SetParent(container);
  return made;
}

// Holds no state of its own, so one instance serves all commands. Objects arrive as the base type
// and are narrowed with From in each method, which turns a wrong kind into null or false instead
// of an error.
class ZnObjectsImageTransfer final : public ZnImageTransfer {
 public:
  // The region and the size are handed on as they come, null included, at a scale of 1.0. The
  // caller gives the result back through FreeBitmap.
  ZnImageBitmap* SnapshotObject(ZnObjectBase* object, const ZnRectangle* region, const ZnPoint* size,
                                bool with_effects) override {
    ZnObject* target = ZnObject::From(object);
    return target != nullptr ? target->Snapshot(region, size, 1.0f, with_effects) : nullptr;
  }

  ZnImageBitmap* SnapshotScreen(const ZnRectangle* area, uint32_t window, ZnNameRef display,
                                const ZnPoint* size) override {
    // Without a screen object there is nothing to take a picture of, and the caller gets null as
    // for a failed snapshot.
    if (Znscreen == nullptr) return nullptr;
    // The whole area is asked for with the rectangle that means none.
    const ZnRectangle whole = {-32768, -32768, 0, 0};
    // The screen makes its snapshots with ZnImageBitmapCreate: FreeBitmap
    // destroys them as it does the object model's.
    ZnImageBitmap* shot = Znscreen->Snapshot(area != nullptr ? *area : whole, window, display, size);
    if (shot != nullptr) ZnImageBitmapCheckTransparency(shot);
    return shot;
  }

  void FreeBitmap(ZnImageBitmap* bitmap) override { ZnImageBitmapDestroy(bitmap); }

  // Dithering is the default: only a template with the flag set turns it off, and a missing
  // template leaves it on.
  bool SnapshotsDither() override {
    ZnImage* model = ImageTemplate();
    return model == nullptr || (model->GetFlags() & kZnImageFlagDontDither) == 0;
  }

  ZnObjectBase* DefaultExportObject() override {
    // The first selected object wins whatever its type, so the answer need not be an image. Only
    // without a selection is the last image on the default stack's current card taken, and null is
    // left when there is no card or no image.
    if (Znselected != nullptr && Znselected->GetFirst() != nullptr) return Znselected->GetFirst();
    ZnStack* stack = DefaultStack();
    ZnCard* card = stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr;
    return card != nullptr ? card->FindControlByOrdinal(kZnOrdinalLast, kZnObjectTypeImage, 0) : nullptr;
  }

  bool IsOpenObject(ZnObjectBase* object) override {
    ZnObject* target = ZnObject::From(object);
    return target != nullptr && target->IsOpen();
  }

  bool IsImage(ZnObjectBase* object) override { return ZnImage::From(object) != nullptr; }

  // On each false return r_bitmap is null. r_dither is written only once the object is known to be
  // an image, so a caller must not read it before checking the answer.
  bool CopyImageBitmap(ZnObjectBase* object, ZnImageBitmap** r_bitmap, bool* r_dither) override {
    *r_bitmap = nullptr;
    ZnImage* image = ZnImage::From(object);
    if (image == nullptr) return false;
    *r_dither = (image->GetFlags() & kZnImageFlagDontDither) == 0;
    uint32_t width = 0, height = 0;
    image->GetDisplaySize(&width, &height);
    // With a side of zero there are no pixels to copy. This is answered before the lock, so no
    // error is pending.
    if (width == 0 || height == 0) return false;
    if (!image->LockBitmapCopy(false, r_bitmap)) {
      ZnExecDropPendingError();
      *r_bitmap = nullptr;
      return false;
    }
    ZnImageBitmapCheckTransparency(*r_bitmap);
    return true;
  }

  bool WriteBitmap(const ZnImageBitmap* bitmap, uint32_t format, const ZnImageTransferPalette& palette, bool dither,
                   const ZnImageTransferOptions& options, ZnSystemFileHandle* stream,
                   ZnSystemFileHandle* mask_stream) override {
    // The colours stay null unless the palette is a custom one. The other kinds are described by
    // kind and count alone.
    ZnImagePaletteSettings settings = {palette.kind, nullptr, palette.count};
    if (palette.kind == kZnImageTransferPaletteCustom) {
      // The interface's colours are copied one by one into an array of the writer's own type. The
      // array lives only for this call and is deleted after the export, whether that worked or
      // not.
      if (!ZnMemoryNewArray(palette.count, settings.colors)) {
        ZnExecDropPendingError();
        return false;
      }
      for (uint32_t i = 0; i < palette.count; ++i)
        settings.colors[i] = {palette.colors[i].red, palette.colors[i].green, palette.colors[i].blue};
    }
    // The density is always filled in, but it counts only with its flag: without has_density the
    // flags are 0.
    const ZnImageMetadata metadata = {options.has_density ? kZnImageMetadataHasDensity : 0u, options.density};
    uint32_t written = 0;
    const bool done =
        ZnImageExportWithPalette(bitmap, format, &settings, dither, &metadata, stream, mask_stream, &written);
    ZnMemoryDeleteArray(settings.colors);
    // The caller learns only that the writing failed. The pending error is dropped so that it does
    // not surface beside the caller's own report.
    if (!done) ZnExecDropPendingError();
    return done;
  }

  // No default stack gives false, the same as a stack that may be changed, so false does not prove
  // that there is a stack to put something in.
  bool DefaultStackIsCantModify() override {
    ZnStack* stack = DefaultStack();
    return stack != nullptr && stack->IsCantModify();
  }

  void PlaceSnapshotImage(ZnImageBitmap* bitmap) override {
    // A null container selects the default stack's current card. Without a card or a template the
    // command ends here and the caller is not told.
    ZnImage* made = NewImageFromTemplate(nullptr);
    if (made == nullptr) return;
    if (!made->SetBitmap(bitmap, true)) ZnExecDropPendingError();
    made->PlaceNewControl(kZnPlaceCreated, false);
  }

  uint16_t ImportImage(ZnStringRef file_name, ZnSystemFileHandle* stream, ZnSystemFileHandle* mask_stream,
                       ZnObjectBase* container) override {
    ZnImage* made = NewImageFromTemplate(ZnObject::From(container));
    if (made == nullptr) return kZnImageTransferFailed;
    // Set before the import, so that the flag already holds while the picture is being read.
    made->SetFlagBits(true, kZnImageFlagAlwaysBuffer);
    // Import answers 0 for success, the opposite sense of the bool imports used for clips below.
    if (made->Import(file_name, stream, mask_stream) != 0) {
      ZnExecDropPendingError();
      // The image has not been placed on the card yet, so a plain delete is enough to undo its
      // making.
      delete made;
      return kZnImageTransferFailed;
    }
    made->PlaceNewControl(kZnPlaceCreated, false);
    return kZnImageTransferDone;
  }

  bool IsCardOrGroup(ZnObjectBase* object) override {
    return ZnCard::From(object) != nullptr || ZnGroup::From(object) != nullptr;
  }

  uint16_t ImportClip(ZnStringRef file_name, const uint8_t* bytes, uint32_t length, bool video) override {
    ZnStack* stack = DefaultStack();
    if (stack == nullptr) return kZnImageTransferFailed;
    // Both kinds meet in this one pointer, so failure, ownership and the final message are handled
    // once. When the allocation fails it stays null, the import is skipped, and the delete below
    // does nothing.
    ZnObject* clip = nullptr;
    bool imported = false;
    if (video) {
      auto* made = new (std::nothrow) ZnVideoClip;
      imported = made != nullptr && made->Import(file_name, bytes, length);
      clip = made;
    } else {
      auto* made = new (std::nothrow) ZnAudioClip;
      imported = made != nullptr && made->Import(file_name, bytes, length);
      clip = made;
    }
    if (!imported) {
      ZnExecDropPendingError();
      delete clip;
      return kZnImageTransferFailed;
    }
    // The clip gets its parent and its id before it joins the stack's list and the object cache,
    // so neither ever sees it without an id. From the append on, the stack holds the clip and it
    // must not be deleted here.
    clip->SetParent(stack);
    clip->SetId(stack->NewObjectId());
    if (video) {
      stack->AppendVideoClip(clip);
    } else {
      stack->AppendAudioClip(clip);
    }
    stack->CacheObject(clip);
    ZnNameRef message = nullptr;
    const char* text = video ? "newVideoclip" : "newAudioclip";
    // The message goes out last, when the clip is complete and its handler can find it in the
    // stack. If the name cannot be made only the message is lost, and the import still counts as
    // done.
    if (ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(text), static_cast<uint32_t>(std::strlen(text)), &message)) {
      clip->SendMessage(message);
      ZnValueRelease(message);
    } else {
      ZnExecDropPendingError();
    }
    return kZnImageTransferDone;
  }
};

// Lives for the whole program. Installing hands out its address and removing takes it back, and
// nothing is allocated or freed by either.
ZnObjectsImageTransfer g_transfer;

}  // namespace

void ZnObjectsInstallImageTransfer() { ZnScriptSetImageTransfer(&g_transfer); }

// After this the script side has no transfer object, so no export or import command may reach the
// object model any more.
void ZnObjectsRemoveImageTransfer() { ZnScriptSetImageTransfer(nullptr); }
