// The X11 desktop: each window is an X window on a 24-bit TrueColor visual
// (a layered popup, as an alpha-shaped window is, on a 32-bit ARGB visual
// when the server has one, so that its own alpha reaches a compositor)
// whose pixels are shown with shared-memory images (MIT-SHM) where the
// server has them, else with plain images; input is read on the thread of
// the desktop and translated (x11_event_translator.h). Styles become the
// hints of EWMH and ICCCM: the window type, always on top, the owner, the
// decorations and functions, the size limits; popup menus bypass the
// window manager.
#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xatom.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "user/cursors.h"
#include "user/desktop_state.h"
#include "user/x11_event_translator.h"
#include "user/x11_library.h"
#include "user/x11_preedit.h"
#include "user/x11_drag_source.h"
#include "user/x11_drop_targets.h"
#include "user/x11_selections.h"
#include "user/x11_watchers.h"
#include "winapi/imm.h"
#include "winapi/selections.h"

namespace {

// Whether windows with alpha of their own may take the 32-bit visual (the
// tests turn it off to see the shaped windows of servers without one).
bool& ArgbVisualAllowed() {
  // Read in the backend's constructor alone, so a change through ZnDesktopX11AllowArgbVisual
  // counts for backends made after it and leaves an open one as it is.
  static bool allowed = true;
  return allowed;
}

// An X error (a window that went meanwhile, a focus on a window not yet
// shown) is no reason to end the program: it is noted and let go.
int g_x_errors = 0;
// Xlib calls this when it reads the error, often well after the request at fault. The count lets a
// caller bracket a request: MakeSharedImage compares it across a round trip to learn whether the
// server refused.
int IgnoreError(Display*, XErrorEvent*) {
  g_x_errors += 1;
  return 0;
}

// The backend's side of a desktop window, reached through the window's native pointer.
// CreateWindow allocates it; DestroyWindow frees it and clears the pointer. In between, the image
// is replaced at each ResizePixels.
struct NativeWindow {
  Window window = 0;
  XImage* image = nullptr;
  XShmSegmentInfo shm = {};
  // Says where the image's pixels live: true for a shared segment that has to be detached, false
  // for a block from calloc. FreeImage relies on it.
  bool shared = false;
  XIC input_context = nullptr;
  // Turns true with the server's notice, not with the request, since the focus cannot be set on a
  // window that is not yet viewable.
  bool mapped = false;
  bool focus_pending = false;
  // The value last given to the server, so that UpdateWindow sends the attribute again just when
  // it changes.
  bool override_redirect = false;
  // The bounding shape the server holds: none, or these rectangles.
  bool shaped = false;
  std::vector<RECT> shape;
  // On the 32-bit ARGB visual, with a GC of its depth.
  bool argb = false;
  GC gc = nullptr;
};

// Null before CreateWindow has set the record and after DestroyWindow; the window itself must not
// be null.
NativeWindow* Native(const ZnDesktopWindow* window) { return static_cast<NativeWindow*>(window->native); }

ZnX11EventWatcher g_event_watcher = nullptr;

// Apart from a few kinds sent regardless, such as client messages, the server reports just what is
// selected here. Map, unmap and configure notices come from StructureNotifyMask.
constexpr long kEventMask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | FocusChangeMask;

// _MOTIF_WM_HINTS.
struct MotifHints {
  // The members must be the size of a long: Xlib takes properties of format 32 as arrays of long,
  // 8 bytes each on 64-bit Linux, and UpdateWindow hands this struct over as five of them.
  unsigned long flags;
  unsigned long functions;
  unsigned long decorations;
  long input_mode;
  unsigned long status;
};
constexpr unsigned long kMwmHintsFunctions = 1;
constexpr unsigned long kMwmHintsDecorations = 2;
constexpr unsigned long kMwmFunctionResize = 2;
constexpr unsigned long kMwmFunctionMove = 4;
constexpr unsigned long kMwmFunctionMinimize = 8;
constexpr unsigned long kMwmFunctionMaximize = 16;
constexpr unsigned long kMwmFunctionClose = 32;
constexpr unsigned long kMwmDecorBorder = 2;
constexpr unsigned long kMwmDecorResizeh = 4;
constexpr unsigned long kMwmDecorTitle = 8;
constexpr unsigned long kMwmDecorMenu = 16;
constexpr unsigned long kMwmDecorMinimize = 32;
constexpr unsigned long kMwmDecorMaximize = 64;

// All three styles must be present, as they are on the windows of tracked pop-up menus. Such a
// window is made override-redirect; a popup with just one of the extended styles stays with the
// window manager.
bool BypassesWindowManager(const ZnDesktopWindow* window) {
  return (window->style & WS_POPUP) != 0 && (window->ex_style & WS_EX_TOOLWINDOW) != 0 &&
         (window->ex_style & WS_EX_TOPMOST) != 0;
}

std::string Utf8(const std::u16string& units) {
  std::string bytes;
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t code = units[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600, written below as F0 9F 98 80.
      // The second unit is consumed here, so the loop must skip it.
      code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code < 0xE000) {
      // A surrogate without its partner has no UTF-8 form, so U+FFFD takes its place, as the bytes
      // EF BF BD.
      code = 0xFFFD;
    }
    if (code < 0x80) {
      bytes += static_cast<char>(code);
    } else if (code < 0x800) {
      // U+00E9 becomes C3 A9: the upper bits, 3, go into the lead byte and the low six, 0x29, into
      // the next.
      bytes += static_cast<char>(0xC0 | code >> 6);
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      bytes += static_cast<char>(0xE0 | code >> 12);
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | code >> 18);
      bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return bytes;
}

// The Latin-1 form of WM_NAME: characters beyond it become "?".
std::string Latin1(const std::u16string& units) {
  std::string bytes;
  // Units are taken one at a time, so a surrogate pair yields two question marks.
  for (char16_t unit : units) bytes += unit < 0x100 ? static_cast<char>(unit) : '?';
  return bytes;
}

// Appends to the lookup's eight units. A pair goes in whole or not at all: with seven units taken,
// U+1F600 is dropped while a single unit would still fit.
void AppendUtf16(uint32_t code, ZnX11KeyLookup* x_lookup) {
  if (code >= 0x10000) {
    if (x_lookup->length + 2 > 8) return;
    code -= 0x10000;
    // For U+1F600 the rest is 0xF600: its upper bits 0x3D make D83D and its lower ten, 0x200, make
    // DE00.
    x_lookup->text[x_lookup->length++] = static_cast<char16_t>(0xD800 + (code >> 10));
    x_lookup->text[x_lookup->length++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  } else if (x_lookup->length < 8) {
    x_lookup->text[x_lookup->length++] = static_cast<char16_t>(code);
  }
}

class X11Backend final : public ZnDesktopBackend, public ZnX11InputSink {
 public:
  // Takes over the display and the colormap, which the destructor releases. The extension
  // libraries are optional: one that does not load, or that the server does not support, leaves
  // its flag false, and the methods for images, shapes, cursors and monitors test those flags.
  X11Backend(Display* display, Visual* visual, int depth, Colormap colormap)
      : display_(display),
        screen_(Znx11.XDefaultScreen(display)),
        root_(Znx11.XRootWindow(display, screen_)),
        visual_(visual),
        depth_(depth),
        colormap_(colormap),
        translator_(Intern(display, "WM_PROTOCOLS"), Intern(display, "WM_DELETE_WINDOW")) {
    gc_ = Znx11.XCreateGC(display_, root_, 0, nullptr);
    // The visual of windows with alpha of their own: 32 bits, the colour
    // packed as in the 24-bit one, the alpha in the top byte.
    XVisualInfo argb = {};
    if (ArgbVisualAllowed() && depth_ != 32 && Znx11.XMatchVisualInfo(display_, screen_, 32, TrueColor, &argb) &&
        argb.visual->red_mask == 0xFF0000 && argb.visual->green_mask == 0xFF00 && argb.visual->blue_mask == 0xFF) {
      argb_visual_ = argb.visual;
      // A window needs a colormap made for its own visual; with one of another visual the server
      // would refuse to create it.
      argb_colormap_ = Znx11.XCreateColormap(display_, root_, argb_visual_, AllocNone);
    }
    // The order matters: functions in the extension's table may be called once its library has
    // loaded, so a failed load must end the expression first.
    shared_available_ = ZnX11LoadSharedMemory() && Znxshm.XShmQueryExtension(display_);
    int shape_event = 0, shape_error = 0;
    shape_available_ = ZnX11LoadShape() && Znxshape.XShapeQueryExtension(display_, &shape_event, &shape_error);
    argb_cursors_ = ZnX11LoadCursors() && Znxcursor.XcursorSupportsARGB(display_);
    use_shared_ = shared_available_;
    randr_ = ZnX11LoadRandr();
    if (randr_) {
      int event_base = 0;
      int error_base = 0;
      randr_ = Znxrandr.XRRQueryExtension(display_, &event_base, &error_base);
    }
    // Has to come before XOpenIM: the empty string makes Xlib take the input method's name from
    // the XMODIFIERS environment variable.
    Znx11.XSetLocaleModifiers("");
    // May be null. Windows then get no input context, and Lookup takes its text from
    // XLookupString.
    input_method_ = Znx11.XOpenIM(display_, nullptr, nullptr, nullptr);
    preedit_callbacks_ = input_method_ != nullptr && SupportsPreeditCallbacks();
    dpi_ = ReadDpi();
    // Either helper is null when memory runs out, so users test them first. Each gets a way back
    // into the backend: one to Dispatch for events, the other to HandleOf for turning X windows
    // into handles.
    selections_ = new (std::nothrow) ZnX11Selections(display_, root_, [this](XEvent& event) { Dispatch(event); });
    drop_targets_ = new (std::nothrow) ZnX11DropTargets(display_, root_, [this](Window window) { return HandleOf(window); });
  }

  // Helpers, cursors and the input method go while the connection is open; XCloseDisplay comes
  // last because the calls before it use the display. The cancel handler is taken off before the
  // input method closes, so a cancel cannot reach a closed one.
  ~X11Backend() override {
    delete drop_targets_;
    delete selections_;
    for (Cursor cursor : cursors_)
      if (cursor != 0) Znx11.XFreeCursor(display_, cursor);
    if (blank_cursor_ != 0) Znx11.XFreeCursor(display_, blank_cursor_);
    ZnImmSetCancelHandler(nullptr);
    if (input_method_ != nullptr) Znx11.XCloseIM(input_method_);
    Znx11.XFreeGC(display_, gc_);
    if (colormap_ != 0) Znx11.XFreeColormap(display_, colormap_);
    if (argb_colormap_ != 0) Znx11.XFreeColormap(display_, argb_colormap_);
    Znx11.XCloseDisplay(display_);
  }

  static Atom Intern(Display* display, const char* name) { return Znx11.XInternAtom(display, name, False); }
  Atom Intern(const char* name) { return Intern(display_, name); }

  ZnDesktopKind Kind() const override { return ZnDesktopKind::kX11; }

  // ---- Windows ----------------------------------------------------------------------

  // A layered popup that takes the mouse may show alpha of its own.
  bool WantsArgb(const ZnDesktopWindow* window) const {
    // Asked once, in CreateWindow, as an X window keeps the visual it was made with. A window that
    // becomes layered later stays on the main visual and shows its opacity through the hint in
    // UpdateWindow.
    return argb_visual_ != nullptr && (window->ex_style & WS_EX_LAYERED) != 0 &&
           (window->ex_style & WS_EX_TRANSPARENT) == 0 && (window->style & WS_POPUP) != 0;
  }

  bool ShowsPerPixelAlpha(const ZnDesktopWindow* window) const override {
    const NativeWindow* native = Native(window);
    // Answers from the visual chosen at creation, not from the present styles.
    return native != nullptr && native->argb;
  }

  // Makes the X window, unmapped, with its input context and pixel buffer. On failure it gives
  // back what it had made and leaves no native record behind. Title and hints follow in
  // UpdateWindow, mapping in ShowWindow.
  bool CreateWindow(ZnDesktopWindow* window) override {
    auto* native = new (std::nothrow) NativeWindow();
    if (native == nullptr) return false;
    native->argb = WantsArgb(window);
    Visual* visual = native->argb ? argb_visual_ : visual_;
    const int depth = native->argb ? 32 : depth_;
    const Colormap colormap = native->argb ? argb_colormap_ : colormap_;
    XSetWindowAttributes attributes = {};
    // Without a background the server leaves exposed areas alone instead of clearing them, which
    // avoids a flash before Present fills them.
    attributes.background_pixmap = None;
    // Has to be given: the default copies the parent's border, which the server refuses when the
    // window's depth differs from its parent's.
    attributes.border_pixel = 0;
    attributes.colormap = colormap;
    attributes.event_mask = kEventMask;
    attributes.override_redirect = BypassesWindowManager(window) ? True : False;
    // Keeps the old contents at the top left through a resize instead of discarding them.
    attributes.bit_gravity = NorthWestGravity;
    native->override_redirect = attributes.override_redirect != 0;
    unsigned long mask = CWBackPixmap | CWBorderPixel | CWEventMask | CWOverrideRedirect | CWBitGravity;
    if (colormap != 0) mask |= CWColormap;
    int width = window->rect.right - window->rect.left;
    int height = window->rect.bottom - window->rect.top;
    // A child window is made inside its parent's native window.
    const RECT placement = ZnDesktopPlacement(window);
    native->window = Znx11.XCreateWindow(display_, ParentWindow(window), placement.left, placement.top,
                                         static_cast<unsigned>(width), static_cast<unsigned>(height), 0, depth,
                                         InputOutput, visual, mask, &attributes);
    if (native->window == 0) {
      delete native;
      return false;
    }
    // A GC works with drawables of the depth it was made for, so the backend's common one will not
    // do for a 32-bit window.
    if (native->argb) native->gc = Znx11.XCreateGC(display_, native->window, 0, nullptr);
    // Set before the steps below, as ResizePixels and DestroyWindow find the record through it.
    window->native = native;
    // With this protocol announced, the window manager sends a message when the user closes the
    // window; without it the manager may cut the whole connection.
    Atom protocols[] = {Intern("WM_DELETE_WINDOW")};
    Znx11.XSetWMProtocols(display_, native->window, protocols, 1);
    // WM_CLASS holds two zero-terminated strings, instance and class. sizeof counts both with
    // their zeros, where strlen would stop at the first.
    static const char kClass[] = "kestrova\0Kestrova";
    Znx11.XChangeProperty(display_, native->window, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(kClass), sizeof kClass);
    // On-the-spot composition is tried first. If it is not offered or fails, a plain context
    // follows, in which the input method shows the composition itself; that may fail too and leave
    // null, which does not fail the window.
    if (input_method_ != nullptr && preedit_callbacks_) native->input_context = CreatePreeditContext(window, native);
    if (input_method_ != nullptr && native->input_context == nullptr) {
      native->input_context = Znx11.XCreateIC(input_method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                                              XNClientWindow, native->window, XNFocusWindow, native->window,
                                              static_cast<void*>(nullptr));
    }
    if (!ResizePixels(window)) {
      DestroyWindow(window);
      return false;
    }
    return true;
  }

  // Whether the input method offers on-the-spot pre-editing (with no
  // status area of its own).
  bool SupportsPreeditCallbacks() {
    XIMStyles* styles = nullptr;
    // XGetIMValues answers null on success and otherwise the name of the argument it failed at,
    // hence the reversed test.
    if (Znx11.XGetIMValues(input_method_, XNQueryInputStyle, &styles, static_cast<void*>(nullptr)) != nullptr ||
        styles == nullptr) {
      return false;
    }
    bool found = false;
    for (unsigned short i = 0; i < styles->count_styles; ++i)
      if (styles->supported_styles[i] == (XIMPreeditCallbacks | XIMStatusNothing)) found = true;
    Znx11.XFree(styles);
    return found;
  }

  // An input context whose composition the window's field shows: the
  // callbacks carry the window's handle.
  XIC CreatePreeditContext(ZnDesktopWindow* window, NativeWindow* native) {
    // The handle rather than the window's address is the callbacks' context, and DestroyWindow has
    // the pre-edit forgotten by the same handle.
    XPointer client = reinterpret_cast<XPointer>(ZnDesktopHandle(window));
    XICCallback start = {client, &ZnX11PreeditStartCallback};
    XICCallback done = {client, &ZnX11PreeditDoneCallback};
    XICCallback draw = {client, &ZnX11PreeditDrawCallback};
    XICCallback caret = {client, &ZnX11PreeditCaretCallback};
    XVaNestedList attributes =
        Znx11.XVaCreateNestedList(0, XNPreeditStartCallback, &start, XNPreeditDoneCallback, &done,
                                  XNPreeditDrawCallback, &draw, XNPreeditCaretCallback, &caret,
                                  static_cast<void*>(nullptr));
    if (attributes == nullptr) return nullptr;
    XIC context = Znx11.XCreateIC(input_method_, XNInputStyle, XIMPreeditCallbacks | XIMStatusNothing, XNClientWindow,
                                  native->window, XNFocusWindow, native->window, XNPreeditAttributes, attributes,
                                  static_cast<void*>(nullptr));
    // XCreateIC does not take the list over, so it is freed whether or not a context came of it.
    Znx11.XFree(attributes);
    return context;
  }

  // Does nothing without a native record, so a second call is harmless. The input context, the GC
  // and the drop target go before the X window they belong to.
  void DestroyWindow(ZnDesktopWindow* window) override {
    NativeWindow* native = Native(window);
    if (native == nullptr) return;
    ZnX11PreeditForget(ZnDesktopHandle(window));
    FreeImage(window);
    if (drop_targets_ != nullptr) drop_targets_->Revoke(native->window);
    if (native->input_context != nullptr) Znx11.XDestroyIC(native->input_context);
    if (native->gc != nullptr) Znx11.XFreeGC(display_, native->gc);
    Znx11.XDestroyWindow(display_, native->window);
    // Xlib could otherwise hold the request in its buffer, and the window would linger on the
    // screen.
    Znx11.XFlush(display_);
    delete native;
    window->native = nullptr;
  }

  // Replaces the pixel buffer with one of the window's present size. The old contents are not
  // copied, so the window has to be drawn again; new memory starts as zeros. On false the window
  // has neither image nor pixels.
  bool ResizePixels(ZnDesktopWindow* window) override {
    FreeImage(window);
    int width = window->rect.right - window->rect.left;
    int height = window->rect.bottom - window->rect.top;
    NativeWindow* native = Native(window);
    // MakeSharedImage may find that the server cannot share and switch sharing off; the same call
    // then goes on to a plain image, so the caller notices nothing.
    if (use_shared_ && MakeSharedImage(native, width, height)) {
      window->pixels = reinterpret_cast<uint32_t*>(native->image->data);
    } else {
      auto* pixels = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 4));
      if (pixels == nullptr) return false;
      // 32 is the padding of a row in bits and width * 4 its length in bytes: a width of 100 gives
      // rows of 400 bytes. The image keeps the block until FreeImage releases it.
      native->image = Znx11.XCreateImage(display_, native->argb ? argb_visual_ : visual_,
                                         static_cast<unsigned>(native->argb ? 32 : depth_), ZPixmap, 0,
                                         reinterpret_cast<char*>(pixels), static_cast<unsigned>(width),
                                         static_cast<unsigned>(height), 32, width * 4);
      if (native->image == nullptr) {
        // No image was made to hold the block, so it has to be freed here.
        std::free(pixels);
        return false;
      }
      window->pixels = pixels;
    }
    window->pixel_width = width;
    window->pixel_height = height;
    window->stride = static_cast<size_t>(native->image->bytes_per_line);
    return true;
  }

