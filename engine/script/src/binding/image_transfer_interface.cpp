// The object model's side of the export and import commands as the script
// library holds it.
#include "script/image_transfer_interface.h"

namespace {

ZnImageTransfer* g_transfer = nullptr;

}  // namespace

void ZnScriptSetImageTransfer(ZnImageTransfer* transfer) { g_transfer = transfer; }

ZnImageTransfer* ZnScriptGetImageTransfer() { return g_transfer; }
