// The program's own exported functions, found by name: only names on the
// program's export lists bind, and only to what the program itself
// defines (never to a name of the C library or another loaded library).
#pragma once

#include <cstdint>

// Whether the name is on the export lists (exact).
bool ZnScriptIsProgramExportName(const char* name);
// The address of the exported name in the running program, or false.
bool ZnScriptFindProgramExport(const char* name, void** r_address);
// The address of an exported type description getter (a function named
// "Zn<Kind>TypeInfo" that takes nothing and returns a type info): a foreign
// type calls what it binds to, so no other export (one that takes
// arguments, or a data symbol) may be named there. False otherwise.
bool ZnScriptFindProgramTypeGetter(const char* name, void** r_address);

// The sorted names of the export lists, made at build time.
extern const char* const kZnProgramExportNames[];
extern const uint32_t kZnProgramExportNameCount;