  void ShowWindow(ZnDesktopWindow* window, bool shown) override {
    NativeWindow* native = Native(window);
    if (shown) {
      // Mapping is a request: mapped turns true when the server's notice reaches Mapped, and a
      // focus asked for in between waits until then.
      Znx11.XMapWindow(display_, native->window);
    } else {
      Znx11.XUnmapWindow(display_, native->window);
      // Cleared without waiting for the notice, so FocusWindow does not aim at a window about to
      // vanish.
      native->mapped = false;
    }
  }

  void MoveWindow(ZnDesktopWindow* window) override {
    const RECT rect = ZnDesktopPlacement(window);
    Znx11.XMoveResizeWindow(display_, Native(window)->window, rect.left, rect.top,
                            static_cast<unsigned>(rect.right - rect.left), static_cast<unsigned>(rect.bottom - rect.top));
  }

  // The native window of the window's parent, or the root.
  Window ParentWindow(const ZnDesktopWindow* window) const {
    const ZnDesktopWindow* parent = ZnDesktopParentOf(window);
    return parent != nullptr && Native(parent) != nullptr ? Native(parent)->window : root_;
  }

  void ReparentWindow(ZnDesktopWindow* window) override {
    const RECT placement = ZnDesktopPlacement(window);
    Znx11.XReparentWindow(display_, Native(window)->window, ParentWindow(window), placement.left, placement.top);
  }

