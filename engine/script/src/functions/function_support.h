// What the function nodes written by hand share: the runtime operation a
// node calls, the punctuation of their forms and their parse errors.
#pragma once

#include <cstdint>

#include "script/error_list.h"
#include "script/expression_classes.h"
#include "script/function_table.h"
#include "script/runtime_binding.h"
#include "script/script_cursor.h"

// The node's operation of that name, or null after the error that names
// the function and the operation.
template <typename Function>
Function ZnFunctionOperation(ZnExecContext& context, const ZnFunction& node, ZnMethodLookup& x_lookup,
                             const char* name) {
  return ZnRuntimeOperation<Function>(context, x_lookup, node.row != nullptr ? node.row->keyword : "function", name);
}

// The next token is the punctuation of that type (consumed); else nothing
// is read.
inline bool ZnFunctionNextIs(ZnScriptCursor& cursor, uint32_t wanted) {
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseNormal && type == wanted) return true;
  if (status == kZnParseNormal) cursor.StepBack();
  return false;
}

// Adds the parse error at the cursor and answers the parse error status.
inline ZnParseStatus ZnFunctionRefuse(ZnScriptCursor& cursor, uint16_t error) {
  Znparseerrors->AddAtScriptCursor(error, cursor);
  return kZnParseError;
}
