// Libraries that the system has only as shared objects, loaded by soname
// the first time the feature that needs them is used, never at start-up.
//
// The engine that installers are made from needs nothing on the user's
// machine but the C library. Adding a library: when Debian also ships it as
// a static archive (libfoo-dev's libfoo.a), it is linked into the program:
// one more static archive in the top CMakeLists.txt, reached through a
// kestrova::NAME target. When it exists only as a shared object (HarfBuzz,
// GTK, GStreamer, ALSA, cairo ...), or belongs to the desktop and reads the
// desktop's own data files (libX11 with its locale tables, which must match
// the system's), it is reached through this loader: a table of the symbols
// the feature calls, loaded by the soname that the library's runtime
// package installs (never the unversioned development name) when the
// feature is first used. A failure names the library or the symbol, and the
// feature puts that after its own words ("cannot open display: libX11.so.6
// not found"), so the person who ran the installer sees what is missing
// instead of a loader error; the README lists what a windowed installer
// loads.
//
// A library loaded here may bring its own C++ run time (this program links
// its own in): only C types cross to it (integers, C strings, pointers to
// plain records and opaque handles, C function pointers), never a C++
// object, exception or allocator. Its symbols stay its own (RTLD_LOCAL) and
// the program's stay hidden from it (only the export lists are visible).
#pragma once

#include <cstddef>
#include <string>

// One symbol that a feature takes from a library: its name, and the slot
// that receives its address (cast to the function's type at the call).
struct ZnLibrarySymbol {
  const char* name;
  void** slot;
};

// A library by soname and the symbols a feature needs of it. The handle is
// the loader's: null until the library is loaded.
struct ZnLibraryImports {
  const char* soname;
  const ZnLibrarySymbol* symbols;
  size_t symbol_count;
  void* handle;
};

// Loads the library and resolves every symbol of the table, all or nothing:
// on success every slot holds its address; on failure every slot is null,
// the library is let go, and *r_failure (may be null) says why:
// "SONAME not found" when the library itself is not on the system,
// "SYMBOL not found in SONAME" when it lacks a symbol, "SONAME cannot be
// loaded: ..." with the system's words for anything else (a library it
// needs in turn that is missing, a file of the wrong kind). Imports already
// loaded answer true at once. Safe to call from any thread.
bool ZnLibraryImportsLoad(ZnLibraryImports* imports, std::string* r_failure);

// Lets the library go (when loaded) and empties the slots.
void ZnLibraryImportsUnload(ZnLibraryImports* imports);
