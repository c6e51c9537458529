// Values crossing between scripts and extension modules: a module's value
// becomes a script value (arrays only, for lists and records), and a script
// value becomes a value of the type a module declares. Each works in place
// on a slot that holds one reference.
#pragma once

#include "engine/exec_context.h"
#include "foundation/api.h"

// Fails with the generic error "unrepresentable value".
bool ZnExtensionConvertToScriptValue(ZnExecContext& context, ZnValueRef* x_slot);
// Fails with the generic error "cannot convert value" when the value does
// not convert.
bool ZnExtensionConvertFromScriptValue(ZnExecContext& context, ZnTypeInfoRef type, ZnValueRef* x_slot);
// False only on a real failure; a value that does not fit leaves
// *r_converted false.
bool ZnExtensionTryConvertFromScriptValue(ZnExecContext& context, ZnTypeInfoRef type, ZnValueRef* x_slot,
                                          bool* r_converted);
// Names become strings, also inside arrays (copied only when changed);
// *r_replacement is null when nothing changed.
bool ZnExtensionNamesToStrings(ZnValueRef value, ZnValueRef* r_replacement);
// Replaces a held value: nothing when both are the same, else the new one
// is retained and the old released.
void ZnValueAssign(ZnValueRef* x_slot, ZnValueRef value);