  // The window goes directly beneath the one passed as below; if that is null or has no native
  // record, it goes to the top instead.
  void RaiseWindow(ZnDesktopWindow* window, ZnDesktopWindow* below) override {
    if (below == nullptr || Native(below) == nullptr) {
      Znx11.XRaiseWindow(display_, Native(window)->window);
      return;
    }
    XWindowChanges changes = {};
    // The sibling must have the same parent; otherwise the server answers with an error,
    // IgnoreError lets it go and the order stays as it was.
    changes.sibling = Native(below)->window;
    changes.stack_mode = Below;
    Znx11.XConfigureWindow(display_, Native(window)->window, CWSibling | CWStackMode, &changes);
  }

  void IconifyWindow(ZnDesktopWindow* window) override {
    Znx11.XIconifyWindow(display_, Native(window)->window, screen_);
  }

  // Derives the hints from the window's title, styles, owner and size and sends most of them again
  // on each call, so it has to follow a change of these. Shape and override-redirect are compared
  // with what the server holds and sent on a change.
  void UpdateWindow(ZnDesktopWindow* window, const MINMAXINFO* limits) override {
    NativeWindow* native = Native(window);
    Window x_window = native->window;
    // Window managers that follow EWMH prefer the UTF-8 name; WM_NAME serves the older ones.
    std::string utf8 = Utf8(window->title);
    std::string latin1 = Latin1(window->title);
    Znx11.XChangeProperty(display_, x_window, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    Znx11.XChangeProperty(display_, x_window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));

    const char* type = "_NET_WM_WINDOW_TYPE_NORMAL";
    // The order decides for windows with several styles: a topmost tool popup is a menu although
    // it is a tool window too, and a dialog frame outranks the tool style.
    if (BypassesWindowManager(window)) {
      type = "_NET_WM_WINDOW_TYPE_POPUP_MENU";
    } else if ((window->ex_style & WS_EX_DLGMODALFRAME) != 0) {
      type = "_NET_WM_WINDOW_TYPE_DIALOG";
    } else if ((window->ex_style & WS_EX_TOOLWINDOW) != 0) {
      type = "_NET_WM_WINDOW_TYPE_UTILITY";
    }
    // An Atom is the size of a long, as Xlib expects for format 32; a 32-bit integer would be read
    // past its end on 64-bit systems.
    Atom type_atom = Intern(type);
    Znx11.XChangeProperty(display_, x_window, Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&type_atom), 1);

