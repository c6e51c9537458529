// Compacting a stack through the object model's editing side.
#include "runtime/legacy_ops.h"

#include "script/object_editing.h"

void ZnLegacyExecCompactStack(ZnExecContext&, ZnObjectBase* stack) {
  if (ZnObjectEditing* editing = ZnScriptGetObjectEditing()) editing->CompactStack(stack);
}
