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
// The units start..end of a field's or button's text as text on the
// clipboard; cut takes them out of the object.
void ZnPasteboardExecCopyTextToClipboard(ZnExecContext& context, ZnObjectBase* object, uint32_t part, uint32_t start,
                                         uint32_t end);
void ZnPasteboardExecCutTextToClipboard(ZnExecContext& context, ZnObjectBase* object, uint32_t part, uint32_t start,
                                        uint32_t end);
// The selected field's selected text, else the selected objects.
void ZnPasteboardExecCopy(ZnExecContext& context);
void ZnPasteboardExecCut(ZnExecContext& context);
// Text into the field that holds the text selection, else objects onto the
// default stack's current card.
void ZnPasteboardExecPaste(ZnExecContext& context);
