// The X libraries' calls, loaded by soname when the X11 desktop opens.
#include "user/x11_library.h"

#include "winapi/library_loader.h"

// Binds the X libraries at run time: five global tables of function pointers, and for each group
// of calls a list that pairs an exported name with the address of the pointer it fills. A load
// function hands its group's record to ZnLibraryImportsLoad, and the rest of the desktop then
// calls through the tables, as in Znx11.XFlush(display). The tables have static storage, so their
// pointers are null until a load has written them. A group therefore has to be loaded with success
// before anything calls through its table.
ZnX11Functions Znx11;
ZnXShmFunctions Znxshm;
ZnXShapeFunctions Znxshape;
ZnXRandrFunctions Znxrandr;
ZnXcursorFunctions Znxcursor;

namespace {

// The cast to void** lets one loader fill pointers of many different function types, but it also
// takes the type check away: nothing makes the compiler compare a name with the member beside it.
// A new call needs both a member in ZnX11Functions and a row here with the same name. A member
// without a row would compile and stay null, and the first call through it would crash.
const ZnLibrarySymbol kX11Symbols[] = {
    {"XOpenDisplay", reinterpret_cast<void**>(&Znx11.XOpenDisplay)},
    {"XCloseDisplay", reinterpret_cast<void**>(&Znx11.XCloseDisplay)},
    {"XDefaultScreen", reinterpret_cast<void**>(&Znx11.XDefaultScreen)},
    {"XRootWindow", reinterpret_cast<void**>(&Znx11.XRootWindow)},
    {"XDisplayWidth", reinterpret_cast<void**>(&Znx11.XDisplayWidth)},
    {"XDisplayHeight", reinterpret_cast<void**>(&Znx11.XDisplayHeight)},
    {"XConnectionNumber", reinterpret_cast<void**>(&Znx11.XConnectionNumber)},
    {"XImageByteOrder", reinterpret_cast<void**>(&Znx11.XImageByteOrder)},
    {"XMatchVisualInfo", reinterpret_cast<void**>(&Znx11.XMatchVisualInfo)},
    {"XCreateColormap", reinterpret_cast<void**>(&Znx11.XCreateColormap)},
    {"XFreeColormap", reinterpret_cast<void**>(&Znx11.XFreeColormap)},
    {"XCreateWindow", reinterpret_cast<void**>(&Znx11.XCreateWindow)},
    {"XDestroyWindow", reinterpret_cast<void**>(&Znx11.XDestroyWindow)},
    {"XMapWindow", reinterpret_cast<void**>(&Znx11.XMapWindow)},
    {"XUnmapWindow", reinterpret_cast<void**>(&Znx11.XUnmapWindow)},
    {"XMoveResizeWindow", reinterpret_cast<void**>(&Znx11.XMoveResizeWindow)},
    {"XRaiseWindow", reinterpret_cast<void**>(&Znx11.XRaiseWindow)},
    {"XConfigureWindow", reinterpret_cast<void**>(&Znx11.XConfigureWindow)},
    {"XIconifyWindow", reinterpret_cast<void**>(&Znx11.XIconifyWindow)},
    {"XChangeWindowAttributes", reinterpret_cast<void**>(&Znx11.XChangeWindowAttributes)},
    {"XInternAtom", reinterpret_cast<void**>(&Znx11.XInternAtom)},
    {"XChangeProperty", reinterpret_cast<void**>(&Znx11.XChangeProperty)},
    {"XDeleteProperty", reinterpret_cast<void**>(&Znx11.XDeleteProperty)},
    {"XGetWindowProperty", reinterpret_cast<void**>(&Znx11.XGetWindowProperty)},
    {"XFree", reinterpret_cast<void**>(&Znx11.XFree)},
    {"XSetWMProtocols", reinterpret_cast<void**>(&Znx11.XSetWMProtocols)},
    {"XSetWMNormalHints", reinterpret_cast<void**>(&Znx11.XSetWMNormalHints)},
    {"XSetTransientForHint", reinterpret_cast<void**>(&Znx11.XSetTransientForHint)},
    {"XSendEvent", reinterpret_cast<void**>(&Znx11.XSendEvent)},
    {"XCreateGC", reinterpret_cast<void**>(&Znx11.XCreateGC)},
    {"XFreeGC", reinterpret_cast<void**>(&Znx11.XFreeGC)},
    {"XCreateImage", reinterpret_cast<void**>(&Znx11.XCreateImage)},
    {"XPutImage", reinterpret_cast<void**>(&Znx11.XPutImage)},
    {"XGetImage", reinterpret_cast<void**>(&Znx11.XGetImage)},
    {"XPending", reinterpret_cast<void**>(&Znx11.XPending)},
    {"XNextEvent", reinterpret_cast<void**>(&Znx11.XNextEvent)},
    {"XPeekEvent", reinterpret_cast<void**>(&Znx11.XPeekEvent)},
    {"XEventsQueued", reinterpret_cast<void**>(&Znx11.XEventsQueued)},
    {"XFilterEvent", reinterpret_cast<void**>(&Znx11.XFilterEvent)},
    {"XLookupString", reinterpret_cast<void**>(&Znx11.XLookupString)},
    {"XLookupKeysym", reinterpret_cast<void**>(&Znx11.XLookupKeysym)},
    {"XFlush", reinterpret_cast<void**>(&Znx11.XFlush)},
    {"XSync", reinterpret_cast<void**>(&Znx11.XSync)},
    {"XSetInputFocus", reinterpret_cast<void**>(&Znx11.XSetInputFocus)},
    {"XQueryPointer", reinterpret_cast<void**>(&Znx11.XQueryPointer)},
    {"XQueryKeymap", reinterpret_cast<void**>(&Znx11.XQueryKeymap)},
    {"XKeysymToKeycode", reinterpret_cast<void**>(&Znx11.XKeysymToKeycode)},
    {"XWarpPointer", reinterpret_cast<void**>(&Znx11.XWarpPointer)},
    {"XBell", reinterpret_cast<void**>(&Znx11.XBell)},
    {"XDefineCursor", reinterpret_cast<void**>(&Znx11.XDefineCursor)},
    {"XCreateFontCursor", reinterpret_cast<void**>(&Znx11.XCreateFontCursor)},
    {"XFreeCursor", reinterpret_cast<void**>(&Znx11.XFreeCursor)},
    {"XCreatePixmapCursor", reinterpret_cast<void**>(&Znx11.XCreatePixmapCursor)},
    {"XCreateBitmapFromData", reinterpret_cast<void**>(&Znx11.XCreateBitmapFromData)},
    {"XFreePixmap", reinterpret_cast<void**>(&Znx11.XFreePixmap)},
    {"XTranslateCoordinates", reinterpret_cast<void**>(&Znx11.XTranslateCoordinates)},
    {"XSetErrorHandler", reinterpret_cast<void**>(&Znx11.XSetErrorHandler)},
    {"XResourceManagerString", reinterpret_cast<void**>(&Znx11.XResourceManagerString)},
    {"XSetLocaleModifiers", reinterpret_cast<void**>(&Znx11.XSetLocaleModifiers)},
    {"XOpenIM", reinterpret_cast<void**>(&Znx11.XOpenIM)},
    {"XCloseIM", reinterpret_cast<void**>(&Znx11.XCloseIM)},
    {"XCreateIC", reinterpret_cast<void**>(&Znx11.XCreateIC)},
    {"XGetIMValues", reinterpret_cast<void**>(&Znx11.XGetIMValues)},
    {"XVaCreateNestedList", reinterpret_cast<void**>(&Znx11.XVaCreateNestedList)},
    {"XDestroyIC", reinterpret_cast<void**>(&Znx11.XDestroyIC)},
    {"XSetICFocus", reinterpret_cast<void**>(&Znx11.XSetICFocus)},
    {"Xutf8LookupString", reinterpret_cast<void**>(&Znx11.Xutf8LookupString)},
    {"Xutf8ResetIC", reinterpret_cast<void**>(&Znx11.Xutf8ResetIC)},
    {"XSelectInput", reinterpret_cast<void**>(&Znx11.XSelectInput)},
    {"XSetSelectionOwner", reinterpret_cast<void**>(&Znx11.XSetSelectionOwner)},
    {"XGetSelectionOwner", reinterpret_cast<void**>(&Znx11.XGetSelectionOwner)},
    {"XConvertSelection", reinterpret_cast<void**>(&Znx11.XConvertSelection)},
    {"XGetAtomName", reinterpret_cast<void**>(&Znx11.XGetAtomName)},
    {"XMaxRequestSize", reinterpret_cast<void**>(&Znx11.XMaxRequestSize)},
    {"XReparentWindow", reinterpret_cast<void**>(&Znx11.XReparentWindow)},
};

// These calls live in libXext together with the shape calls, but they have a list of their own, so
// that the loads of the two features give separate answers.
const ZnLibrarySymbol kShmSymbols[] = {
    {"XShmQueryExtension", reinterpret_cast<void**>(&Znxshm.XShmQueryExtension)},
    {"XShmCreateImage", reinterpret_cast<void**>(&Znxshm.XShmCreateImage)},
    {"XShmAttach", reinterpret_cast<void**>(&Znxshm.XShmAttach)},
    {"XShmDetach", reinterpret_cast<void**>(&Znxshm.XShmDetach)},
    {"XShmPutImage", reinterpret_cast<void**>(&Znxshm.XShmPutImage)},
};

// Kept apart from the shared-memory list although the library is the same: a desktop can ask for
// window shapes without asking for shared-memory images, and the other way round.
const ZnLibrarySymbol kShapeSymbols[] = {
    {"XShapeQueryExtension", reinterpret_cast<void**>(&Znxshape.XShapeQueryExtension)},
    {"XShapeCombineRectangles", reinterpret_cast<void**>(&Znxshape.XShapeCombineRectangles)},
    {"XShapeCombineMask", reinterpret_cast<void**>(&Znxshape.XShapeCombineMask)},
};

// XRRGetMonitors is younger than the library's soname, so a libXrandr.so.2 can be installed and
// still lack it. Finding the library alone does not prove that monitors can be listed.
const ZnLibrarySymbol kRandrSymbols[] = {
    {"XRRQueryExtension", reinterpret_cast<void**>(&Znxrandr.XRRQueryExtension)},
    {"XRRGetMonitors", reinterpret_cast<void**>(&Znxrandr.XRRGetMonitors)},
    {"XRRFreeMonitors", reinterpret_cast<void**>(&Znxrandr.XRRFreeMonitors)},
};

// The four calls belong to one path: ask whether the display takes ARGB cursors, create an image,
// fill its pixels, make a cursor of it, destroy the image. The cursor lives on the server and does
// not need the image afterwards.
const ZnLibrarySymbol kCursorSymbols[] = {
    {"XcursorImageCreate", reinterpret_cast<void**>(&Znxcursor.XcursorImageCreate)},
    {"XcursorImageDestroy", reinterpret_cast<void**>(&Znxcursor.XcursorImageDestroy)},
    {"XcursorImageLoadCursor", reinterpret_cast<void**>(&Znxcursor.XcursorImageLoadCursor)},
    {"XcursorSupportsARGB", reinterpret_cast<void**>(&Znxcursor.XcursorSupportsARGB)},
};

// Taking the array by reference lets the compiler deduce N, so the count in the record follows the
// list when rows are added or removed; for kShmSymbols it is 5. A plain pointer parameter would
// lose the length.
template <size_t N>
ZnLibraryImports Imports(const char* soname, const ZnLibrarySymbol (&symbols)[N]) {
  return ZnLibraryImports{soname, symbols, N, nullptr};
}

// The soname that libX11's runtime package installs.
ZnLibraryImports g_x11 = Imports("libX11.so.6", kX11Symbols);
// The records are not const because the load functions pass their addresses to the loader as
// modifiable. The symbol lists they are built from are static, so they last as long as the records
// do.
ZnLibraryImports g_xext = Imports("libXext.so.6", kShmSymbols);
// A second record for the same soname, so the shape calls are loaded by a request of their own.
ZnLibraryImports g_xext_shape = Imports("libXext.so.6", kShapeSymbols);
// The number after .so is the library's binary interface. The name without a number usually comes
// only with the development package, so asking for it would fail on many desktops.
ZnLibraryImports g_xrandr = Imports("libXrandr.so.2", kRandrSymbols);
ZnLibraryImports g_xcursor = Imports("libXcursor.so.1", kCursorSymbols);

}  // namespace

// The one load that passes a reason back, since no X11 desktop can be opened without libX11. It
// has to succeed before any call through Znx11, and so before a ZnX11Selections is built, whose
// constructor already calls through that table.
bool ZnX11Load(std::string* r_failure) { return ZnLibraryImportsLoad(&g_x11, r_failure); }

// True says only that the client library has the calls. Whether the server offers the extension is
// a separate question, put with XShmQueryExtension.
bool ZnX11LoadSharedMemory() { return ZnLibraryImportsLoad(&g_xext, nullptr); }

// The null in place of a failure string drops the reason: a caller learns just that shapes are to
// be done without.
bool ZnX11LoadShape() { return ZnLibraryImportsLoad(&g_xext_shape, nullptr); }

// After false, Znxrandr must not be called through, because its pointers may still be null.
bool ZnX11LoadRandr() { return ZnLibraryImportsLoad(&g_xrandr, nullptr); }

// Independent of the core cursor calls in Znx11: XCreateFontCursor and XCreatePixmapCursor remain
// usable when this answers false.
bool ZnX11LoadCursors() { return ZnLibraryImportsLoad(&g_xcursor, nullptr); }
