// The export commands: a picture of the screen, of a stack window, of an
// object or an image's own pixels, written to a file (with its mask) or
// into data. Every file is written through the system layer; a writer that
// fails leaves no output file behind.
#include <cstdint>

#include "engine/stream_handle.h"
#include "engine/system_interface.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "graphics/image_transfer_support.h"
#include "runtime/interface_image_transfer.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"

namespace {

// Gets a bitmap of the screen, a stack window, an object or an image, then has the transfer's
// WriteBitmap encode it into a memory stream or a file. Each entry point puts its bitmap in a
// BitmapHolder, so that it is freed on return, and leaves the encoding to WriteToData or
// WriteToFile. Snapshots ask the transfer whether to dither, while an exported image gets that
// answer along with its pixels. Failures to get or write a picture are raised with the numbers
// here.
enum : uint16_t {
  kErrorOpenFile = 189,
  kErrorWrite = 190,
  kErrorNoPicture = 191,
  kErrorNotAnImage = 192,
  kErrorObjectSnapshot = 635,
};

// The picture's options from the metadata array: its "density" key, when
// it is a number.
ZnImageTransferOptions OptionsOf(ZnExecContext& context, ZnArrayRef metadata) {
  // These defaults are what the writer gets when there is no metadata, no "density" key, or a
  // value that is not a number above 0.
  ZnImageTransferOptions options;
  if (metadata == nullptr) return options;
  static const char kDensity[] = "density";
  ZnValueRef value = nullptr;
  // sizeof counts the literal's closing null as well, 8 for "density", so 1 is taken off to pass
  // the 7 characters.
  if (!ZnArrayFetchValueWithNativeChars(metadata, false, reinterpret_cast<const ZnNativeChar*>(kDensity),
                                        sizeof kDensity - 1, &value) ||
      value == nullptr)
    return options;
  double density = 0.0;
  if (ZnExecConvertToReal(context, value, &density) && density > 0.0) {
    options.has_density = true;
    options.density = density;
  } else {
    // Density is optional, so an error from a failed conversion is dropped and the export goes on.
    // Values such as 0 or -72 convert but end up here too.
    ZnExecDropPendingError();
  }
  return options;
}

// Owns a bitmap of the object model's.
class BitmapHolder {
 public:
  // Takes over the bitmap, which may be null. The transfer may be null only if the bitmap is,
  // since the destructor calls it to free a bitmap.
  BitmapHolder(ZnImageTransfer* transfer, ZnImageBitmap* bitmap) : transfer_(transfer), bitmap_(bitmap) {}
  ~BitmapHolder() {
    if (bitmap_ != nullptr) transfer_->FreeBitmap(bitmap_);
  }
  // A copy would free the same bitmap a second time.
  BitmapHolder(const BitmapHolder&) = delete;
  BitmapHolder& operator=(const BitmapHolder&) = delete;
  ZnImageBitmap* Get() const { return bitmap_; }