    bool above = (window->ex_style & WS_EX_TOPMOST) != 0;
    Atom state = Intern("_NET_WM_STATE_ABOVE");
    if (above) {
      Znx11.XChangeProperty(display_, x_window, Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&state), 1);
    } else {
      Znx11.XDeleteProperty(display_, x_window, Intern("_NET_WM_STATE"));
    }
    // A window manager reads the property when a window is mapped. Once the window is shown, the
    // change has to be asked for by message.
    if (native->mapped) SendState(x_window, above, state);

    ZnDesktopWindow* owner = ZnDesktopFind(window->owner);
    if (owner != nullptr && Native(owner) != nullptr) Znx11.XSetTransientForHint(display_, x_window, Native(owner)->window);

    MotifHints hints = {};
    // The flags name the members that count; input_mode and status stay 0 and are ignored.
    hints.flags = kMwmHintsFunctions | kMwmHintsDecorations;
    bool resizable = (window->style & WS_THICKFRAME) != 0;
    hints.functions = kMwmFunctionMove | (resizable ? kMwmFunctionResize : 0) |
                      ((window->style & WS_MINIMIZEBOX) != 0 ? kMwmFunctionMinimize : 0ul) |
                      ((window->style & WS_MAXIMIZEBOX) != 0 ? kMwmFunctionMaximize : 0) |
                      (window->can_close ? kMwmFunctionClose : 0);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so a test for non-zero would give a title
    // bar to a window with just a border.
    if ((window->style & WS_CAPTION) == WS_CAPTION) {
      hints.decorations = kMwmDecorBorder | kMwmDecorTitle | (resizable ? kMwmDecorResizeh : 0) |
                          ((window->style & WS_SYSMENU) != 0 ? kMwmDecorMenu : 0) |
                          ((window->style & WS_MINIMIZEBOX) != 0 ? kMwmDecorMinimize : 0) |
                          ((window->style & WS_MAXIMIZEBOX) != 0 ? kMwmDecorMaximize : 0);
    } else if (resizable) {
      // With neither caption nor sizing frame the decorations stay 0, which asks for a bare
      // window.
      hints.decorations = kMwmDecorBorder | kMwmDecorResizeh;
    }
    Atom motif = Intern("_MOTIF_WM_HINTS");
    Znx11.XChangeProperty(display_, x_window, motif, motif, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&hints), 5);

    XSizeHints size = {};
    // Both position flags are set, since a window manager may otherwise place the window by its
    // own rules.
    size.flags = USPosition | PPosition | PSize;
    size.x = window->rect.left;
    size.y = window->rect.top;
    size.width = window->rect.right - window->rect.left;
    size.height = window->rect.bottom - window->rect.top;
    if (limits != nullptr) {
      limits_ = *limits;
      have_limits_ = true;
    }
    if (!resizable) {
      size.flags |= PMinSize | PMaxSize;
      // Equal minimum and maximum are how ICCCM says that a window cannot be resized: a window of
      // 300 by 200 sends that size as both limits.
      size.min_width = size.max_width = size.width;
      size.min_height = size.max_height = size.height;
    } else if (limits != nullptr) {
      size.flags |= PMinSize | PMaxSize;
      size.min_width = limits->ptMinTrackSize.x;
      size.min_height = limits->ptMinTrackSize.y;
      size.max_width = limits->ptMaxTrackSize.x;
      size.max_height = limits->ptMaxTrackSize.y;
    }
    Znx11.XSetWMNormalHints(display_, x_window, &size);

    Atom opacity = Intern("_NET_WM_WINDOW_OPACITY");
    if ((window->ex_style & WS_EX_LAYERED) != 0 && window->alpha < 255) {
      // Spreads eight bits over the 32-bit range: alpha 128 becomes 0x80808080. At 255 the
      // property is removed instead, which means opaque.
      unsigned long value = static_cast<unsigned long>(window->alpha) * 0x01010101u;
      Znx11.XChangeProperty(display_, x_window, opacity, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&value), 1);
    } else {
      Znx11.XDeleteProperty(display_, x_window, opacity);
    }

    ApplyShape(window, native);

    bool bypass = BypassesWindowManager(window);
    // The server looks at override-redirect when a window is mapped, so one already shown comes
    // under the new rule at its next mapping.
    if (bypass != native->override_redirect) {
      XSetWindowAttributes attributes = {};
      attributes.override_redirect = bypass ? True : False;
      Znx11.XChangeWindowAttributes(display_, x_window, CWOverrideRedirect, &attributes);
      native->override_redirect = bypass;
    }
  }

  // The window's region becomes its bounding shape on the server, given
  // again only when it changed; without a region the shape is taken off.
  void ApplyShape(ZnDesktopWindow* window, NativeWindow* native) {
    if (!shape_available_) return;
    if (!window->has_shape) {
      if (native->shaped) {
        // A mask of None with ShapeSet gives the window its default rectangle back.
        Znxshape.XShapeCombineMask(display_, native->window, ShapeBounding, 0, 0, None, ShapeSet);
        native->shaped = false;
        native->shape.clear();
      }
      return;
    }
    const std::vector<RECT>& rects = window->shape.Rects();
    auto same = [&]() {
      // The test of shaped matters for an empty region: its list equals the empty stored one, yet
      // the server still shows the whole window and must be told otherwise.
      if (!native->shaped || rects.size() != native->shape.size()) return false;
      for (size_t i = 0; i < rects.size(); ++i) {
        const RECT& a = rects[i];
        const RECT& b = native->shape[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return false;
      }
      return true;
    };
    if (same()) return;
    std::vector<XRectangle> x_rects;
    x_rects.reserve(rects.size());
    for (const RECT& r : rects) {
      // The protocol has 16-bit coordinates: a plain cast would wrap 40000 to -25536, while the
      // clamp gives 32767.
      auto clamp16 = [](LONG v) { return static_cast<short>(std::clamp<LONG>(v, -32768, 32767)); };
      x_rects.push_back(XRectangle{clamp16(r.left), clamp16(r.top),
                                   static_cast<unsigned short>(std::clamp<LONG>(r.right - r.left, 0, 65535)),
                                   static_cast<unsigned short>(std::clamp<LONG>(r.bottom - r.top, 0, 65535))});
    }
    // Unsorted promises nothing about the order of the rectangles, so the server accepts them as
    // they come.
    Znxshape.XShapeCombineRectangles(display_, native->window, ShapeBounding, 0, 0, x_rects.data(),
                                     static_cast<int>(x_rects.size()), ShapeSet, Unsorted);
    native->shaped = true;
    native->shape = rects;
  }

  // Copies a rectangle of the pixel buffer to the same place in the X window. It must lie within
  // the buffer, as the alpha loop writes by its coordinates. The request may wait in Xlib's buffer
  // until Flush or Pump.
  void Present(ZnDesktopWindow* window, const RECT& rect) override {
    NativeWindow* native = Native(window);
    if (native == nullptr || native->image == nullptr) return;
    unsigned width = static_cast<unsigned>(rect.right - rect.left);
    unsigned height = static_cast<unsigned>(rect.bottom - rect.top);
    // An ARGB window without alpha of its own is opaque.
    if (native->argb && !window->per_pixel_alpha) {
      // The buffer itself is changed: 0x00336699 becomes 0xFF336699. With an alpha byte of 0 a
      // compositor would show the pixel as transparent.
      for (LONG y = rect.top; y < rect.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(window->pixels) + size_t(y) * window->stride);
        for (LONG x = rect.left; x < rect.right; ++x) row[x] |= 0xFF000000u;
      }
    }
    GC gc = native->gc != nullptr ? native->gc : gc_;
    if (native->shared) {
      Znxshm.XShmPutImage(display_, native->window, gc, native->image, rect.left, rect.top, rect.left, rect.top,
                          width, height, False);
    } else {
      Znx11.XPutImage(display_, native->window, gc, native->image, rect.left, rect.top, rect.left, rect.top, width,
                      height);
    }
  }

  void FocusWindow(ZnDesktopWindow* window) override {
    NativeWindow* native = Native(window);
    if (native->input_context != nullptr) Znx11.XSetICFocus(native->input_context);
    // Setting the input focus on a window that is not viewable is an error in X, so the wish is
    // kept until Mapped hears that it is shown.
    if (!native->mapped) {
      native->focus_pending = true;
      return;
    }
    Znx11.XSetInputFocus(display_, native->window, RevertToParent, CurrentTime);
  }

  void SetCursor(HCURSOR cursor) override {
    Cursor shape = CursorFor(cursor);
    // X keeps a cursor with each window, so the shape is set on all that have a native one.
    for (ZnDesktopWindow* window : ZnDesktopZOrder())
      if (Native(window) != nullptr) Znx11.XDefineCursor(display_, Native(window)->window, shape);
  }

  bool GetPointer(POINT* r_point) override {
    Window root = 0;
    Window child = 0;
    int root_x = 0;
    int root_y = 0;
    int x = 0;
    int y = 0;
    unsigned mask = 0;
    // False means that the pointer is on another screen of the display; r_point is then left as it
    // was.
    if (!Znx11.XQueryPointer(display_, root_, &root, &child, &root_x, &root_y, &x, &y, &mask)) return false;
    *r_point = {root_x, root_y};
    return true;
  }

  // None as the source makes the move unconditional, and the root as the destination makes x and y
  // screen coordinates.
  void WarpPointer(int x, int y) override { Znx11.XWarpPointer(display_, None, root_, 0, 0, 0, 0, x, y); }

  // The core bell request has no tone or length, so both arguments are ignored; 0 rings at the
  // base volume.
  void Bell(DWORD, DWORD) override { Znx11.XBell(display_, 0); }

  // At least one monitor comes back, and at least one is primary: without an answer from RandR the
  // whole X screen stands in, and the first is marked when none was.
  std::vector<ZnDesktopMonitor> ListMonitors() override {
    std::vector<ZnDesktopMonitor> monitors;
    if (randr_) {
      int count = 0;
      XRRMonitorInfo* infos = Znxrandr.XRRGetMonitors(display_, root_, True, &count);
      for (int i = 0; infos != nullptr && i < count; ++i) {
        RECT rect = {infos[i].x, infos[i].y, infos[i].x + infos[i].width, infos[i].y + infos[i].height};
        monitors.push_back({rect, rect, dpi_, infos[i].primary != 0});
      }
      if (infos != nullptr) Znxrandr.XRRFreeMonitors(infos);
    }
    if (monitors.empty()) {
      RECT rect = {0, 0, Znx11.XDisplayWidth(display_, screen_), Znx11.XDisplayHeight(display_, screen_)};
      monitors.push_back({rect, rect, dpi_, true});
    }
    bool primary = false;
    for (const ZnDesktopMonitor& monitor : monitors) primary = primary || monitor.primary;
    if (!primary) monitors.front().primary = true;
    // The window manager's work area, where it names one, trims each
    // monitor.
    RECT work;
    if (ReadWorkArea(&work)) {
      for (ZnDesktopMonitor& monitor : monitors) {
        // A work area from (0, 32) to (3840, 1080) trims a monitor that starts at (1920, 0) and
        // ends at (3840, 1080) to begin at (1920, 32).
        RECT trimmed = {std::max(monitor.rect.left, work.left), std::max(monitor.rect.top, work.top),
                        std::min(monitor.rect.right, work.right), std::min(monitor.rect.bottom, work.bottom)};
        // A monitor outside the work area would get an empty rectangle; it keeps its full one
        // instead.
        if (trimmed.right > trimmed.left && trimmed.bottom > trimmed.top) monitor.work = trimmed;
      }
    }
    return monitors;
  }

  UINT Dpi() override { return dpi_; }

  void Pump() override {
    // XPending sends buffered requests and reads what has arrived without waiting. It is asked
    // anew each turn, because Dispatch may itself take an event from the queue.
    while (Znx11.XPending(display_) > 0) {
      XEvent event;
      Znx11.XNextEvent(display_, &event);
      Dispatch(event);
    }
  }

  // One event read: the selections' own, a watcher's, or input to
  // translate.
  void Dispatch(XEvent& event) {
    // The order is one of precedence: the first that answers true keeps the event from those after
    // it.
    if (selections_ != nullptr && selections_->Handle(event)) return;
    if (g_event_watcher != nullptr && g_event_watcher(event)) return;
    if (drop_targets_ != nullptr && drop_targets_->Handle(event)) return;
    // The input method has to see an event before it is looked up, as it may be composing; one
    // that it takes is not translated.
    if (Znx11.XFilterEvent(&event, None)) return;
    ZnX11KeyLookup lookup = {};
    bool key = event.type == KeyPress || event.type == KeyRelease;
    if (key) Lookup(&event, &lookup);
    XEvent next;
    ZnX11KeyLookup next_lookup = {};
    bool have_next = false;
    // X reports a held key as pairs of release and press, so the press that follows is shown to
    // the translator with the release. XPeekEvent would wait on an empty queue, hence the count
    // first.
    if (event.type == KeyRelease && Znx11.XEventsQueued(display_, QueuedAfterReading) > 0) {
      Znx11.XPeekEvent(display_, &next);
      if (next.type == KeyPress) {
        have_next = true;
        Lookup(&next, &next_lookup);
      }
    }
    bool used_next = false;
    translator_.Translate(event, key ? &lookup : nullptr, have_next ? &next : nullptr,
                          have_next ? &next_lookup : nullptr, *this, &used_next);
    // The translator has dealt with the peeked press, so it leaves the queue; otherwise the next
    // turn would deliver it a second time.
    if (used_next) Znx11.XNextEvent(display_, &next);
  }

  // Events that Xlib has already read do not make the descriptor readable, so the queue has to be
  // pumped before a wait on it.
  int EventDescriptor() override { return Znx11.XConnectionNumber(display_); }

  void Flush() override { Znx11.XFlush(display_); }

  // The root window's pixels: what the server shows there.
  bool ReadScreen(const RECT& rect, uint32_t* r_pixels) override {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;
    // Lets the server finish the drawing already asked for, so that the picture includes it.
    Znx11.XSync(display_, False);
    XImage* image = Znx11.XGetImage(display_, root_, rect.left, rect.top, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    // A 24-bit TrueColor root keeps a pixel in each 32-bit word.
    bool read = image->bits_per_pixel == 32 && image->width == width && image->height == height;
    if (read) {
      for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image->data + size_t(y) * size_t(image->bytes_per_line));
        // Rows in r_pixels follow each other without padding, so it needs width times height
        // words: in a picture 100 wide, the pixel at (5, 2) is word 205. The top byte, which
        // carries no colour, is set to opaque.
        for (int x = 0; x < width; ++x) r_pixels[size_t(y) * size_t(width) + size_t(x)] = row[x] | 0xFF000000u;
      }
    }
    XDestroyImage(image);
    return read;
  }

  // ---- Input from the translator -------------------------------------------------------

  void MouseMove(unsigned long window, POINT screen) override { ZnDesktopInputMouseMove(HandleOf(window), screen); }

  void Button(unsigned long window, POINT screen, int button, bool down, unsigned long time) override {
    // An event sent by a client may carry no time (CurrentTime): it is
    // taken as read.
    if (time == CurrentTime) {
      ZnDesktopInputButton(HandleOf(window), screen, button, down);
    } else {
      ZnDesktopInputButtonAt(HandleOf(window), screen, button, down, static_cast<DWORD>(time));
    }
  }

  void Wheel(POINT screen, int delta, bool horizontal) override { ZnDesktopInputWheel(screen, delta, horizontal); }

  void Key(UINT message, int virtual_key, LPARAM lparam, const char16_t* text, size_t length, bool dead) override {
    ZnDesktopInputKey(message, virtual_key, lparam, text, length, dead);
  }

  void Configure(unsigned long window, int x, int y, int width, int height, bool root) override {
    HWND handle = HandleOf(window);
    // An event may still be queued for a window that has gone, so a missing handle is normal and
    // the event is dropped.
    if (handle == nullptr || width <= 0 || height <= 0) return;
    // Child windows go only where the program puts them.
    const ZnDesktopWindow* record = ZnDesktopFind(handle);
    if (record == nullptr || record->parent != nullptr) return;
    // Coordinates not relative to the root are replaced by the window's origin on the root,
    // because inside a window manager's frame they count from that frame.
    if (!root) {
      Window child = 0;
      if (!Znx11.XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child)) return;
    }
    ZnDesktopInputConfigure(handle, RECT{x, y, x + width, y + height});
  }

  void Close(unsigned long window) override {
    HWND handle = HandleOf(window);
    if (handle != nullptr) ZnDesktopInputClose(handle);
  }

  void Exposed(unsigned long window, const RECT& rect) override {
    HWND handle = HandleOf(window);
    if (handle != nullptr) ZnDesktopInputExpose(handle, rect);
  }

  void Focus(unsigned long window, bool gained) override {
    HWND handle = HandleOf(window);
    if (handle != nullptr) ZnDesktopInputFocus(handle, gained);
  }

  void Mapped(unsigned long window, bool mapped) override {
    ZnDesktopWindow* record = ZnDesktopFind(HandleOf(window));
    if (record == nullptr) return;
    NativeWindow* native = Native(record);
    native->mapped = mapped;
    if (mapped && native->focus_pending) {
      native->focus_pending = false;
      // The focus may have gone to another window while this one waited, and the late request must
      // not take it back.
      if (ZnDesktopState_()->focus == ZnDesktopHandle(record))
        Znx11.XSetInputFocus(display_, native->window, RevertToParent, CurrentTime);
    }
  }

  // ---- For tests and benchmarks ----------------------------------------------------------

  Display* display() const { return display_; }
  ZnX11Selections* selections() const { return selections_; }
  ZnX11DropTargets* drop_targets() const { return drop_targets_; }
  HRESULT DoDragDrop(std::vector<ZnSelectionTarget> targets, uint32_t allowed, ZnDesktopDropSource* source,
                     uint32_t* r_effect) {
    if (selections_ == nullptr) return E_FAIL;
    ZnX11DragSource drag(display_, root_, selections_, [this](XEvent& event) { Dispatch(event); });
    return drag.Run(std::move(targets), allowed, source, r_effect);
  }
  bool uses_shared() const { return use_shared_; }
  // Cannot turn sharing on where it is unavailable. Existing images stay; the choice counts from
  // the next ResizePixels on.
  void SetShared(bool on) { use_shared_ = on && shared_available_; }

 private:
  // Maps an X window back to the desktop's handle by searching the records. The lambda captures
  // nothing, so the wanted number travels through the context pointer.
  HWND HandleOf(unsigned long x_window) {
    struct Match {
      unsigned long window;
    } match = {x_window};
    ZnDesktopWindow* record = ZnDesktopFindNative(
        [](const ZnDesktopWindow* window, const void* context) {
          return Native(window) != nullptr && Native(window)->window == static_cast<const Match*>(context)->window;
        },
        &match);
    return ZnDesktopHandle(record);
  }

  // Makes the image, the segment and both attachments in turn. Each failure undoes the steps
  // before it and leaves native->image unset, so ResizePixels can fall back to plain memory.
  bool MakeSharedImage(NativeWindow* native, int width, int height) {
    XImage* image = Znxshm.XShmCreateImage(display_, native->argb ? argb_visual_ : visual_,
                                           static_cast<unsigned>(native->argb ? 32 : depth_), ZPixmap, nullptr,
                                           &native->shm, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr) return false;
    // The window's pixels are used as one 32-bit word each in rows without padding. The image has
    // no data yet, so destroying it frees the structure alone.
    if (image->bits_per_pixel != 32 || image->bytes_per_line != width * 4) {
      image->f.destroy_image(image);
      return false;
    }
    size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height);
    // IPC_PRIVATE makes a new segment, and 0600 grants access to this user's processes. A window
    // of 800 by 600 takes 1,920,000 bytes.
    native->shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (native->shm.shmid < 0) {
      image->f.destroy_image(image);
      return false;
    }
    native->shm.shmaddr = static_cast<char*>(shmat(native->shm.shmid, nullptr, 0));
    // shmat reports failure as -1, not null. The segment has to be removed here, as it would
    // otherwise outlive the process.
    if (native->shm.shmaddr == reinterpret_cast<char*>(-1)) {
      shmctl(native->shm.shmid, IPC_RMID, nullptr);
      image->f.destroy_image(image);
      return false;
    }
    native->shm.readOnly = False;
    image->data = native->shm.shmaddr;
    int errors = g_x_errors;
    // XShmAttach just queues the request and cannot tell of a refusal. XSync waits until the
    // server has handled it, and by then an error has raised g_x_errors.
    bool attached = Znxshm.XShmAttach(display_, &native->shm) && (Znx11.XSync(display_, False), g_x_errors == errors);
    // The segment goes once both sides let it go.
    shmctl(native->shm.shmid, IPC_RMID, nullptr);
    if (!attached) {
      shmdt(native->shm.shmaddr);
      // Cleared so that destroy_image does not pass shared memory to free.
      image->data = nullptr;
      image->f.destroy_image(image);
      // A server on another machine cannot share memory: plain images
      // from now on.
      shared_available_ = use_shared_ = false;
      return false;
    }
    std::memset(image->data, 0, bytes);
    native->image = image;
    native->shared = true;
    return true;
  }

  void FreeImage(ZnDesktopWindow* window) {
    NativeWindow* native = Native(window);
    if (native == nullptr || native->image == nullptr) return;
    if (native->shared) {
      // The server may still read the segment: it lets go first.
      Znxshm.XShmDetach(display_, &native->shm);
      Znx11.XSync(display_, False);
      shmdt(native->shm.shmaddr);
      native->image->data = nullptr;
    } else {
      std::free(native->image->data);
      // The block is gone already; a pointer left here would make destroy_image free it again.
      native->image->data = nullptr;
    }
    native->image->f.destroy_image(native->image);
    native->image = nullptr;
    native->shared = false;
    window->pixels = nullptr;
  }

  // The form EWMH prescribes for a request: l[0] is 1 to add and 0 to remove, l[1] the state, and
  // l[3] 1 for an ordinary application. Sent to the root with these masks, it reaches the window
  // manager.
  void SendState(Window window, bool add, Atom state) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Intern("_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = add ? 1 : 0;
    event.xclient.data.l[1] = static_cast<long>(state);
    event.xclient.data.l[3] = 1;
    Znx11.XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  }

  // Fills in the key's symbols and text. A press in a window with an input context goes through
  // the input method, which may commit whole words; releases, and windows without a context, take
  // the core lookup at the end.
  void Lookup(XEvent* event, ZnX11KeyLookup* r_lookup) {
    *r_lookup = {};
    XKeyEvent* key = &event->xkey;
    r_lookup->base_keysym = Znx11.XLookupKeysym(key, 0);
    char bytes[64];
    KeySym keysym = 0;
    int count = 0;
    ZnDesktopWindow* window = ZnDesktopFind(HandleOf(key->window));
    XIC context = window != nullptr && Native(window) != nullptr ? Native(window)->input_context : nullptr;
    if (context != nullptr && event->type == KeyPress) {
      Status status = 0;
      std::vector<char> text(sizeof bytes);
      count = Znx11.Xutf8LookupString(context, key, text.data(), static_cast<int>(text.size()), &keysym, &status);
      // A commit longer than the buffer is answered with the size it
      // needs: looked up again, the input method gives it whole.
      if (status == XBufferOverflow && count > 0) {
        text.resize(static_cast<size_t>(count));
        count = Znx11.Xutf8LookupString(context, key, text.data(), count, &keysym, &status);
      }
      // With any other status the buffer holds no text to use.
      if (status != XLookupChars && status != XLookupBoth) count = 0;
      const HWND handle = HandleOf(key->window);
      const size_t length = count > 0 ? std::min(static_cast<size_t>(count), text.size()) : 0;
      // Text committed while composing is the composition's result, not
      // typing; so is a commit longer than a key's text can carry.
      if (length > 0 && (ZnX11PreeditCommit(handle, text.data(), length) ||
                         (Utf16Length(text.data(), length) > sizeof r_lookup->text / sizeof r_lookup->text[0] &&
                          ZnX11PreeditPostResult(handle, text.data(), length)))) {
        // The text has gone to the composition, so it must not be typed as well.
        count = 0;
      }
      // XLookupChars brings text without a keysym, so the key's unshifted symbol stands in.
      if (status == XLookupChars) keysym = r_lookup->base_keysym;
      r_lookup->keysym = keysym;
      DecodeUtf8(text.data(), count > 0 ? length : 0, r_lookup);
      return;
    }
    count = Znx11.XLookupString(key, bytes, sizeof bytes, &keysym, nullptr);
    r_lookup->keysym = keysym;
    // Keysyms in this range are a Unicode code point plus 0x01000000: 0x010020AC is U+20AC. For
    // others the Latin-1 bytes are used, whose values equal their code points.
    if (keysym >= 0x01000100 && keysym <= 0x0110FFFF) {
      AppendUtf16(static_cast<uint32_t>(keysym - 0x01000000), r_lookup);
    } else {
      for (int i = 0; i < count; ++i) AppendUtf16(static_cast<unsigned char>(bytes[i]), r_lookup);
    }
    // Set on this path alone; with an input context, combining dead keys is left to the input
    // method.
    r_lookup->dead = keysym >= XK_dead_grave && keysym <= XK_dead_greek;
  }

  // How many UTF-16 units the UTF-8 text decodes to.
  static size_t Utf16Length(const char* bytes, size_t count) {
    // Without an output buffer the call just counts. Lookup compares the result with the eight
    // units a key can carry; a longer commit is offered to ZnX11PreeditPostResult.
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(count), nullptr, 0);
    return length > 0 ? static_cast<size_t>(length) : 0;
  }

  // Converts in two calls, one for the length and one for the text. Units past the eighth are
  // dropped, and empty text leaves the lookup as it was.
  static void DecodeUtf8(const char* bytes, size_t count, ZnX11KeyLookup* x_lookup) {
    int length = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(count), nullptr, 0);
    if (length <= 0) return;
    std::u16string units(static_cast<size_t>(length), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(count), units.data(), length);
    for (char16_t unit : units)
      if (x_lookup->length < 8) x_lookup->text[x_lookup->length++] = unit;
  }

  // Reads the resolution from the server's resource string, once, in the constructor. A missing
  // entry, text that is no number, or a value outside 24 to 960 gives 96.
  UINT ReadDpi() {
    const char* resources = Znx11.XResourceManagerString(display_);
    if (resources == nullptr) return 96;
    const char* found = std::strstr(resources, "Xft.dpi:");
    if (found == nullptr) return 96;
    double dpi = std::strtod(found + 8, nullptr);
    // Rounds to the nearest whole number: 143.6 becomes 144.
    return dpi >= 24.0 && dpi <= 960.0 ? static_cast<UINT>(dpi + 0.5) : 96;
  }

  bool ReadWorkArea(RECT* r_work) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Asks for four values, the first desktop's area; the property goes on with four more for each
    // further desktop.
    if (Znx11.XGetWindowProperty(display_, root_, Intern("_NET_WORKAREA"), 0, 4, False, XA_CARDINAL, &type, &format,
                                 &count, &after, &data) != Success ||
        data == nullptr) {
      return false;
    }
    bool ok = type == XA_CARDINAL && format == 32 && count >= 4;
    if (ok) {
      // Format 32 arrives as longs, whatever their size. The values are x, y, width and height, so
      // 0, 32, 1920, 1048 give a right edge of 1920 and a bottom of 1080.
      const long* values = reinterpret_cast<const long*>(data);
      *r_work = {static_cast<LONG>(values[0]), static_cast<LONG>(values[1]), static_cast<LONG>(values[0] + values[2]),
                 static_cast<LONG>(values[1] + values[3])};
    }
    Znx11.XFree(data);
    return ok;
  }

  // Null gives an invisible pointer. System ids map to the X cursor font, with the arrow for ids
  // that have no case; id 0 goes to the cursors made from an image.
  Cursor CursorFor(HCURSOR cursor) {
    if (cursor == nullptr) return Blank();
    uintptr_t id = ZnCursorSystemId(cursor);
    unsigned shape = XC_left_ptr;
    size_t slot = 0;
    switch (id) {
      case IDC_IBEAM:
        shape = XC_xterm;
        slot = 1;
        break;
      case IDC_WAIT:
        shape = XC_watch;
        slot = 2;
        break;
      case IDC_CROSS:
        shape = XC_crosshair;
        slot = 3;
        break;
      case IDC_SIZE:
        shape = XC_fleur;
        slot = 4;
        break;
      case IDC_HELP:
        shape = XC_question_arrow;
        slot = 5;
        break;
      case 0:
        return MadeCursor(cursor);
      default:
        break;
    }
    // A slot is filled at first use and kept until the destructor. A further shape needs its own
    // slot, and the array has room for six.
    if (cursors_[slot] == 0) cursors_[slot] = Znx11.XCreateFontCursor(display_, shape);
    return cursors_[slot];
  }

  // A cursor made from an image: its own colours and alpha where the server
  // takes cursors of full colour (libXcursor), else the core protocol's two
  // colours, black where the pixel is dark and white elsewhere, shown where
  // its alpha is at least half.
  Cursor MadeCursor(HCURSOR cursor) {
    const ZnCursorHandle* made = cursor;
    if (made_ != 0 && made_for_ == cursor) return made_;
    // The server keeps a freed cursor alive while a window still uses it, so the old one can go
    // before its successor is set.
    if (made_ != 0) Znx11.XFreeCursor(display_, made_);
    made_ = 0;
    if (argb_cursors_ && made->width > 0 && made->height > 0) {
      XcursorImage* image = Znxcursor.XcursorImageCreate(made->width, made->height);
      if (image != nullptr) {
        // The hot spot has to lie within the image: 40 in an image 32 wide becomes 31.
        image->xhot = std::min<XcursorDim>(made->hot_x, image->width - 1);
        image->yhot = std::min<XcursorDim>(made->hot_y, image->height - 1);
        // The image has room for width times height pixels, so the handle must not hold more than
        // that.
        std::copy(made->pixels.begin(), made->pixels.end(), image->pixels);
        made_ = Znxcursor.XcursorImageLoadCursor(display_, image);
        Znxcursor.XcursorImageDestroy(image);
        if (made_ != 0) {
          made_for_ = cursor;
          return made_;
        }
      }
    }
    // Rows are whole bytes: 17 pixels take 3.
    size_t row_bytes = (static_cast<size_t>(made->width) + 7) / 8;
    std::vector<char> source(row_bytes * static_cast<size_t>(made->height));
    std::vector<char> mask(source.size());
    for (int y = 0; y < made->height; ++y) {
      for (int x = 0; x < made->width; ++x) {
        uint32_t pixel = made->pixels[static_cast<size_t>(y) * made->width + x];
        uint32_t alpha = pixel >> 24;
        // Red, green and blue weigh 3, 6 and 1: pure green gives 153, pure blue 25.
        uint32_t luma = ((pixel >> 16 & 0xFF) * 3 + (pixel >> 8 & 0xFF) * 6 + (pixel & 0xFF)) / 10;
        size_t byte = static_cast<size_t>(y) * row_bytes + static_cast<size_t>(x) / 8;
        // The leftmost pixel sits in the lowest bit of its byte: x = 10 is bit 2 of byte 1, the
        // value 4.
        char bit = static_cast<char>(1 << (x % 8));
        if (alpha >= 128) mask[byte] |= bit;
        // The threshold follows alpha: at 200 a brightness of 99 counts as dark and 100 as light.
        if (alpha >= 128 && luma < alpha / 2) source[byte] |= bit;
      }
    }
    Pixmap source_map = Znx11.XCreateBitmapFromData(display_, root_, source.data(), static_cast<unsigned>(made->width),
                                                    static_cast<unsigned>(made->height));
    Pixmap mask_map = Znx11.XCreateBitmapFromData(display_, root_, mask.data(), static_cast<unsigned>(made->width),
                                                  static_cast<unsigned>(made->height));
    XColor black = {};
    XColor white = {};
    white.red = white.green = white.blue = 0xFFFF;
    // Set source bits take the first colour, black, and clear ones the second, white; the mask
    // decides which pixels show.
    made_ = Znx11.XCreatePixmapCursor(display_, source_map, mask_map, &black, &white, made->hot_x, made->hot_y);
    made_for_ = cursor;
    Znx11.XFreePixmap(display_, source_map);
    Znx11.XFreePixmap(display_, mask_map);
    return made_;
  }

  // The core protocol has no request to hide the pointer, so a one-pixel cursor serves, with the
  // same clear bitmap as source and mask; nothing of it is drawn.
  Cursor Blank() {
    if (blank_cursor_ != 0) return blank_cursor_;
    static const char kEmpty[1] = {0};
    Pixmap empty = Znx11.XCreateBitmapFromData(display_, root_, kEmpty, 1, 1);
    XColor black = {};
    blank_cursor_ = Znx11.XCreatePixmapCursor(display_, empty, empty, &black, &black, 0, 0);
    Znx11.XFreePixmap(display_, empty);
    return blank_cursor_;
  }

  Display* display_;
  int screen_;
  // Computed from screen_ in the constructor, so it must stay declared after it: members are
  // initialised in the order of declaration.
  Window root_;
  Visual* visual_;
  int depth_;
  Colormap colormap_;
  bool argb_cursors_ = false;
  // Null when no fitting 32-bit visual was found or allowed; WantsArgb then refuses.
  Visual* argb_visual_ = nullptr;
  Colormap argb_colormap_ = 0;
  GC gc_ = nullptr;
  ZnX11EventTranslator translator_;
  // What the server can do, where use_shared_ is the present choice. A failed attach clears both,
  // and SetShared cannot bring sharing back.
  bool shared_available_ = false;
  bool use_shared_ = false;
  bool shape_available_ = false;
  bool randr_ = false;
  XIM input_method_ = nullptr;
  bool preedit_callbacks_ = false;
  UINT dpi_ = 96;
  MINMAXINFO limits_ = {};
  bool have_limits_ = false;
  Cursor cursors_[6] = {};
  Cursor blank_cursor_ = 0;
  Cursor made_ = 0;
  HCURSOR made_for_ = nullptr;
  ZnX11Selections* selections_ = nullptr;
  ZnX11DropTargets* drop_targets_ = nullptr;
};

