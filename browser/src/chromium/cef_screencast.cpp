// The screencast's frames handed to the main thread and decoded there.
#include "chromium/cef_screencast.h"

#include "chromium/cef_browser_view.h"
#include "engine/notify_queue.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/filter.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "images/stream_import.h"

// Passes screencast frames from the reader thread to the main thread through one slot under a
// mutex. OnFrame overwrites the slot and pushes Deliver as a notice if none is queued; Deliver
// empties the slot, decodes the picture and gives it to the view. Frames that come faster than the
// main thread takes them are thus replaced, not piled up.
void ZnCefScreencast::OnFrame(std::string base64, int32_t page_width, int32_t page_height) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    data_ = std::move(base64);
    page_width_ = page_width;
    page_height_ = page_height;
    fresh_ = true;
  }
  if (queued_.exchange(true)) return;
  // The queued notice holds a reference, released by Deliver or, when the push fails, just below.
  Retain();
  if (!ZnNotifyPush(&ZnCefScreencast::Deliver, this, false, false)) {
    queued_ = false;
    Release();
  }
}

void ZnCefScreencast::Deliver(void* context, bool cancelled) {
  auto* screencast = static_cast<ZnCefScreencast*>(context);
  // Cleared before the frame is taken, so a frame arriving later queues its own notice. Clearing
  // it afterwards could strand a frame that came in between.
  screencast->queued_ = false;
  std::string data;
  int32_t width = 0, height = 0;
  bool fresh = false;
  {
    std::lock_guard<std::mutex> lock(screencast->mutex_);
    fresh = screencast->fresh_;
    screencast->fresh_ = false;
    data.swap(screencast->data_);
    width = screencast->page_width_;
    height = screencast->page_height_;
  }
  ZnImageBitmap* bitmap = nullptr;
  if (!cancelled && fresh && screencast->view_ != nullptr && Decode(data, &bitmap))
    screencast->view_->ShowFrame(bitmap, width, height);
  screencast->Release();
}

bool ZnCefScreencast::Decode(const std::string& base64, ZnImageBitmap** r_bitmap) {
  ZnStringRef text = nullptr;
  ZnDataRef bytes = nullptr;
  ZnImageFrame* frames = nullptr;
  uint32_t count = 0;
  bool decoded = ZnStringCreateWithNativeChars(base64.data(), static_cast<uint32_t>(base64.size()), &text) &&
                 ZnBase64Decode(text, &bytes) &&
                 ZnImageLoadFramesFromData(ZnDataGetBytePtr(bytes), ZnDataGetLength(bytes), &frames, &count) &&
                 count > 0 && frames[0].bitmap != nullptr;
  if (decoded) {
    *r_bitmap = frames[0].bitmap;
    // Ownership moves to the caller, so freeing the array must not find the bitmap.
    frames[0].bitmap = nullptr;
  }
  ZnImageBitmapArrayFree(frames, count);
  if (bytes != nullptr) ZnValueRelease(bytes);
  if (text != nullptr) ZnValueRelease(text);
  // A frame that is no picture is dropped; its reason is of no use to
  // anyone.
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
  return decoded;
}
