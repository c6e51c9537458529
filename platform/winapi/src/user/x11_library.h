// What the X11 desktop calls of libX11, and of libXext (shared-memory
// images, window shapes), libXrandr (monitors) and libXcursor (cursors of
// full colour and alpha) when they are there, all
// loaded by soname through the library loader: the program is never linked
// with them.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/shape.h>
#include <X11/extensions/Xrandr.h>
#include <X11/Xcursor/Xcursor.h>

#include <string>

// Declares the tables through which the desktop reaches Xlib and its extensions, one struct of
// function pointers for each group, with the global instance of each and the function that loads
// it. The members bear the names of the library's own functions, so a call reads like a plain Xlib
// call with the table in front. Since the pointers are written out by hand, their signatures must
// match the X headers exactly: the loader stores bare addresses and cannot notice a difference.
// Load a group first, and call through its table only when the load answered true.
struct ZnX11Functions {
  Display* (*XOpenDisplay)(const char*);
  int (*XCloseDisplay)(Display*);
  int (*XDefaultScreen)(Display*);
  Window (*XRootWindow)(Display*, int);
  int (*XDisplayWidth)(Display*, int);
  int (*XDisplayHeight)(Display*, int);
  // The connection's file descriptor, for waiting with poll. Xlib may already have read events
  // into its own queue, which the descriptor does not show, so XPending has to be asked before the
  // wait.
  int (*XConnectionNumber)(Display*);
  int (*XImageByteOrder)(Display*);
  Status (*XMatchVisualInfo)(Display*, int, int, int, XVisualInfo*);
  Colormap (*XCreateColormap)(Display*, Window, Visual*, int);
  int (*XFreeColormap)(Display*, Colormap);
  Window (*XCreateWindow)(Display*, Window, int, int, unsigned int, unsigned int, unsigned int, int, unsigned int,
                          Visual*, unsigned long, XSetWindowAttributes*);
  int (*XDestroyWindow)(Display*, Window);
  int (*XMapWindow)(Display*, Window);
  int (*XUnmapWindow)(Display*, Window);
  int (*XMoveResizeWindow)(Display*, Window, int, int, unsigned int, unsigned int);
  int (*XRaiseWindow)(Display*, Window);
  int (*XConfigureWindow)(Display*, Window, unsigned int, XWindowChanges*);
  Status (*XIconifyWindow)(Display*, Window, int);
  int (*XChangeWindowAttributes)(Display*, Window, unsigned long, XSetWindowAttributes*);
  Atom (*XInternAtom)(Display*, const char*, Bool);
  // With format 32 the data is an array of C long, even where long has 64 bits; an array of 32-bit
  // integers would be read wrongly.
  int (*XChangeProperty)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
  int (*XDeleteProperty)(Display*, Window, Atom);
  // Offset and length count units of 32 bits, not bytes. The value comes back in memory that Xlib
  // allocated and that XFree has to release.
  int (*XGetWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                            unsigned long*, unsigned char**);
  int (*XFree)(void*);
  Status (*XSetWMProtocols)(Display*, Window, Atom*, int);
  void (*XSetWMNormalHints)(Display*, Window, XSizeHints*);
  int (*XSetTransientForHint)(Display*, Window, Window);
  Status (*XSendEvent)(Display*, Window, Bool, long, XEvent*);
  GC (*XCreateGC)(Display*, Drawable, unsigned long, XGCValues*);
  int (*XFreeGC)(Display*, GC);
  XImage* (*XCreateImage)(Display*, Visual*, unsigned int, int, int, char*, unsigned int, unsigned int, int, int);
  int (*XPutImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int);
  XImage* (*XGetImage)(Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long, int);
  int (*XPending)(Display*);
  // Blocks while the queue is empty, so a caller that must not hang asks XPending first.
  int (*XNextEvent)(Display*, XEvent*);
  int (*XPeekEvent)(Display*, XEvent*);
  int (*XEventsQueued)(Display*, int);
  // True means that an input method has taken the event, and the caller should then not handle it
  // as well.
  Bool (*XFilterEvent)(XEvent*, Window);
  int (*XLookupString)(XKeyEvent*, char*, int, KeySym*, XComposeStatus*);
  KeySym (*XLookupKeysym)(XKeyEvent*, int);
  int (*XFlush)(Display*);
  int (*XSync)(Display*, Bool);
  int (*XSetInputFocus)(Display*, Window, int, Time);
  Bool (*XQueryPointer)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned int*);
  int (*XQueryKeymap)(Display*, char[32]);
  KeyCode (*XKeysymToKeycode)(Display*, KeySym);
  int (*XWarpPointer)(Display*, Window, Window, int, int, unsigned int, unsigned int, int, int);
  int (*XBell)(Display*, int);
  int (*XDefineCursor)(Display*, Window, Cursor);
  Cursor (*XCreateFontCursor)(Display*, unsigned int);
  int (*XFreeCursor)(Display*, Cursor);
  Cursor (*XCreatePixmapCursor)(Display*, Pixmap, Pixmap, XColor*, XColor*, unsigned int, unsigned int);
  Pixmap (*XCreateBitmapFromData)(Display*, Drawable, const char*, unsigned int, unsigned int);
  int (*XFreePixmap)(Display*, Pixmap);
  Bool (*XTranslateCoordinates)(Display*, Window, Window, int, int, int*, int*, Window*);
  // Returns the handler that was set before, so that it can be put back. Xlib's default handler
  // ends the process on a protocol error.
  XErrorHandler (*XSetErrorHandler)(XErrorHandler);
  // The string belongs to Xlib and must not be freed.
  char* (*XResourceManagerString)(Display*);
  char* (*XSetLocaleModifiers)(const char*);
  // The struct is the type behind XrmDatabase, named as Xlib.h itself names it, so that
  // Xresource.h is not needed.
  XIM (*XOpenIM)(Display*, struct _XrmHashBucketRec*, char*, char*);
  Status (*XCloseIM)(XIM);
  // The variable arguments are name and value pairs that end with a null pointer.
  XIC (*XCreateIC)(XIM, ...);
  char* (*XGetIMValues)(XIM, ...);
  XVaNestedList (*XVaCreateNestedList)(int, ...);
  void (*XDestroyIC)(XIC);
  void (*XSetICFocus)(XIC);
  int (*Xutf8LookupString)(XIC, XKeyPressedEvent*, char*, int, KeySym*, Status*);
  char* (*Xutf8ResetIC)(XIC);
  // Replaces this client's whole event mask for the window; it does not add to it.
  int (*XSelectInput)(Display*, Window, long);
  int (*XSetSelectionOwner)(Display*, Atom, Window, Time);
  Window (*XGetSelectionOwner)(Display*, Atom);
  int (*XConvertSelection)(Display*, Atom, Atom, Atom, Window, Time);
  char* (*XGetAtomName)(Display*, Atom);
  // Counts units of four bytes, so a size in bytes is the answer times 4.
  long (*XMaxRequestSize)(Display*);
  int (*XReparentWindow)(Display*, Window, Window, int, int);
};