// The cast holds because Kind has been checked. The functions below turn a null answer into false,
// 0, null or no action.
X11Backend* X11() {
  ZnDesktopBackend* backend = ZnDesktopBackendGet();
  if (backend == nullptr || backend->Kind() != ZnDesktopKind::kX11) return nullptr;
  return static_cast<X11Backend*>(backend);
}

// A cancelled composition: the window's input context drops what it
// composes (the text the reset hands back is not wanted), and so does
// its pre-edit.
void CancelComposition(HWND handle) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (X11() == nullptr || window == nullptr || Native(window) == nullptr) return;
  if (XIC context = Native(window)->input_context) {
    // The text handed back is the caller's to free.
    if (char* rest = Znx11.Xutf8ResetIC(context)) Znx11.XFree(rest);
  }
  ZnX11PreeditForget(handle);
}

// Red, green and blue in the third, second and lowest bytes, the layout of a window's pixels, so
// presenting needs no conversion.
bool IsPackedPixelVisual(const Visual* visual) {
  return visual->c_class == TrueColor && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
         visual->blue_mask == 0xFF;
}

}  // namespace

// Loads Xlib, opens the display and finds a fitting visual. Each failure gives null and puts a
// reason in r_failure, which may be null. The backend returned holds the connection until it is
// deleted.
ZnDesktopBackend* ZnDesktopMakeX11Backend(const char* display_name, std::string* r_failure) {
  auto fail = [&](std::string reason) -> ZnDesktopBackend* {
    if (r_failure != nullptr) *r_failure = std::move(reason);
    return nullptr;
  };
  std::string reason;
  if (!ZnX11Load(&reason)) return fail("cannot open display: " + reason);
  if (display_name == nullptr || *display_name == '\0') display_name = std::getenv("DISPLAY");
  if (display_name == nullptr || *display_name == '\0') return fail("cannot open display: DISPLAY is not set");
  Display* display = Znx11.XOpenDisplay(display_name);
  if (display == nullptr) return fail(std::string("cannot open display ") + display_name);
  // Xlib's own handler ends the process at an error, so this one must be in place before requests
  // that may fail. It holds for the whole process.
  Znx11.XSetErrorHandler(&IgnoreError);
  int screen = Znx11.XDefaultScreen(display);
  // Windows' pixels are the packed pixel as it lies in memory here.
  XVisualInfo info = {};
  // The server must take images low byte first, as pixels are sent unconverted. Depth 24 is
  // preferred, and 32 is taken if there is none.
  bool found = Znx11.XImageByteOrder(display) == LSBFirst &&
               (Znx11.XMatchVisualInfo(display, screen, 24, TrueColor, &info) ||
                Znx11.XMatchVisualInfo(display, screen, 32, TrueColor, &info)) &&
               IsPackedPixelVisual(info.visual);
  if (!found) {
    Znx11.XCloseDisplay(display);
    return fail(std::string("cannot open display ") + display_name + ": no 24-bit TrueColor visual");
  }
  Colormap colormap = Znx11.XCreateColormap(display, Znx11.XRootWindow(display, screen), info.visual, AllocNone);
  auto* backend = new (std::nothrow) X11Backend(display, info.visual, info.depth, colormap);
  if (backend == nullptr) {
    // No backend took the display over, so it is closed here; the server drops the colormap with
    // the connection.
    Znx11.XCloseDisplay(display);
    return fail("cannot open display: out of memory");
  }
  ZnImmSetCancelHandler(&CancelComposition);
  return backend;
}

