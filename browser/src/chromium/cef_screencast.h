// The frames a page's screencast sends, carried from the reader thread to
// the main thread. The reader keeps only the latest frame (its image bytes
// still in base64, as they came) and queues one notice while none waits;
// the main thread takes the frame, decodes it with the engine's image
// readers and hands it to the view. The view pointer is the main thread's
// alone: it is cleared when the view goes, and a notice still queued then
// finds it null.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "browser/browser_object.h"
#include "images/bitmap.h"

class ZnCefBrowserView;

class ZnCefScreencast : public ZnBrowserRefCounted {
 public:
  // Reader thread: keeps the frame of the page's size (in page pixels) and
  // queues a notice to the main thread unless one is queued already.
  void OnFrame(std::string base64, int32_t page_width, int32_t page_height);
  // Main thread: the view that shows the frames, or null.
  void SetView(ZnCefBrowserView* view) { view_ = view; }

  // The frame's image bytes (PNG or JPEG) decoded into a bitmap; false
  // when they are no picture the readers know.
  static bool Decode(const std::string& base64, ZnImageBitmap** r_bitmap);

 private:
  static void Deliver(void* context, bool cancelled);

  ZnCefBrowserView* view_ = nullptr;
  std::mutex mutex_;
  std::string data_;
  int32_t page_width_ = 0;
  int32_t page_height_ = 0;
  bool fresh_ = false;
  std::atomic<bool> queued_{false};
};
