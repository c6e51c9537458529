// What the interpreter's entry points share inside the machine.
#pragma once

#include "interpreter/frame.h"

// A frame for the handler in the instance, or null with an error pending.
ZnScriptFrame* ZnScriptMakeFrame(ZnScriptInstance* instance, ZnScriptDefinition* definition);
void ZnScriptDestroyFrame(ZnScriptFrame* frame);
// Runs from the outermost frame until it returns (it is then destroyed) or
// an error unwinds every frame. The outside caller's argument array gets
// the out and in-out values.
bool ZnScriptRun(ZnScriptFrame* outermost, ZnValueRef* x_arguments, ZnValueRef* r_result);
// Whether the handler value is one the machine made, with its context.
bool ZnScriptHandlerValueIsOurs(ZnHandlerRef handler, ZnScriptInstance** r_instance,
                                ZnScriptDefinition** r_definition);
