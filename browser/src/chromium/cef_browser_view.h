// A browser's native view: a child window of our window layer that shows
// the latest frame of the page's screencast scaled to its client area, and
// sends what the pointer and the keys do in it to the page as input events
// in page coordinates. The page's viewport follows the view's size. Main
// thread only; the frames reach it through ZnCefScreencast.
#pragma once

#include <cstdint>
#include <string>

#include "images/bitmap.h"
#include "winapi/gdi.h"
#include "winapi/user.h"

class ZnCefBrowserView {
 public:
  // A hidden 1 by 1 child of the parent window that sends to the page of
  // the session; null when the window cannot be made.
  static ZnCefBrowserView* Create(HWND parent, const std::string& session);
  // Destroys the window.
  ~ZnCefBrowserView();
  ZnCefBrowserView(const ZnCefBrowserView&) = delete;
  ZnCefBrowserView& operator=(const ZnCefBrowserView&) = delete;

  HWND Window() const { return window_; }
  // Takes the frame (page_width by page_height page pixels; the bitmap may
  // have another size) and repaints.
  void ShowFrame(ZnImageBitmap* frame, int32_t page_width, int32_t page_height);

  // The page point under a point of the client area.
  POINT ToPage(int x, int y) const;

 private:
  explicit ZnCefBrowserView(std::string session) : session_(std::move(session)) {}
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  void Redraw();
  void Draw(HDC dc);
  // Makes the drawn form of the frame at the client area's size.
  bool PrepareDrawing(int width, int height);
  void DropDrawing();
  void FollowSize(int width, int height);
  void Mouse(const char* type, const char* button, LPARAM point, int click_count);
  void Wheel(WPARAM wParam, LPARAM screen_point, bool horizontal);
  void Key(const char* type, WPARAM virtual_key);
  void Character(char16_t unit);
  void Send(const char* method, const std::string& params);

  HWND window_ = nullptr;
  std::string session_;
  ZnImageBitmap* frame_ = nullptr;
  int32_t page_width_ = 0;
  int32_t page_height_ = 0;
  int viewport_width_ = 0;
  int viewport_height_ = 0;
  // The frame scaled to the client area, in a bitmap selected into a
  // memory context.
  HBITMAP drawn_ = nullptr;
  HDC drawn_dc_ = nullptr;
  HGDIOBJ drawn_previous_ = nullptr;
  int drawn_width_ = 0;
  int drawn_height_ = 0;
  // The buttons held down, as the input events' "buttons" bits.
  int buttons_ = 0;
  // The click count of the last press.
  int click_count_ = 1;
  char16_t high_surrogate_ = 0;
};
