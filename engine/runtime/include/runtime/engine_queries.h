// The Engine module's queries: where the engine runs (environment, machine,
// system, processor, address, the last system error, the command line),
// the running handler (its parameters, "me", the target, value), the name
// lists of the language and of the running script, and UUIDs. Each follows
// the calling shape of runtime_frame.h.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnObjectBase;

// Execution errors of the queries.
enum : uint16_t {
  kZnExecErrorValueText = 618,
  kZnExecErrorUuidNamespace = 787,
  kZnExecErrorUuidRandom = 789,
  kZnExecErrorCommandArgumentIndex = 862,
};

// ---- Where the engine runs ----------------------------------------------------

// The running mode's name: "installer".
void ZnEngineEvalEnvironment(ZnExecContext& context, ZnNameRef* r_name);
// From uname: the hardware name ("x86_64") for the machine and the
// processor, the system's name and release for the system version.
void ZnEngineEvalMachine(ZnExecContext& context, ZnStringRef* r_machine);
void ZnEngineEvalSystemVersion(ZnExecContext& context, ZnStringRef* r_version);
void ZnEngineEvalProcessor(ZnExecContext& context, ZnNameRef* r_processor);
// "host:program path" (the host name cut to 64 characters).
void ZnEngineGetAddress(ZnExecContext& context, ZnStringRef* r_address);
// The number of the last error the system services reported.
void ZnEngineEvalSysError(ZnExecContext& context, uint32_t* r_error);
// Whether the interrupt flag is set.
void ZnEngineEvalInterrupt(ZnExecContext& context, bool* r_interrupt);
// The program's name and its arguments (an array from 1), as start-up kept
// them; empty when it kept none.
void ZnEngineEvalCommandName(ZnExecContext& context, ZnStringRef* r_name);
void ZnEngineEvalCommandArguments(ZnExecContext& context, ZnArrayRef* r_arguments);
// Argument n (from 1), empty beyond the last; n = 0 raises error 862.
void ZnEngineEvalCommandArgumentAtIndex(ZnExecContext& context, uint32_t index, ZnStringRef* r_argument);

// ---- The running handler ---------------------------------------------------------

// Parameter n: 0 the handler's name, beyond the count empty (and empty
// outside a handler).
void ZnEngineEvalParam(ZnExecContext& context, int32_t index, ZnValueRef* r_value);
void ZnEngineEvalParamCount(ZnExecContext& context, int32_t* r_count);
// The handler's name, a blank (a command) or "(" (a function), each
// parameter's text in double quotes separated by commas, and ")" for a
// function; empty outside a handler.
void ZnEngineEvalParams(ZnExecContext& context, ZnStringRef* r_params);
// The running object's text for a field or a button, else its name.
void ZnEngineEvalMe(ZnExecContext& context, ZnStringRef* r_me);
// The target's name, and the target's text for a field (else its name);
// empty when there is no target or it is gone.
void ZnEngineEvalTarget(ZnExecContext& context, ZnStringRef* r_target);
void ZnEngineEvalTargetContents(ZnExecContext& context, ZnStringRef* r_contents);
// The text evaluated as an expression in the running context (null or
// empty text gives empty); error 618 with the text when it fails.
void ZnEngineEvalValue(ZnExecContext& context, ZnStringRef text, ZnValueRef* r_value);
// The same in a copy of the context whose object is the given one.
void ZnEngineEvalValueWithObject(ZnExecContext& context, ZnStringRef text, ZnObjectBase* object, uint32_t part,
                                 ZnValueRef* r_value);

// ---- Name lists -------------------------------------------------------------------

// The language's words, one a line, in table order: the commands, the
// constants, the functions and the properties.
void ZnEngineEvalCommandNames(ZnExecContext& context, ZnStringRef* r_names);
void ZnEngineEvalConstantNames(ZnExecContext& context, ZnStringRef* r_names);
void ZnEngineEvalFunctionNames(ZnExecContext& context, ZnStringRef* r_names);
void ZnEngineEvalPropertyNames(ZnExecContext& context, ZnStringRef* r_names);
// The globals that hold a value, separated by commas.
void ZnEngineEvalGlobalNames(ZnExecContext& context, ZnStringRef* r_names);
// The running handler's locals, separated by commas (outside a handler the
// script's locals).
void ZnEngineEvalLocalNames(ZnExecContext& context, ZnStringRef* r_names);
// In a handler three lines: its parameters, its locals and its globals;
// outside one two: the script's locals and constants. Names are separated
// by commas.
void ZnEngineEvalVariableNames(ZnExecContext& context, ZnStringRef* r_names);

// ---- UUIDs --------------------------------------------------------------------------

// A random (version 4) UUID; error 789 when no random bytes come.
void ZnEngineEvalUuid(ZnExecContext& context, ZnStringRef* r_uuid);
// The name-based UUIDs (version 3 over MD5, version 5 over SHA-1) of the
// name's native bytes in the namespace; error 787 when the namespace is no
// UUID.
void ZnEngineEvalUuidMd5(ZnExecContext& context, ZnStringRef name_space, ZnStringRef name, ZnStringRef* r_uuid);
void ZnEngineEvalUuidSha1(ZnExecContext& context, ZnStringRef name_space, ZnStringRef name, ZnStringRef* r_uuid);
