// Waits for object references (resolving chunks to objects).
// The object that a chunk names, for the forms the stand-in knows (see the
// source); false for every other form.
#pragma once

#include <cstdint>

class ZnChunk;
class ZnExecContext;
class ZnObjectBase;

bool ZnObjectResolveChunkStandIn(ZnExecContext& context, ZnChunk& chunk, ZnObjectBase** r_object,
                                 uint32_t* r_part);
