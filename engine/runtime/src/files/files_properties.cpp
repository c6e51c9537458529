// The Files module's global properties: the file-creation mask, the file
// type, the serial control string, whether started processes hide their
// console windows, and the shell command.
#include "engine/engine_globals.h"
#include "engine/system_services.h"
#include "files/files_common.h"
#include "foundation/foundation.h"
#include "runtime/files_ops.h"

namespace {

void Get(ZnStringRef slot, ZnStringRef* r_value) {
  ZnFilesDeliverString(slot != nullptr ? static_cast<ZnStringRef>(ZnValueRetain(slot)) : nullptr, r_value);
}

// Setting a value the property already holds keeps the value it has.
void Set(ZnExecContext& context, ZnStringRef& slot, ZnStringRef value) {
  if (slot != nullptr && (slot == value || ZnStringIsEqualTo(slot, value, kZnStringOptionExact))) return;
  ZnStringRef copy = nullptr;
  if (!ZnStringCopy(value, &copy)) {
    ZnFilesFailed(context);
    return;
  }
  ZnValueRelease(slot);
  slot = copy;
}

}  // namespace

void ZnFilesGetUMask(ZnExecContext&, uint32_t* r_mask) { *r_mask = ZnSFileGetUMask(); }

void ZnFilesSetUMask(ZnExecContext&, uint32_t mask) { ZnSFileSetUMask(mask); }

void ZnFilesGetFileType(ZnExecContext&, ZnStringRef* r_type) { Get(Znfiletype, r_type); }

void ZnFilesSetFileType(ZnExecContext& context, ZnStringRef type) { Set(context, Znfiletype, type); }

void ZnFilesGetSerialControlString(ZnExecContext&, ZnStringRef* r_control) { Get(Znserialcontrolstring, r_control); }

void ZnFilesSetSerialControlString(ZnExecContext& context, ZnStringRef control) {
  Set(context, Znserialcontrolstring, control);
}

void ZnFilesGetHideConsoleWindows(ZnExecContext&, bool* r_hide) { *r_hide = Znhideconsolewindows; }

void ZnFilesSetHideConsoleWindows(ZnExecContext&, bool hide) { Znhideconsolewindows = hide; }

void ZnFilesGetShellCommand(ZnExecContext&, ZnStringRef* r_command) { Get(Znshellcommand, r_command); }

void ZnFilesSetShellCommand(ZnExecContext& context, ZnStringRef command) { Set(context, Znshellcommand, command); }
