// The Engine module's operations about messages, the script lists, waiting
// and quitting: send, call and dispatch along the message path, messages
// sent in a time and their cancelling, the front, back and library scripts,
// the waits of the "wait" command, quit and assert. Every operation follows
// the calling shape of runtime_frame.h.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnExpression;
class ZnObjectBase;
class ZnParameter;

// Execution errors of the module.
enum : uint16_t {
  kZnExecErrorDispatchAborted = 240,
  kZnExecErrorInsertScriptParse = 265,
  kZnExecErrorSendFailed = 529,
  kZnExecErrorStackNotFound = 568,
  kZnExecErrorWaitInterrupted = 624,
  kZnExecErrorWaitCondition = 625,
  kZnExecErrorDispatchFailed = 675,
  kZnExecErrorTooManyPendingMessages = 807,
  kZnExecErrorLibraryScriptParse = 845,
};

// Kinds of dispatch (the handler kinds it reaches).
enum : uint32_t {
  kZnDispatchCommand = 1,
  kZnDispatchFunction = 2,
};

// ---- Messages ---------------------------------------------------------------

// The message text is a name, a blank and parameters separated by commas
// (commas inside double quotes do not separate); each parameter is evaluated
// as an expression, or passed as its text when it does not evaluate. The
// target null is the running object. Send makes the target the target of the
// message; call keeps the caller's. A message nobody handles runs as a
// statement in the target, unless the target keeps a private handler of
// that name (error 529, as for a failure along the path).
void ZnEngineExecSend(ZnExecContext& context, ZnStringRef message, ZnObjectBase* target);
void ZnEngineExecCall(ZnExecContext& context, ZnStringRef message, ZnObjectBase* target);
// Runs the text as statements in the target (null: the running object).
void ZnEngineExecSendScript(ZnExecContext& context, ZnStringRef script, ZnObjectBase* target);
// Queues the message for the target at now + the delay in the unit (129
// milliseconds, 191 seconds, 236 ticks); the result becomes the new
// message's id. Error 807 once 65536 messages are pending.
void ZnEngineExecSendInTime(ZnExecContext& context, ZnStringRef message, ZnObjectBase* target, double delay,
                            uint32_t unit);
// The front scripts, then the target's own handling (kind 1 command or
// 2 function); "it" becomes "handled", "passed", "unhandled" or empty.
void ZnEngineExecDispatch(ZnExecContext& context, uint32_t kind, ZnNameRef message, ZnObjectBase* target,
                          ZnParameter* parameters);
// Removes the pending message with that id; 0 and unknown ids do nothing.
void ZnEngineExecCancelMessage(ZnExecContext& context, int32_t id);
// One line per pending message sent by a script whose object exists: id,
// due time, name and the object's long id, separated by commas.
void ZnEngineEvalPendingMessages(ZnExecContext& context, ZnValueRef* r_list);

// "the result": a copy of the result variable's value.
void ZnEngineEvalResult(ZnExecContext& context, ZnValueRef* r_value);

// ---- Front, back and library scripts ---------------------------------------------

void ZnEngineEvalFrontScripts(ZnExecContext& context, ZnValueRef* r_list);
void ZnEngineEvalBackScripts(ZnExecContext& context, ZnValueRef* r_list);
// The object's script must parse (error 265); the object moves to the end
// of the list.
void ZnEngineExecInsertScriptOfObjectInto(ZnExecContext& context, ZnObjectBase* object, bool front);
void ZnEngineExecRemoveScriptOfObjectFrom(ZnExecContext& context, ZnObjectBase* object, bool front);
void ZnEngineExecRemoveAllScriptsFrom(ZnExecContext& context, bool front);
// The stack moves to the end of the library list and hears "libraryStack".
void ZnEngineExecStartUsingStack(ZnExecContext& context, ZnObjectBase* stack);
// By name as seen from the default stack (error 568 when none; error 845
// when its script does not parse).
void ZnEngineExecStartUsingStackByName(ZnExecContext& context, ZnStringRef name);
// The stack leaves the library list and hears "releaseStack".
void ZnEngineExecStopUsingStack(ZnExecContext& context, ZnObjectBase* stack);
void ZnEngineExecStopUsingStackByName(ZnExecContext& context, ZnStringRef name);
// "stacksInUse": the short names of the library stacks, newest first.
void ZnEngineGetStacksInUse(ZnExecContext& context, ZnStringRef* r_names);

// ---- Waiting ------------------------------------------------------------------------

// Waits the duration in the unit (ticks unless given), dispatching messages
// when asked; error 624 when the wait is interrupted.
void ZnEngineExecWaitFor(ZnExecContext& context, double duration, uint32_t unit, bool with_messages);
// "wait with messages": until the first event handled (at most the engine's
// main-loop wait). The second row of "Engine.WaitFor".
void ZnEngineExecWaitForMessages(ZnExecContext& context);
// Until the condition is true (until) or false (while), looking again every
// quarter of a second; error 625 when it does not evaluate.
void ZnEngineExecWaitUntil(ZnExecContext& context, ZnExpression* condition, bool with_messages);
void ZnEngineExecWaitWhile(ZnExecContext& context, ZnExpression* condition, bool with_messages);

// ---- Quit and assert ----------------------------------------------------------------

// Asks the default stack's card with "shutDownRequest" (a handler that
// handles it keeps the engine running), tells it "shutDown", then ends the
// run with the exit code.
void ZnEngineExecQuit(ZnExecContext& context, int32_t exit_code);
// Kinds of assert.
enum : uint32_t {
  kZnAssertPlain = 0,
  kZnAssertTrue = 1,
  kZnAssertFalse = 2,
  kZnAssertSuccess = 3,
  kZnAssertFailure = 4,
};
// A failing assertion empties the execution error list and sends
// "assertError" to the running object.
void ZnEngineExecAssert(ZnExecContext& context, uint32_t kind, bool evaluated, bool value);
