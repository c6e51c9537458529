// The import commands: snapshots of the screen, of a stack window or of an
// object made into new images on the current card, and pictures, audio
// clips and video clips brought in from files.
#include <cstdint>

#include "engine/main_loop.h"
#include "engine/object_handle.h"
#include "engine/stream_handle.h"
#include "engine/system_interface.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "graphics/image_transfer_support.h"
#include "runtime/interface_image_transfer.h"
#include "script/exec_context_ops.h"

namespace {

// Each import command fetches the transfer object, runs its checks and works through that object,
// turning failures into throws of the codes below. Snapshots pass MayImportSnapshot, make a bitmap
// and give it to Place, which has it put on the card and then frees it. File imports hold a Busy
// while they run and open their file through OpenImportFile; then the open stream goes to
// ImportImage, or the bytes read from it to the clip import. Streams and buffers obtained here are
// also closed and freed here, on failure as well as success.
enum : uint16_t {
  kErrorWindow = 261,
  kErrorOpenFile = 262,
  kErrorImport = 263,
  kErrorCantModify = 264,
  kErrorObjectSnapshot = 636,
};

// The checks before a snapshot is taken: the screen may be read and the
// default stack changed.
bool MayImportSnapshot(ZnExecContext& context, ZnImageTransfer* transfer, bool reads_screen) {
  // Only commands that read the screen need the privacy permission; the object snapshot passes
  // false and skips this test.
  if (reads_screen && !ZnExecContextEnsurePrivacyIsAllowed(context)) return false;
  if (transfer != nullptr && transfer->DefaultStackIsCantModify()) {
    ZnRuntimeThrow(context, kErrorCantModify);
    return false;
  }
  // A missing transfer object stops the command without a throw of its own. Once this returns
  // true, callers use the transfer without testing it again.
  return transfer != nullptr;
}

// Uses up the bitmap: it is freed once placed, so the caller must not touch it afterwards. A null
// bitmap is passed over without an error, which is how a screen snapshot that yields nothing ends.
void Place(ZnImageTransfer* transfer, ZnImageBitmap* bitmap) {
  if (bitmap == nullptr) return;
  transfer->PlaceSnapshotImage(bitmap);
  transfer->FreeBitmap(bitmap);
}

// The busy cursor over the running object's stack while a file comes in
// (reset where the mouse is when the stack goes meanwhile).
class Busy {
 public:
  // With no running object the handle stays null, and the cursor calls then get a null stack.
  explicit Busy(ZnExecContext& context)
      : stack_(context.object != nullptr ? context.object->GetStack() : nullptr) {
    ZnEngineShowBusyCursor(Stack(), true);
  }
  // Runs on every return of the importing function, early ones included, so the cursor shown by
  // the constructor is hidden again. The stack is looked up before the handle is released, since
  // Stack() reads through it.
  ~Busy() {
    ZnEngineHideBusyCursor(Stack(), true);
    if (stack_ != nullptr) stack_->Release();
  }
  // A copy would release the same handle a second time and hide the cursor twice.
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  // Asks the handle afresh on each call instead of keeping the object's pointer, because the stack
  // can go while the import runs.
  ZnObjectBase* Stack() const { return stack_ != nullptr ? stack_->Get() : nullptr; }
  ZnObjectHandle* stack_;
};

// Opening a file to import: file access allowed, the default stack
// changeable, the file there (262 otherwise).
bool OpenImportFile(ZnExecContext& context, ZnImageTransfer* transfer, ZnStringRef path,
                    ZnSystemFileHandle** r_stream) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return false;
  if (transfer == nullptr) return false;
  if (transfer->DefaultStackIsCantModify()) {
    ZnRuntimeThrow(context, kErrorCantModify);
    return false;
  }
  // A null path counts as a file that cannot be opened; the test order keeps it away from
  // ZnSFileOpen.
  if (path == nullptr || !ZnSFileOpen(path, kZnSFileModeRead, false, false, 0, r_stream)) {
    // Whatever the failed open left pending is dropped first, so that the throw of 262 is the
    // error reported.
    ZnExecDropPendingError();
    ZnRuntimeThrow(context, kErrorOpenFile);
    return false;
  }
  return true;
}

