// The Pasteboard module: the classic, full and raw views of the clipboard
// and the drag board, their keys, the clipboard lock, and cut, copy and
// paste of objects through the clipboard.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"
#include "script/object_editing.h"
#include "script/runtime_binding.h"

extern const ZnRuntimeModule kZnPasteboardModule;

void ZnPasteboardExecLockClipboard(ZnExecContext& context);
// Unlocking more often than locking does nothing.
void ZnPasteboardExecUnlockClipboard(ZnExecContext& context);
void ZnPasteboardExecCopyObjectsToClipboard(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count);
void ZnPasteboardExecCutObjectsToClipboard(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count);
void ZnPasteboardExecCopy(ZnExecContext& context);
void ZnPasteboardExecCut(ZnExecContext& context);
void ZnPasteboardExecPaste(ZnExecContext& context);
