// The Interface module's operations behind "create card", the delete of
// objects, find and mark by finding with the found-text functions, save and
// revert, through the object model's navigation.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnObjectBase;

// A card made from the template card after the default stack's current
// card, named when a name is given; "it" receives its long id. Error 134
// when the stack can't be modified. A card is never invisible, so the flag
// changes nothing.
void ZnInterfaceExecCreateCard(ZnExecContext& context, ZnStringRef name, bool invisible);
// Deletes the objects in order; the first that refuses raises 76 and ends
// the deletion (those before it stay deleted).
void ZnInterfaceExecDeleteObjects(ZnExecContext& context, ZnObjectBase* const* objects, uint32_t count);

class ZnChunk;

// The default stack goes to the next card whose fields hold the text (mode
// 1 normal, 2 whole, 3 words, 4 characters, 5 string), or whose field of
// the chunk does. An empty text forgets the found text; it and a text no
// card holds set the result to "not found".
void ZnInterfaceExecFind(ZnExecContext& context, uint32_t mode, ZnStringRef text, ZnChunk* field);
// The cards of the default stack that hold the text get marked (unmarked).
void ZnInterfaceExecMarkCardsByFinding(ZnExecContext& context, uint32_t mode, ZnStringRef text, ZnChunk* field);
void ZnInterfaceExecUnmarkCardsByFinding(ZnExecContext& context, uint32_t mode, ZnStringRef text, ZnChunk* field);
// What the last find found: its text, "char S to E of field N", "line L of
// field N", its location and "field N"; empty without a found text.
void ZnInterfaceEvalFoundText(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceEvalFoundChunk(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceEvalFoundLine(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceEvalFoundLoc(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceEvalFoundField(ZnExecContext& context, ZnStringRef* r_text);

// save: the result is cleared, file access must be allowed (679), and the
// stack's main stack is saved to its own file or the one given, in the
// stackFileVersion, a version text ("7.0"; 632 for one that does not
// parse, nothing saved) or the newest format.
void ZnInterfaceExecSaveStack(ZnExecContext& context, ZnObjectBase* stack);
void ZnInterfaceExecSaveStackAs(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef file);
void ZnInterfaceExecSaveStackWithVersion(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef version);
void ZnInterfaceExecSaveStackAsWithVersion(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef file,
                                           ZnStringRef version);
void ZnInterfaceExecSaveStackWithNewestVersion(ZnExecContext& context, ZnObjectBase* stack);
void ZnInterfaceExecSaveStackAsWithNewestVersion(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef file);
// revert: the stack (or the top stack) is read again from its file.
void ZnInterfaceExecRevert(ZnExecContext& context);
void ZnInterfaceExecRevertStack(ZnExecContext& context, ZnObjectBase* stack);