void ImportClip(ZnExecContext& context, ZnStringRef path, bool video) {
  ZnImageTransfer* transfer = ZnScriptGetImageTransfer();
  // Made before the checks, so even a refused import shows and hides the cursor.
  Busy busy(context);
  ZnSystemFileHandle* stream = nullptr;
  if (!OpenImportFile(context, transfer, path, &stream)) return;
  // The whole file, its size checked against what a clip can hold.
  const int64_t size = ZnSHandleGetFileSize(stream);
  void* bytes = nullptr;
  // A negative size or one above UINT32_MAX is refused before memory is asked for, since the read
  // below takes its length as a uint32_t. An empty file asks for 1 byte, skips the read and goes
  // on as a clip with count 0.
  bool read = size >= 0 && size <= int64_t(UINT32_MAX) && ZnMemoryAllocate(size_t(size) + 1, &bytes);
  uint32_t count = 0;
  if (read && size > 0) read = ZnSHandleRead(bytes, uint32_t(size), stream, &count) == kZnSHandleStatusOk;
  // Closed before the result is looked at, so both ways out leave no open stream.
  ZnSHandleClose(stream);
  if (!read) {
    ZnExecDropPendingError();
    ZnMemoryDeallocate(bytes);
    ZnRuntimeThrow(context, kErrorImport);
    return;
  }
  // The length passed on is the count the read reported, not the file size. The buffer stays owned
  // here and is freed whatever the result.
  const uint16_t result = transfer->ImportClip(path, static_cast<const uint8_t*>(bytes), count, video);
  ZnMemoryDeallocate(bytes);
  if (result != kZnImageTransferDone) ZnRuntimeThrow(context, kErrorImport);
}

}  // namespace

void ZnInterfaceExecImportSnapshotOfScreen(ZnExecContext& context, const ZnRectangle* rectangle, const ZnPoint* size) {
  ZnImageTransfer* transfer = ZnScriptGetImageTransfer();
  if (!MayImportSnapshot(context, transfer, true)) return;
  Place(transfer, ZnImageTransferScreenSnapshot(transfer, rectangle, 0, nullptr, size));
}

void ZnInterfaceExecImportSnapshotOfStack(ZnExecContext& context, ZnStringRef window, ZnStringRef display,
                                          const ZnRectangle* rectangle, const ZnPoint* size) {
  ZnImageTransfer* transfer = ZnScriptGetImageTransfer();
  if (!MayImportSnapshot(context, transfer, true)) return;
  uint32_t id = 0;
  // Parsed only after the checks, so a stack that cannot be modified gives 264 even when the
  // window text is bad too.
  if (!ZnImageTransferWindowId(window, &id)) {
    ZnRuntimeThrow(context, kErrorWindow);
    return;
  }
  Place(transfer, ZnImageTransferScreenSnapshot(transfer, rectangle, id, display, size));
}

void ZnInterfaceExecImportSnapshotOfObject(ZnExecContext& context, ZnObjectBase* object, const ZnRectangle* rectangle,
                                           bool with_effects, const ZnPoint* size) {
  ZnImageTransfer* transfer = ZnScriptGetImageTransfer();
  if (!MayImportSnapshot(context, transfer, false)) return;
  ZnImageBitmap* bitmap = transfer->SnapshotObject(object, rectangle, size, with_effects);
  // Unlike the screen snapshots, an object that gives no bitmap is an error, thrown before Place
  // could pass over the null.
  if (bitmap == nullptr) {
    ZnRuntimeThrow(context, kErrorObjectSnapshot);
    return;
  }
  Place(transfer, bitmap);
}

void ZnInterfaceExecImportImage(ZnExecContext& context, ZnStringRef path, ZnStringRef mask_path,
                                ZnObjectBase* container) {
  ZnImageTransfer* transfer = ZnScriptGetImageTransfer();
  Busy busy(context);
  ZnSystemFileHandle* stream = nullptr;
  if (!OpenImportFile(context, transfer, path, &stream)) return;
  ZnSystemFileHandle* mask = nullptr;
  // A null or empty mask path means no mask, and mask stays null. A path that is given but does
  // not open ends the import, and the image's stream, open by then, has to be closed first.
  if (mask_path != nullptr && ZnStringGetLength(mask_path) > 0 &&
      !ZnSFileOpen(mask_path, kZnSFileModeRead, false, false, 0, &mask)) {
    ZnExecDropPendingError();
    ZnSHandleClose(stream);
    ZnRuntimeThrow(context, kErrorOpenFile);
    return;
  }
  // Both streams stay open until the import returns and are closed before its result is judged.
  const uint16_t result = transfer->ImportImage(path, stream, mask, container);
  ZnSHandleClose(stream);
  if (mask != nullptr) ZnSHandleClose(mask);
  if (result != kZnImageTransferDone) ZnRuntimeThrow(context, kErrorImport);
}

void ZnInterfaceExecImportAudioClip(ZnExecContext& context, ZnStringRef path) { ImportClip(context, path, false); }

void ZnInterfaceExecImportVideoClip(ZnExecContext& context, ZnStringRef path) { ImportClip(context, path, true); }