// The connection stays the backend's: a caller may use it but not close it, and the pointer is
// dead once the backend has been deleted.
void* ZnDesktopX11Display() {
  X11Backend* backend = X11();
  return backend == nullptr ? nullptr : backend->display();
}

unsigned long ZnDesktopX11Window(HWND handle) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (X11() == nullptr || window == nullptr || Native(window) == nullptr) return 0;
  return Native(window)->window;
}

bool ZnDesktopX11UsesSharedMemory() {
  X11Backend* backend = X11();
  return backend != nullptr && backend->uses_shared();
}

void ZnDesktopX11AllowArgbVisual(bool allow) { ArgbVisualAllowed() = allow; }

// There is one watcher at a time, and null takes it off. An event for which it answers true goes
// no further in Dispatch.
void ZnX11SetEventWatcher(ZnX11EventWatcher watcher) { g_event_watcher = watcher; }

void ZnDesktopX11SetSharedMemory(bool on) {
  X11Backend* backend = X11();
  if (backend != nullptr) backend->SetShared(on);
}

void ZnDesktopX11Sync() {
  X11Backend* backend = X11();
  // Waits until the server has handled the requests so far; False keeps queued events for the next
  // Pump.
  if (backend != nullptr) Znx11.XSync(backend->display(), False);
}

