// Waits for the object model (stacks, cards, groups and controls): until it exists no chunk resolves to an object.
#include "script/chunk.h"

bool ZnChunk::ResolveObject(ZnExecContext&, bool, ZnObjectBase** r_object, uint32_t* r_part) {
  *r_object = nullptr;
  *r_part = 0;
  return false;
}
