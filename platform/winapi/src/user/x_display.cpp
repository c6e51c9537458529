// Opening and closing X displays through libX11, loaded at the first open.
#include "winapi/display.h"

#include <cstdlib>

#include "winapi/library_loader.h"

namespace {

// What the display connection takes from libX11.
struct XFunctions {
  // The slots are untyped so that one symbol table can fill them. Each is cast back to the
  // signature noted beside it where it is called.
  void* open_display;   // Display* XOpenDisplay(const char*)
  void* close_display;  // int XCloseDisplay(Display*)
};
XFunctions g_x;

const ZnLibrarySymbol kXSymbols[] = {
    {"XOpenDisplay", &g_x.open_display},
    {"XCloseDisplay", &g_x.close_display},
};
ZnLibraryImports g_x_library = {kZnXLibrarySoname, kXSymbols, sizeof kXSymbols / sizeof kXSymbols[0], nullptr};

using XOpenDisplayFunction = ZnXDisplay* (*)(const char*);
using XCloseDisplayFunction = int (*)(ZnXDisplay*);

void SetFailure(std::string* r_failure, std::string text) {
  if (r_failure != nullptr) *r_failure = std::move(text);
}

}  // namespace

bool ZnXDisplayOpen(const char* name, ZnXDisplay** r_display, std::string* r_failure) {
  *r_display = nullptr;
  std::string reason;
  if (!ZnLibraryImportsLoad(&g_x_library, &reason)) {
    SetFailure(r_failure, "cannot open display: " + reason);
    return false;
  }
  // A null or empty name falls back to DISPLAY, and an empty DISPLAY counts as unset. The chosen
  // name is kept in the parameter so that the failure text below can show it.
  if (name == nullptr || *name == '\0') name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    SetFailure(r_failure, "cannot open display: DISPLAY is not set");
    return false;
  }
  ZnXDisplay* display = reinterpret_cast<XOpenDisplayFunction>(g_x.open_display)(name);
  if (display == nullptr) {
    SetFailure(r_failure, std::string("cannot open display ") + name);
    return false;
  }
  *r_display = display;
  return true;
}

void ZnXDisplayClose(ZnXDisplay* display) {
  // The close function's slot stays null until libX11 has been loaded by an open, so closing
  // before that does nothing.
  if (display == nullptr || g_x.close_display == nullptr) return;
  reinterpret_cast<XCloseDisplayFunction>(g_x.close_display)(display);
}
