// Waits for the HyperCard import.
// Stands in for reading a HyperCard stack (data fork, MacBinary or BinHex)
// until the importer exists: nothing is recognised as one.
#pragma once

#include "foundation/api.h"

class ZnSystemFileHandle;
using ZnIOHandle = ZnSystemFileHandle;
class ZnStack;

// True with the imported stack when the data is a HyperCard stack.
bool ZnHyperCardImportStandIn(ZnStringRef name, ZnIOHandle* handle, ZnStack** r_stack);
