// The Interface module's operations behind "create" (of stacks, script-only
// stacks and controls), "clone", "delete" of the selection, "reset" of
// templates and cursors, "select", "undo", and the enable, disable, hilite
// and unhilite of objects. Each creating operation puts the new object's
// long id into "it".
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"
#include "script/object_editing.h"

class ZnObjectBase;

void ZnInterfaceExecCreateStack(ZnExecContext& context, ZnObjectBase* main_stack, ZnStringRef name, bool invisible);
void ZnInterfaceExecCreateStackWithGroup(ZnExecContext& context, ZnObjectBase* group, ZnStringRef name,
                                         bool invisible);
void ZnInterfaceExecCreateScriptOnlyStack(ZnExecContext& context, ZnStringRef name);
// A type without a template here makes nothing.
void ZnInterfaceExecCreateControl(ZnExecContext& context, ZnStringRef name, uint32_t type, ZnObjectBase* container,
                                  bool invisible);
void ZnInterfaceExecClone(ZnExecContext& context, ZnObjectBase* object, uint32_t part, ZnStringRef name,
                          bool invisible);
// Copies in another stack, card or group (cut leaves the objects where
// they are); "it" receives the last copy's long id.
void ZnInterfaceExecCopyObjectsToContainer(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count,
                                           ZnObjectBase* destination, uint32_t part);
void ZnInterfaceExecCutObjectsToContainer(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count,
                                          ZnObjectBase* destination, uint32_t part);
// Grouping (the new group's long id into "it"; empty "it" when the
// selection held nothing to group), ungrouping, and placing a group on a
// card or removing it from one.
void ZnInterfaceExecGroupControls(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count);
void ZnInterfaceExecGroupSelection(ZnExecContext& context);
void ZnInterfaceExecUngroupObject(ZnExecContext& context, ZnObjectBase* group);
void ZnInterfaceExecUngroupSelection(ZnExecContext& context);
void ZnInterfaceExecPlaceGroupOnCard(ZnExecContext& context, ZnObjectBase* group, ZnObjectBase* card);
void ZnInterfaceExecRemoveGroupFromCard(ZnExecContext& context, ZnObjectBase* group, uint32_t part, ZnObjectBase* card);
// Editing a background: starting (569 for a stack that can't be modified),
// stopping for the object's stack or the default stack.
void ZnInterfaceExecStartEditingGroup(ZnExecContext& context, ZnObjectBase* group);
void ZnInterfaceExecStopEditingGroup(ZnExecContext& context, ZnObjectBase* object);
void ZnInterfaceExecStopEditingDefaultStack(ZnExecContext& context);
void ZnInterfaceExecDelete(ZnExecContext& context);
void ZnInterfaceExecResetTemplate(ZnExecContext& context, uint32_t code);
void ZnInterfaceExecResetCursors(ZnExecContext& context);
void ZnInterfaceExecSelectObjects(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count);
// A range of the field's text selected, or the caret put after (kind 1)
// or before (4) it; all of its text. 93 for a field that is not open.
void ZnInterfaceExecSelectTextOfField(ZnExecContext& context, uint32_t kind, ZnObjectBase* field, uint32_t part,
                                      uint32_t start, uint32_t end);
void ZnInterfaceExecSelectAllTextOfField(ZnExecContext& context, ZnObjectBase* field);
// A button's text: all of it (its entry field's text, else line 1 of its
// menu), or the line that holds a text offset becomes its menu history;
// 93 for a button that is not open.
void ZnInterfaceExecSelectAllTextOfButton(ZnExecContext& context, ZnObjectBase* button);
void ZnInterfaceExecSelectTextOfButton(ZnExecContext& context, uint32_t kind, ZnObjectBase* button, uint32_t part,
                                       uint32_t start, uint32_t end);
void ZnInterfaceExecSelectEmpty(ZnExecContext& context);
void ZnInterfaceEvalSelectedObject(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceExecUndo(ZnExecContext& context);
void ZnInterfaceExecEnableObject(ZnExecContext& context, ZnObjectBase* object, uint32_t part);
void ZnInterfaceExecDisableObject(ZnExecContext& context, ZnObjectBase* object, uint32_t part);
void ZnInterfaceExecHiliteObject(ZnExecContext& context, ZnObjectBase* object, uint32_t part);
void ZnInterfaceExecUnhiliteObject(ZnExecContext& context, ZnObjectBase* object, uint32_t part);

// The menu item whose line starts at the offset of the button's text:
// enable drops its "(", disable puts one there; hilite turns an "n" mark
// into "c" and a "u" into "r", unhilite the reverse. A mark counts only
// after a "!" (past an optional "("); any other line is left alone.
void ZnInterfaceExecEnableChunkOfButton(ZnExecContext& context, ZnObjectBase* button, uint32_t part,
                                        uint32_t line_start);
void ZnInterfaceExecDisableChunkOfButton(ZnExecContext& context, ZnObjectBase* button, uint32_t part,
                                         uint32_t line_start);
void ZnInterfaceExecHiliteChunkOfButton(ZnExecContext& context, ZnObjectBase* button, uint32_t part,
                                        uint32_t line_start);
void ZnInterfaceExecUnhiliteChunkOfButton(ZnExecContext& context, ZnObjectBase* button, uint32_t part,
                                          uint32_t line_start);

