// The connection to the X server that a windowed engine draws on. libX11
// is loaded by the library loader when the first display opens; a headless
// engine never comes here and never loads it.
#pragma once

#include <string>

// An open connection to an X server (libX11's Display, opaque here).
struct ZnXDisplay;

// The soname of the X client library that displays are opened with.
inline constexpr const char kZnXLibrarySoname[] = "libX11.so.6";

// Opens the display of that name, or of $DISPLAY when the name is null or
// empty. On failure *r_failure (may be null) is the reason, as start-up
// reports it: "cannot open display: libX11.so.6 not found" (or another
// reason of the loader's), "cannot open display: DISPLAY is not set", or
// "cannot open display NAME" when the server does not answer or refuses.
bool ZnXDisplayOpen(const char* name, ZnXDisplay** r_display, std::string* r_failure);

// Closes the connection.
void ZnXDisplayClose(ZnXDisplay* display);
