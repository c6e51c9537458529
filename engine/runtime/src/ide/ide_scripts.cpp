// The request to edit an object's script: the development tools hear it
// even while messages are locked.
#include "engine/engine_globals.h"
#include "runtime/ide_ops.h"
#include "script/object_interface.h"

void ZnIdeExecEditScriptOfObject(ZnExecContext&, ZnObjectBase* object, ZnValueRef position) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  if (objects == nullptr || object == nullptr) return;
  const bool locked = Znlockmessages;
  Znlockmessages = false;
  objects->EditScript(object, position);
  Znlockmessages = locked;
}
