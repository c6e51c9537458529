// The engine module: what extension code reaches of the script side of
// the engine (script objects, their properties and messages, script text,
// a log that scripts watch, the run loop). Its natives are found by name.
#pragma once

#include "foundation/api.h"

// The module's start and stop, called among the standard modules'.
bool ZnEngineModuleInitialize();
void ZnEngineModuleFinalize();

// The script-access lock: while above 0 (a widget handler running without
// a script context) scripts cannot be reached.
extern uint32_t Znscriptaccesslockdepth;

ZN_API ZnTypeInfoRef ZnEngineScriptObjectTypeInfo();

class ZnObject;
class ZnObjectBase;

// A script object value for the object and part (an object of none gives
// one that does not exist).
bool ZnEngineScriptObjectCreate(ZnObjectBase* object, uint32_t part, ZnValueRef* r_value);
// The send and post of script objects, without the script-access lock and
// existence tests (the widget module's own to its host): the arguments are
// a proper list or null; send answers the result (null after an error).
ZnValueRef ZnEngineSendToObject(ZnObject* object, bool is_function, ZnStringRef message, ZnValueRef arguments);
void ZnEnginePostToObject(ZnObject* object, ZnStringRef message, ZnValueRef arguments);

// The property read and write of script objects, as extension code calls
// them (errors left pending).
ZN_API void ZnEngineExecGetPropertyOfScriptObject(ZnStringRef property, ZnValueRef target, ZnValueRef* r_value);
ZN_API void ZnEngineExecSetPropertyOfScriptObject(ZnValueRef value, ZnStringRef property, ZnValueRef target);
