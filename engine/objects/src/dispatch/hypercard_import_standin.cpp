// Waits for the HyperCard import.
#include "dispatch/hypercard_import_standin.h"

bool ZnHyperCardImportStandIn(ZnStringRef, ZnIOHandle*, ZnStack**) { return false; }
