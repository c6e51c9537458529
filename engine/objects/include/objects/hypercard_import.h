// Importing HyperCard stacks: a stack file of HyperCard (its bare data fork,
// a MacBinary file or BinHex 4.0 text) becomes a new stack of the engine.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnSystemFileHandle;
class ZnStack;

// Reads the whole handle as a HyperCard stack and builds it: 0 with the new
// stack (in the dispatcher's list of stacks, not open) in r_stack, 2 when
// it is none or cannot be read, with nothing built. The status lines of the
// import become the hcImportStat; when they say more than the loading line
// and error dialogs are not locked, a stack named "HyperCard Import Status"
// opens as a modeless dialog (after the new stack opens).
uint32_t ZnImportHyperCardStack(ZnStringRef file_name, ZnSystemFileHandle* handle, ZnStack** r_stack);

// The same for the file at a path; 2 when it cannot be opened.
uint32_t ZnImportHyperCardStackFile(ZnStringRef path, ZnStack** r_stack);

// Start-up and shutdown: the legacy import statement reaches the import.
void ZnHCInstallImportOperation();
void ZnHCRemoveImportOperation();
