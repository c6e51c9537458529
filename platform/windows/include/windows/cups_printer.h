// The system printer over CUPS: the printers are CUPS's destinations, the
// default printer CUPS's default, and a job is drawn as the PDF printer
// draws it into a temporary PDF file that is then handed to CUPS with the
// job's copies, collation and sides. libcups.so.2 is loaded by soname the
// first time a printer is chosen or a job starts (never at start-up);
// without it, or without a printer, there is no printer: no name, no
// settings, and jobs fail as on a screen without printers.
#pragma once

#include <cstdint>

#include "engine/printer.h"
#include "foundation/api.h"

// The records of libcups that cross to it (a destination and an option).
struct ZnCupsOption {
  char* name;
  char* value;
};

struct ZnCupsDestination {
  char* name;
  char* instance;
  int is_default;
  int option_count;
  ZnCupsOption* options;
};

// The functions of libcups the printer calls.
struct ZnCupsLibrary {
  const char* (*get_default)();
  int (*get_destinations)(ZnCupsDestination** r_destinations);
  void (*free_destinations)(int count, ZnCupsDestination* destinations);
  int (*add_option)(const char* name, const char* value, int count, ZnCupsOption** x_options);
  void (*free_options)(int count, ZnCupsOption* options);
  // The job's id, 0 when it failed.
  int (*print_file)(const char* printer, const char* file, const char* title, int option_count,
                    ZnCupsOption* options);
  const char* (*last_error_string)();
};

// libcups loaded once (a failed load is not tried again), or null; the
// reason of a failure when asked.
const ZnCupsLibrary* ZnCupsLibraryLoad(const char** r_failure);
// A library of the caller's in its place (tests); null goes back to
// libcups.
void ZnCupsLibraryReplace(const ZnCupsLibrary* library);

// The system printer the screen makes.
ZnPrinter* ZnCupsPrinterCreate();
// The names of CUPS's destinations, one a line (empty without CUPS).
bool ZnCupsListPrinters(ZnStringRef* r_names);
