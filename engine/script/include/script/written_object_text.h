// Finding the object that a text in one of the forms the engine itself
// writes names (the long id, the long name and their shorter forms:
// "button id 1005 of card id 1002 of stack "x"", "card "c" of stack "x"",
// "button id 1005") without the script parser: the text is read into its
// parts and the parts are looked up in the order and with the keys that the
// chunk the parser builds from it would use.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnObjectBase;

// True when the text is one of those forms and names an object: the object
// and part are then the ones that ZnChunk::ParseObjectText gives for the
// text, whose chunk has no text parts. False for any other text, and when
// the lookups find nothing (the parser is asked then). Nothing is raised
// and the context is left as it was.
bool ZnFindObjectByWrittenText(ZnExecContext& context, ZnStringRef text, ZnObjectBase** r_object, uint32_t* r_part);
