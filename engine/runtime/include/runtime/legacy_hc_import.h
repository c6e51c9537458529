// The HyperCard import of the legacy module: the hcImportStat global, which
// holds the status lines of the last import, and the import statement's
// operation, which the object model installs.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

// Imports the HyperCard stack file at the path and opens the new stack:
// kZnLegacyHcImported, kZnLegacyHcUnreadable when the file cannot be opened,
// kZnLegacyHcNotImported when it is no HyperCard stack.
enum : uint32_t {
  kZnLegacyHcImported = 0,
  kZnLegacyHcUnreadable = 1,
  kZnLegacyHcNotImported = 2,
};
using ZnLegacyHcImporter = uint32_t (*)(ZnStringRef path);
void ZnLegacySetHcImporter(ZnLegacyHcImporter importer);

// The stored hcImportStat (empty when none), and storing a new one (null:
// empty). The import stores its status lines here.
ZnStringRef ZnLegacyHcImportStatText();
void ZnLegacyStoreHcImportStat(ZnStringRef text);

void ZnLegacyGetHcImportStat(ZnExecContext& context, ZnStringRef* r_value);
void ZnLegacySetHcImportStat(ZnExecContext& context, ZnStringRef value);
// Disk access must be allowed (error 679); the file must open (262) and
// import (263); the new stack is then opened.
void ZnLegacyExecImportHypercardStack(ZnExecContext& context, ZnStringRef file);
