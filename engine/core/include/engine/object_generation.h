// The generation of the objects' arrangement: it moves on whenever an
// object goes, takes another id or another owner, so that what a lookup
// found stands while the generation is the one it was found at.
#pragma once

#include <cstdint>

extern uint64_t Znobjectgeneration;

inline void ZnObjectsRearranged() { ++Znobjectgeneration; }
