// The keys of an array as a list, for the "keys" function.
#pragma once

#include "foundation/api.h"

class ZnExecContext;

// Every key of the array in its storage order, joined by line feeds (the
// empty string for an empty array). On failure (memory) the status is 0.
void ZnArrayEvalKeysAsList(ZnExecContext& context, ZnArrayRef array, ZnStringRef* r_keys);