 private:
  ZnImageTransfer* transfer_;
  ZnImageBitmap* bitmap_;
};

// WriteBitmap takes a palette by reference, so a null pointer is replaced by one default palette.
// That palette is static so that the reference outlives this call.
const ZnImageTransferPalette& PaletteOf(const ZnImageTransferPalette* palette) {
  static const ZnImageTransferPalette kNone;
  return palette != nullptr ? *palette : kNone;
}

// Encodes the bitmap into a memory stream and makes data from the stream's buffer. The result is
// stored only once everything has worked; on failure *r_data is left as it was.
void WriteToData(ZnExecContext& context, ZnImageTransfer* transfer, const ZnImageBitmap* bitmap, uint32_t format,
                 const ZnImageTransferPalette* palette, bool dither, ZnArrayRef metadata, ZnDataRef* r_data) {
  const ZnImageTransferOptions options = OptionsOf(context, metadata);
  ZnSystemFileHandle* stream = nullptr;
  if (!ZnSHandleCreateForMemory(&stream)) {
    ZnRuntimeFail(context);
    return;
  }
  if (!transfer->WriteBitmap(bitmap, format, PaletteOf(palette), dither, options, stream, nullptr)) {
    // The stream is still open on this path, as its buffer is taken only after a successful write.
    ZnSHandleClose(stream);
    ZnRuntimeThrow(context, kErrorWrite);
    return;
  }
  void* bytes = nullptr;
  uint32_t length = 0;
  // This call also closes the stream, so there is no separate close. From here the bytes belong to
  // this function until the data takes them over.
  ZnSHandleTakeBufferAndClose(stream, &bytes, &length);
  ZnDataRef data = nullptr;
  // A null buffer becomes data of length 0, not a failure.
  const bool made = bytes != nullptr ? ZnDataCreateWithBytesAndRelease(bytes, length, &data)
                                     : ZnDataCreateWithBytes(nullptr, 0, &data);
  if (!made) {
    // The data owns the bytes only if it was made, so after a failure they are freed here.
    if (bytes != nullptr) ZnMemoryDeallocate(bytes);
    ZnRuntimeFail(context);
    return;
  }
  *r_data = data;
}

void WriteToFile(ZnExecContext& context, ZnImageTransfer* transfer, const ZnImageBitmap* bitmap, uint32_t format,
                 const ZnImageTransferPalette* palette, bool dither, ZnArrayRef metadata, ZnStringRef path,
                 ZnStringRef mask_path) {
  // This check comes before any file is opened, so a refused export leaves existing files
  // untouched.
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  const ZnImageTransferOptions options = OptionsOf(context, metadata);
  ZnSystemFileHandle* mask = nullptr;
  // A null or empty mask path means that no mask is wanted. The mask is opened first, so when that
  // fails the picture's own file has not been touched yet.
  if (mask_path != nullptr && ZnStringGetLength(mask_path) > 0 &&
      !ZnSFileOpen(mask_path, kZnSFileModeWrite, false, false, 0, &mask)) {
    ZnExecDropPendingError();
    ZnRuntimeThrow(context, kErrorOpenFile);
    return;
  }
  ZnSystemFileHandle* stream = nullptr;
  // A null path is treated like a file that cannot be opened.
  if (path == nullptr || !ZnSFileOpen(path, kZnSFileModeWrite, false, false, 0, &stream)) {
    ZnExecDropPendingError();
    // The mask was opened before the picture's file, so it has to be closed on this path.
    if (mask != nullptr) ZnSHandleClose(mask);
    ZnRuntimeThrow(context, kErrorOpenFile);
    return;
  }
  const bool written = transfer->WriteBitmap(bitmap, format, PaletteOf(palette), dither, options, stream, mask);
  // Both handles are closed before the outcome is looked at, so the file is no longer open when a
  // failed picture is deleted; some systems refuse to delete an open file.
  ZnSHandleClose(stream);
  if (mask != nullptr) ZnSHandleClose(mask);
  if (!written) {
    // What the writer left behind is no picture.
    ZnStringRef resolved = nullptr;
    if (ZnSPathResolve(path, &resolved)) {
      ZnSFileDeleteAtPath(resolved);
      ZnValueRelease(resolved);
    }
    // Errors left by the writer or the clean-up give way to the numbered one.
    ZnExecDropPendingError();
    ZnRuntimeThrow(context, kErrorWrite);
  }
}

// The image transfer, the image to export and its pixels (null when it shows
// nothing) with whether to dither them; false after raising the error.
bool ImageBitmap(ZnExecContext& context, ZnObjectBase* image, ZnImageTransfer** r_transfer, ZnImageBitmap** r_bitmap,
                 bool* r_dither) {
  *r_bitmap = nullptr;
  *r_dither = true;
  // The transfer is also handed to the caller, who needs it to free the bitmap.
  ZnImageTransfer* transfer = *r_transfer = ZnScriptGetImageTransfer();
  if (transfer == nullptr) {
    ZnRuntimeThrow(context, kErrorNoPicture);
    return false;
  }
  // With no image given the transfer picks one, which must still pass the tests below.
  if (image == nullptr) image = transfer->DefaultExportObject();
  // An object that is missing or not open raises 191; an open object of another kind goes on to
  // raise 192.
  if (image == nullptr || !transfer->IsOpenObject(image)) {
    ZnRuntimeThrow(context, kErrorNoPicture);
    return false;
  }
  if (!transfer->IsImage(image)) {
    ZnRuntimeThrow(context, kErrorNotAnImage);
    return false;
  }
  // The bitmap may still be null after this, with true returned. Callers have to tell that apart
  // from false, which means that an error was raised.
  transfer->CopyImageBitmap(image, r_bitmap, r_dither);
  return true;
}

// Turns the window's text into an id and takes a snapshot of that window. Both failures are raised
// here, so a caller that gets null only has to return.
ZnImageBitmap* StackSnapshot(ZnExecContext& context, ZnImageTransfer* transfer, ZnStringRef window,
                             ZnStringRef display, const ZnRectangle* rectangle, const ZnPoint* size) {
  uint32_t id = 0;
  if (!ZnImageTransferWindowId(window, &id)) {
    ZnRuntimeThrow(context, kErrorNoPicture);
    return nullptr;
  }
  ZnImageBitmap* bitmap = ZnImageTransferScreenSnapshot(transfer, rectangle, id, display, size);
  if (bitmap == nullptr) ZnRuntimeThrow(context, kErrorNoPicture);
  return bitmap;
}

}  // namespace