// ---- Selections ----------------------------------------------------------------------------------

namespace {

ZnX11Selections* Selections() {
  X11Backend* backend = X11();
  return backend == nullptr ? nullptr : backend->selections();
}

// In milliseconds. Kept outside the backend, so a value set before a desktop opens still counts.
uint32_t g_selection_timeout = 2000;

}  // namespace

bool ZnDesktopHasSelections() { return Selections() != nullptr; }

bool ZnDesktopOwnSelection(ZnDesktopSelection selection, std::vector<ZnSelectionTarget> targets) {
  ZnX11Selections* selections = Selections();
  return selections != nullptr && selections->Own(selection, std::move(targets));
}

void ZnDesktopDisownSelection(ZnDesktopSelection selection) {
  if (ZnX11Selections* selections = Selections()) selections->Disown(selection);
}

bool ZnDesktopOwnsSelection(ZnDesktopSelection selection) {
  ZnX11Selections* selections = Selections();
  return selections != nullptr && selections->Owns(selection);
}

bool ZnDesktopSelectionHasOwner(ZnDesktopSelection selection) {
  ZnX11Selections* selections = Selections();
  return selections != nullptr && selections->HasOwner(selection);
}

bool ZnDesktopSelectionTargets(ZnDesktopSelection selection, std::vector<std::string>* r_targets) {
  ZnX11Selections* selections = Selections();
  if (selections == nullptr) return false;
  // Handed over before each request, so a new timeout takes effect from the next one on.
  selections->SetTimeout(g_selection_timeout);
  return selections->Targets(selection, r_targets);
}