// The XShmSegmentInfo given to XShmCreateImage has to outlive the image, since the image keeps a
// pointer to it.
struct ZnXShmFunctions {
  Bool (*XShmQueryExtension)(Display*);
  XImage* (*XShmCreateImage)(Display*, Visual*, unsigned int, int, char*, XShmSegmentInfo*, unsigned int,
                             unsigned int);
  Bool (*XShmAttach)(Display*, XShmSegmentInfo*);
  Bool (*XShmDetach)(Display*, XShmSegmentInfo*);
  // The last argument asks for a completion event; until that comes the server may still be
  // reading the segment.
  Bool (*XShmPutImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int, Bool);
};

// The two int pointers of the query receive the extension's event and error bases.
struct ZnXShapeFunctions {
  Bool (*XShapeQueryExtension)(Display*, int*, int*);
  void (*XShapeCombineRectangles)(Display*, Window, int, int, int, XRectangle*, int, int, int);
  void (*XShapeCombineMask)(Display*, Window, int, int, int, Pixmap, int);
};

struct ZnXRandrFunctions {
  Bool (*XRRQueryExtension)(Display*, int*, int*);
  // The last argument receives the number of monitors; the array goes back through
  // XRRFreeMonitors.
  XRRMonitorInfo* (*XRRGetMonitors)(Display*, Window, Bool, int*);
  void (*XRRFreeMonitors)(XRRMonitorInfo*);
};

// XcursorImage pixels are 32-bit ARGB with the colours already multiplied by alpha.
struct ZnXcursorFunctions {
  XcursorImage* (*XcursorImageCreate)(int, int);
  void (*XcursorImageDestroy)(XcursorImage*);
  Cursor (*XcursorImageLoadCursor)(Display*, const XcursorImage*);
  XcursorBool (*XcursorSupportsARGB)(Display*);
};

// Defined in x11_library.cpp and shared by the whole program; the load functions below fill them.
extern ZnX11Functions Znx11;
extern ZnXShmFunctions Znxshm;
extern ZnXShapeFunctions Znxshape;
extern ZnXRandrFunctions Znxrandr;
extern ZnXcursorFunctions Znxcursor;

// libX11 (false with the loader's reason); libXext's and libXrandr's
// calls (false when the library or a call is missing: the feature is then
// done without).
bool ZnX11Load(std::string* r_failure);
bool ZnX11LoadSharedMemory();
bool ZnX11LoadShape();
bool ZnX11LoadRandr();
bool ZnX11LoadCursors();
