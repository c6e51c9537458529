// The merge function: a text with embedded expressions ("[[ ... ]]") and
// scripts ("<? ... ?>"), each replaced by its value.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// The text scanned from the start. "<?" opens a script block closed by the
// next "?>"; "[[" opens an expression block when at least two characters
// follow, closed by the first "]]" outside the brackets opened inside it.
// Without its close a block opener is ordinary text. A block holding
// nothing becomes empty; any other is run in a copy of the context (an
// expression evaluated, a script run as "do", the result then taken and
// cleared) and replaced by its value as text, or left as it stands, errors
// and all dropped again, when the run fails. Replaced text is not scanned
// again. A value without a text form fails the merge (pending error); so
// does a merge nested past the recursion limit (error 2).
void ZnStringsEvalMerge(ZnExecContext& context, ZnStringRef text, ZnStringRef* r_result);