bool ZnDesktopReadSelection(ZnDesktopSelection selection, const std::string& target, std::string* r_bytes) {
  ZnX11Selections* selections = Selections();
  if (selections == nullptr) return false;
  selections->SetTimeout(g_selection_timeout);
  return selections->Read(selection, target, r_bytes);
}

bool ZnDesktopSaveSelection(ZnDesktopSelection selection) {
  ZnX11Selections* selections = Selections();
  if (selections == nullptr) return false;
  selections->SetTimeout(g_selection_timeout);
  return selections->SaveToManager(selection);
}

void ZnDesktopSetSelectionTimeout(uint32_t milliseconds) { g_selection_timeout = milliseconds; }

// ---- Drop targets ----------------------------------------------------------------------------------

bool ZnDesktopRegisterDropTarget(HWND window, ZnDesktopDropTarget* target) {
  X11Backend* backend = X11();
  if (backend == nullptr || backend->drop_targets() == nullptr) return false;
  // Targets are registered by X window number, so the window must have its native one already;
  // DestroyWindow revokes by the same number.
  return backend->drop_targets()->Register(ZnDesktopX11Window(window), target);
}

void ZnDesktopRevokeDropTarget(HWND window) {
  X11Backend* backend = X11();
  if (backend != nullptr && backend->drop_targets() != nullptr) backend->drop_targets()->Revoke(ZnDesktopX11Window(window));
}

HRESULT ZnDesktopDoDragDrop(std::vector<ZnSelectionTarget> targets, uint32_t allowed, ZnDesktopDropSource* source,
                            uint32_t* r_effect) {
  *r_effect = DROPEFFECT_NONE;
  X11Backend* backend = X11();
  // The effect was set to none first, so a caller reads a defined value after a failure too.
  // r_effect must not be null.
  if (backend == nullptr) return E_FAIL;
  return backend->DoDragDrop(std::move(targets), allowed, source, r_effect);
}