void ZnInterfaceExecExportSnapshotOfScreen(ZnExecContext& context, const ZnRectangle* rectangle, const ZnPoint* size,
                                           uint32_t format, const ZnImageTransferPalette* palette,
                                           ZnArrayRef metadata, ZnDataRef* r_data) {
  ZnImageTransfer* transfer = ZnScriptGetImageTransfer();
  // Window id 0 and a null display ask for the screen, through the same call that StackSnapshot
  // makes with a real id.
  BitmapHolder shot(transfer, ZnImageTransferScreenSnapshot(transfer, rectangle, 0, nullptr, size));
  if (shot.Get() == nullptr) {
    ZnRuntimeThrow(context, kErrorNoPicture);
    return;
  }
  WriteToData(context, transfer, shot.Get(), format, palette, transfer->SnapshotsDither(), metadata, r_data);
}

void ZnInterfaceExecExportSnapshotOfScreenToFile(ZnExecContext& context, const ZnRectangle* rectangle,
                                                 const ZnPoint* size, uint32_t format,
                                                 const ZnImageTransferPalette* palette, ZnArrayRef metadata,
                                                 ZnStringRef path, ZnStringRef mask_path) {
  ZnImageTransfer* transfer = ZnScriptGetImageTransfer();
  BitmapHolder shot(transfer, ZnImageTransferScreenSnapshot(transfer, rectangle, 0, nullptr, size));
  // This test comes before WriteToFile opens anything, so a failed snapshot leaves an existing
  // file at the path as it was.
  if (shot.Get() == nullptr) {
    ZnRuntimeThrow(context, kErrorNoPicture);
    return;
  }
  WriteToFile(context, transfer, shot.Get(), format, palette, transfer->SnapshotsDither(), metadata, path,
              mask_path);
}

void ZnInterfaceExecExportSnapshotOfStack(ZnExecContext& context, ZnStringRef window, ZnStringRef display,
                                          const ZnRectangle* rectangle, const ZnPoint* size, uint32_t format,
                                          const ZnImageTransferPalette* palette, ZnArrayRef metadata,
                                          ZnDataRef* r_data) {
  ZnImageTransfer* transfer = ZnScriptGetImageTransfer();
  BitmapHolder shot(transfer, StackSnapshot(context, transfer, window, display, rectangle, size));
  // StackSnapshot has already raised the error; raising it here would list it twice.
  if (shot.Get() == nullptr) return;
  WriteToData(context, transfer, shot.Get(), format, palette, transfer->SnapshotsDither(), metadata, r_data);
}

