// The browser's native view: the screencast's frames painted, the pointer
// and the keys sent to the page.
#include "chromium/cef_browser_view.h"

#include <cstring>
#include <new>

#include "chromium/cef_engine.h"
#include "devtools/json_value.h"
#include "images/scale.h"

namespace {

// Used both to register the class and to create the window, so the two must stay the same.
constexpr char16_t kViewClassName[] = u"KTBROWSERVIEW";

// The input events' "buttons" bits.
constexpr int kLeftBit = 1, kRightBit = 2, kMiddleBit = 4;

// Registered with each desktop (a new desktop has no classes); a class
// already there answers 0 and serves.
void RegisterViewClass(WNDPROC procedure) {
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof window_class;
  // Without this style Windows sends a second plain press instead of the double-click messages
  // that Handle turns into a click count of 2.
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = procedure;
  window_class.lpszClassName = kViewClassName;
  RegisterClassExW(&window_class);
}

// Goes through a signed 16-bit value, because captured pointer positions can lie left of or above
// the window. A low word of 0xFFF6 gives -10, not 65526.
int LowWord(LPARAM value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }
int HighWord(LPARAM value) { return static_cast<int16_t>(static_cast<uint16_t>((value >> 16) & 0xFFFF)); }

// The top bit of the key state says the key is held; the lowest bit is only the toggle state.
bool IsDown(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

// The input events' modifier bits: Alt 1, Control 2, Meta 4, Shift 8.
int Modifiers() {
  return (IsDown(VK_MENU) ? 1 : 0) | (IsDown(VK_CONTROL) ? 2 : 0) | (IsDown(VK_LWIN) || IsDown(VK_RWIN) ? 4 : 0) |
         (IsDown(VK_SHIFT) ? 8 : 0);
}

// Appends one code point as one to four UTF-8 bytes: the first byte carries the length mark and
// the top bits, each later one six bits. 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC.
void AppendUtf8(std::string* text, uint32_t code) {
  if (code < 0x80) {
    text->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    text->push_back(static_cast<char>(0xC0 | code >> 6));
    text->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    text->push_back(static_cast<char>(0xE0 | code >> 12));
    text->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    text->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    text->push_back(static_cast<char>(0xF0 | code >> 18));
    text->push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
    text->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    text->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

// Makes the child window, hidden and one pixel in size, and returns null when the parent is no
// window or a step fails. The caller owns the view.
ZnCefBrowserView* ZnCefBrowserView::Create(HWND parent, const std::string& session) {
  if (parent == nullptr || !IsWindow(parent)) return nullptr;
  auto* view = new (std::nothrow) ZnCefBrowserView(session);
  if (view == nullptr) return nullptr;
  RegisterViewClass(&ZnCefBrowserView::Procedure);
  view->window_ = CreateWindowExW(0, kViewClassName, u"BrowserView", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 1, 1, parent,
                                  nullptr, nullptr, nullptr);
  if (view->window_ == nullptr) {
    // window_ is still null here, so the destructor has no window to destroy.
    delete view;
    return nullptr;
  }
  // Messages sent during creation come before this and get default handling in Procedure, so
  // Handle never sees a view whose window_ is unset.
  SetWindowLongPtrW(view->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
  return view;
}

ZnCefBrowserView::~ZnCefBrowserView() {
  if (window_ != nullptr) {
    // Detached first, because releasing the capture and destroying the window both send messages,
    // which must no longer reach a view that is being destroyed.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    if (GetCapture() == window_) ReleaseCapture();
    DestroyWindow(window_);
  }
  DropDrawing();
  ZnImageBitmapDestroy(frame_);
}

// Takes ownership of the frame, which must not be null, and shows it at once. The previous frame
// is destroyed.
void ZnCefBrowserView::ShowFrame(ZnImageBitmap* frame, int32_t page_width, int32_t page_height) {
  ZnImageBitmapDestroy(frame_);
  frame_ = frame;
  // A page size of 0 or less is unknown, and the frame's own pixel size stands in for it.
  page_width_ = page_width > 0 ? page_width : static_cast<int32_t>(frame->width);
  page_height_ = page_height > 0 ? page_height : static_cast<int32_t>(frame->height);
  // PrepareDrawing compares only sizes, so without this a new frame would leave the old picture on
  // screen.
  DropDrawing();
  Redraw();
}

// Scales a point of the window to the page's coordinates. With a window 400 wide and a page 800
// wide, x = 100 becomes 100 * 800 / 400 = 200.
POINT ZnCefBrowserView::ToPage(int x, int y) const {
  RECT client = {0, 0, 0, 0};
  GetClientRect(window_, &client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  // The page's size as the latest frame gives it, else as the view asked.
  const int page_width = page_width_ > 0 ? page_width_ : viewport_width_;
  const int page_height = page_height_ > 0 ? page_height_ : viewport_height_;
  // With a size still missing the point goes through unscaled, which also avoids a division by
  // zero.
  if (width <= 0 || height <= 0 || page_width <= 0 || page_height <= 0) return POINT{x, y};
  // Multiplied in 64 bits, so that the product cannot overflow before the division.
  return POINT{static_cast<LONG>(int64_t(x) * page_width / width), static_cast<LONG>(int64_t(y) * page_height / height)};
}

LRESULT ZnCefBrowserView::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* view = reinterpret_cast<ZnCefBrowserView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (view == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return view->Handle(message, wParam, lParam);
}

// Routes the window's messages. Button cases change buttons_ before calling Mouse, so the event
// reports the buttons as they are after the press or release.
LRESULT ZnCefBrowserView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(); return 0;
    // Claims the background as erased. Draw covers the whole client area, so erasing first would
    // only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: FollowSize(LowWord(lParam), HighWord(lParam)); return 0;
    case WM_MOUSEMOVE: Mouse("mouseMoved", "none", lParam, 0); return 0;
    case WM_LBUTTONDOWN:
    // Windows sends the double-click message in place of the second press, so it must count as a
    // press too, or that button would never appear as held.
    case WM_LBUTTONDBLCLK:
      buttons_ |= kLeftBit;
      Mouse("mousePressed", "left", lParam, message == WM_LBUTTONDBLCLK ? 2 : 1);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      buttons_ |= kRightBit;
      Mouse("mousePressed", "right", lParam, message == WM_RBUTTONDBLCLK ? 2 : 1);
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      buttons_ |= kMiddleBit;
      Mouse("mousePressed", "middle", lParam, message == WM_MBUTTONDBLCLK ? 2 : 1);
      return 0;
    case WM_LBUTTONUP:
      buttons_ &= ~kLeftBit;
      Mouse("mouseReleased", "left", lParam, 0);
      return 0;
    case WM_RBUTTONUP:
      buttons_ &= ~kRightBit;
      Mouse("mouseReleased", "right", lParam, 0);
      return 0;
    case WM_MBUTTONUP:
      buttons_ &= ~kMiddleBit;
      Mouse("mouseReleased", "middle", lParam, 0);
      return 0;
    case WM_MOUSEWHEEL: Wheel(wParam, lParam, false); return 0;
    case WM_MOUSEHWHEEL: Wheel(wParam, lParam, true); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: Key("rawKeyDown", wParam); return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP: Key("keyUp", wParam); return 0;
    case WM_CHAR:
    case WM_SYSCHAR: Character(static_cast<char16_t>(wParam)); return 0;
    // Once the capture has gone elsewhere, the releases may never arrive here, so no button is
    // taken as still held.
    case WM_CAPTURECHANGED: buttons_ = 0; return 0;
    default: return DefWindowProcW(window_, message, wParam, lParam);
  }
}

// Keeps a bitmap of the frame at the window's size, selected into a memory DC, so that repeated
// paints only copy it. Returns false when there is no frame, the size is empty or a step fails.
bool ZnCefBrowserView::PrepareDrawing(int width, int height) {
  if (drawn_ != nullptr && drawn_width_ == width && drawn_height_ == height) return true;
  DropDrawing();
  if (frame_ == nullptr || width <= 0 || height <= 0) return false;
  ZnImageBitmap* scaled = nullptr;
  // A frame that already fits is used directly. scaled then stays null, and frame_ is not touched
  // by the clean-up below.
  const bool same = frame_->width == uint32_t(width) && frame_->height == uint32_t(height);
  if (!same && !ZnImageBitmapScale(frame_, uint32_t(width), uint32_t(height), kZnImageQualityGood, &scaled))
    return false;
  const ZnImageBitmap* source = same ? frame_ : scaled;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down, so row 0 is the top row, as in the frame's rows.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  drawn_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (drawn_ != nullptr && bits != nullptr) {
    for (int y = 0; y < height; ++y) {
      const uint32_t* from = ZnImageBitmapRow(source, uint32_t(y));
      // Rows of 32-bit pixels need no padding, so one row is exactly width values long.
      uint32_t* to = static_cast<uint32_t*>(bits) + size_t(y) * width;
      // Frames are opaque: the page is drawn over nothing.
      for (int x = 0; x < width; ++x) to[x] = from[x] | 0xFF000000u;
    }
    drawn_dc_ = CreateCompatibleDC(nullptr);
    if (drawn_dc_ != nullptr) drawn_previous_ = SelectObject(drawn_dc_, drawn_);
  }
  ZnImageBitmapDestroy(scaled);
  // A bitmap or DC that could not be made ends here, and DropDrawing frees whichever part exists.
  if (drawn_dc_ == nullptr) {
    DropDrawing();
    return false;
  }
  drawn_width_ = width;
  drawn_height_ = height;
  return true;
}

// Frees the cached drawing and resets its fields, so calling it again does nothing.
void ZnCefBrowserView::DropDrawing() {
  if (drawn_dc_ != nullptr) {
    // The old object is put back first, since a bitmap cannot be deleted while it is selected into
    // a DC.
    SelectObject(drawn_dc_, drawn_previous_);
    DeleteDC(drawn_dc_);
  }
  if (drawn_ != nullptr) DeleteObject(drawn_);
  drawn_dc_ = nullptr;
  drawn_previous_ = nullptr;
  drawn_ = nullptr;
  drawn_width_ = 0;
  drawn_height_ = 0;
}

// Answers a paint message. BeginPaint and EndPaint also mark the area as valid; otherwise Windows
// would go on sending WM_PAINT.
void ZnCefBrowserView::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  if (dc == nullptr) return;
  Draw(dc);
  EndPaint(window_, &paint);
}

void ZnCefBrowserView::Redraw() {
  // Drawn at once: the window keeps its pixels, and the desktop shows them
  // again wherever they are exposed.
  HDC dc = GetDC(window_);
  if (dc == nullptr) return;
  Draw(dc);
  ReleaseDC(window_, dc);
  // The whole client area has just been drawn, so a paint still pending for it is dropped.
  ValidateRect(window_, nullptr);
}

void ZnCefBrowserView::Draw(HDC dc) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(window_, &client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  // White is also the fallback when the frame cannot be scaled or the bitmap cannot be made.
  if (PrepareDrawing(width, height)) {
    BitBlt(dc, 0, 0, width, height, drawn_dc_, 0, 0, SRCCOPY);
  } else {
    // No frame yet: the page's own blank.
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &client, white);
    DeleteObject(white);
  }
}

// Makes the page's viewport follow the window.
void ZnCefBrowserView::FollowSize(int width, int height) {
  // Empty sizes keep the last viewport, and an unchanged size sends no command.
  if (width <= 0 || height <= 0 || (width == viewport_width_ && height == viewport_height_)) return;
  viewport_width_ = width;
  viewport_height_ = height;
  // A scale factor of 1 makes one page pixel match one window pixel.
  Send("Emulation.setDeviceMetricsOverride", "{\"width\":" + std::to_string(width) + ",\"height\":" +
                                                 std::to_string(height) + ",\"deviceScaleFactor\":1,\"mobile\":false}");
  // Stretches the latest frame to the new size until the page sends one that fits.
  Redraw();
}

// Sends one pointer event, with its position in page coordinates. click_count matters for presses
// only: moves pass 0, and releases take the count stored by the press.
void ZnCefBrowserView::Mouse(const char* type, const char* button, LPARAM point, int click_count) {
  if (std::strcmp(type, "mousePressed") == 0) {
    // A child window gets no keys until it has the focus, so a press takes it.
    SetFocus(window_);
    // With the capture, a drag that leaves the window still delivers its moves and its release
    // here.
    if (GetCapture() != window_) SetCapture(window_);
    click_count_ = click_count;
  } else if (std::strcmp(type, "mouseReleased") == 0) {
    // A release ends the click its press began (a double click's second
    // release counts two).
    click_count = click_count_;
    // Kept while another button is still held, so that its release also arrives.
    if (buttons_ == 0 && GetCapture() == window_) ReleaseCapture();
  }
  const POINT at = ToPage(LowWord(point), HighWord(point));
  std::string params = std::string("{\"type\":\"") + type + "\",\"x\":" + std::to_string(at.x) +
                       ",\"y\":" + std::to_string(at.y) + ",\"button\":\"" + button +
                       "\",\"buttons\":" + std::to_string(buttons_) + ",\"modifiers\":" + std::to_string(Modifiers());
  // Left out when 0, as it is for moves.
  if (click_count > 0) params += ",\"clickCount\":" + std::to_string(click_count);
  params += '}';
  Send("Input.dispatchMouseEvent", params);
}

void ZnCefBrowserView::Wheel(WPARAM wParam, LPARAM screen_point, bool horizontal) {
  // Wheel messages give the position in screen coordinates, unlike the other pointer messages, so
  // it is converted before scaling.
  POINT where = {LowWord(static_cast<LPARAM>(screen_point)), HighWord(static_cast<LPARAM>(screen_point))};
  ScreenToClient(window_, &where);
  const POINT at = ToPage(where.x, where.y);
  // A notch is 120; the page scrolls about 100 pixels for it. A turn away
  // from the user (positive) scrolls up, a horizontal one to the right.
  const int delta = HighWord(static_cast<LPARAM>(wParam)) * 100 / WHEEL_DELTA;
  const int delta_x = horizontal ? delta : 0;
  const int delta_y = horizontal ? 0 : -delta;
  Send("Input.dispatchMouseEvent", "{\"type\":\"mouseWheel\",\"x\":" + std::to_string(at.x) +
                                       ",\"y\":" + std::to_string(at.y) + ",\"deltaX\":" + std::to_string(delta_x) +
                                       ",\"deltaY\":" + std::to_string(delta_y) +
                                       ",\"modifiers\":" + std::to_string(Modifiers()) + "}");
}

// Sends a key by its virtual key code, without text. The text comes separately through Character,
// so a typed letter is entered once.
void ZnCefBrowserView::Key(const char* type, WPARAM virtual_key) {
  const std::string code = std::to_string(static_cast<unsigned>(virtual_key & 0xFF));
  Send("Input.dispatchKeyEvent", std::string("{\"type\":\"") + type + "\",\"windowsVirtualKeyCode\":" + code +
                                     ",\"nativeVirtualKeyCode\":" + code +
                                     ",\"modifiers\":" + std::to_string(Modifiers()) + "}");
}

// Sends typed text. Windows delivers UTF-16 units one at a time, so a character above 0xFFFF comes
// in two messages, and the first half waits in high_surrogate_.
void ZnCefBrowserView::Character(char16_t unit) {
  uint32_t code = unit;
  if (unit >= 0xD800 && unit < 0xDC00) {
    high_surrogate_ = unit;
    return;
  }
  if (unit >= 0xDC00 && unit < 0xE000) {
    // A second half without a first one is dropped.
    if (high_surrogate_ == 0) return;
    // Each half carries ten bits. 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
    code = 0x10000 + ((uint32_t(high_surrogate_) - 0xD800) << 10) + (uint32_t(unit) - 0xDC00);
  }
  // Also forgets a first half that an ordinary character followed, so it cannot pair with a later
  // unit.
  high_surrogate_ = 0;
  std::string text;
  AppendUtf8(&text, code);
  std::string params = "{\"type\":\"char\",\"text\":";
  // Quoted through the JSON writer, because typed text can itself be a quote, a backslash or a
  // control character.
  ZnJsonAppendQuoted(&params, text);
  params += ",\"unmodifiedText\":";
  ZnJsonAppendQuoted(&params, text);
  params += ",\"modifiers\":" + std::to_string(Modifiers()) + "}";
  Send("Input.dispatchKeyEvent", params);
}

// Sends a command to the page's session without asking for its answer. While the engine is not
// ready, the command is dropped.
void ZnCefBrowserView::Send(const char* method, const std::string& params) {
  ZnCefEngine& engine = ZnCefEngine::Get();
  // Sent without waiting: a window procedure never runs the wait hook.
  if (engine.IsReady()) engine.Connection().Send(method, params, session_);
}