void ZnInterfaceExecExportSnapshotOfStackToFile(ZnExecContext& context, ZnStringRef window, ZnStringRef display,
                                                const ZnRectangle* rectangle, const ZnPoint* size, uint32_t format,
                                                const ZnImageTransferPalette* palette, ZnArrayRef metadata,
                                                ZnStringRef path, ZnStringRef mask_path) {
  ZnImageTransfer* transfer = ZnScriptGetImageTransfer();
  BitmapHolder shot(transfer, StackSnapshot(context, transfer, window, display, rectangle, size));
  if (shot.Get() == nullptr) return;
  // The holder keeps the bitmap until this function returns, after the writing is done.
  WriteToFile(context, transfer, shot.Get(), format, palette, transfer->SnapshotsDither(), metadata, path,
              mask_path);
}

void ZnInterfaceExecExportSnapshotOfObject(ZnExecContext& context, ZnObjectBase* object, const ZnRectangle* rectangle,
                                           bool with_effects, const ZnPoint* size, uint32_t format,
                                           const ZnImageTransferPalette* palette, ZnArrayRef metadata,
                                           ZnDataRef* r_data) {
  ZnImageTransfer* transfer = ZnScriptGetImageTransfer();
  // The snapshot is a member call on the transfer, so a null transfer is caught first and ends in
  // the same error as an object that gives no picture.
  BitmapHolder shot(transfer, transfer != nullptr ? transfer->SnapshotObject(object, rectangle, size, with_effects)
                                                  : nullptr);
  if (shot.Get() == nullptr) {
    ZnRuntimeThrow(context, kErrorObjectSnapshot);
    return;
  }
  WriteToData(context, transfer, shot.Get(), format, palette, transfer->SnapshotsDither(), metadata, r_data);
}

void ZnInterfaceExecExportSnapshotOfObjectToFile(ZnExecContext& context, ZnObjectBase* object,
                                                 const ZnRectangle* rectangle, bool with_effects, const ZnPoint* size,
                                                 uint32_t format, const ZnImageTransferPalette* palette,
                                                 ZnArrayRef metadata, ZnStringRef path, ZnStringRef mask_path) {
  ZnImageTransfer* transfer = ZnScriptGetImageTransfer();
  BitmapHolder shot(transfer, transfer != nullptr ? transfer->SnapshotObject(object, rectangle, size, with_effects)
                                                  : nullptr);
  // The transfer is known to be non-null past this test, because a null one gives a null bitmap.
  if (shot.Get() == nullptr) {
    ZnRuntimeThrow(context, kErrorObjectSnapshot);
    return;
  }
  WriteToFile(context, transfer, shot.Get(), format, palette, transfer->SnapshotsDither(), metadata, path,
              mask_path);
}

void ZnInterfaceExecExportImage(ZnExecContext& context, ZnObjectBase* image, uint32_t format,
                                const ZnImageTransferPalette* palette, ZnArrayRef metadata, ZnDataRef* r_data) {
  ZnImageTransfer* transfer = nullptr;
  ZnImageBitmap* bitmap = nullptr;
  bool dither = true;
  // No bitmap needs freeing on this return, since ImageBitmap copies the pixels only as its last
  // step.
  if (!ImageBitmap(context, image, &transfer, &bitmap, &dither)) return;
  BitmapHolder pixels(transfer, bitmap);
  // An image that shows nothing exports as empty data without an error. The empty value is shared,
  // so it is retained to give the caller a reference of its own.
  if (pixels.Get() == nullptr) {
    *r_data = static_cast<ZnDataRef>(ZnValueRetain(kZnEmptyData));
    return;
  }
  WriteToData(context, transfer, pixels.Get(), format, palette, dither, metadata, r_data);
}

void ZnInterfaceExecExportImageToFile(ZnExecContext& context, ZnObjectBase* image, uint32_t format,
                                      const ZnImageTransferPalette* palette, ZnArrayRef metadata, ZnStringRef path,
                                      ZnStringRef mask_path) {
  ZnImageTransfer* transfer = nullptr;
  ZnImageBitmap* bitmap = nullptr;
  bool dither = true;
  if (!ImageBitmap(context, image, &transfer, &bitmap, &dither)) return;
  BitmapHolder pixels(transfer, bitmap);
  // With no pixels the command ends without an error and before any file is opened, where the data
  // form gives empty data.
  if (pixels.Get() == nullptr) return;
  WriteToFile(context, transfer, pixels.Get(), format, palette, dither, metadata, path, mask_path);
}
