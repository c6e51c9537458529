// Waits for script execution to serve start-up, the main loop and shutdown.
// Stands in for what start-up, the main loop and shutdown use of script
// execution until that library exists: script variables and the chain of
// global variables, the two error lists, raising an execution error and the
// lexer's one-token question. Named ...StandIn so that the real ones can
// arrive beside them.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// A script variable: its name (null when unnamed), flags and value (retained;
// null is empty).
struct ZnVariableStandIn {
  ZnNameRef name;
  uint32_t flags;
  ZnValueRef value;
  ZnVariableStandIn* next;
};

bool ZnVariableStandInCreate(ZnNameRef name, ZnVariableStandIn** r_variable);
void ZnVariableStandInDestroy(ZnVariableStandIn* variable);
// Stores the value (retained) in place of the old one.
void ZnVariableStandInSetValue(ZnVariableStandIn* variable, ZnValueRef value);
bool ZnVariableStandInSetNumber(ZnVariableStandIn* variable, double number);
void ZnVariableStandInClear(ZnVariableStandIn* variable);

// Finds the global of that name (caseless) or makes it at the head of the
// chain, empty.
bool ZnGlobalVariableFindOrCreateStandIn(ZnNameRef name, ZnVariableStandIn** r_variable);
// The global of that name, or null.
ZnVariableStandIn* ZnGlobalVariableFindStandIn(const char* name);
// Whether any global variable exists.
bool ZnGlobalVariablesStandInExist();
// Deletes every global variable.
void ZnGlobalVariablesStandInDeleteAll();

// The parse and execution error lists (the lasting ones of start-up, or the
// short-lived ones the system layer reports into).
bool ZnErrorListsStandInCreate();
void ZnErrorListsStandInDestroy();
bool ZnErrorListsStandInExist();

// Raises an execution error on the context: status 0, and the number is kept
// for tests to read.
void ZnExecContextThrowStandIn(ZnExecContext& context, uint16_t error);
uint16_t ZnExecErrorStandInLast();

// Whether the script lexer reads the whole text as one token. The stand-in
// knows identifiers only: a letter, "_" or a byte above 127, then letters,
// digits, "_" or such bytes.
bool ZnScriptLexerStandInIsOneToken(ZnStringRef text);

// The engine globals of this kind (made at start-up; null before and after).
extern ZnVariableStandIn* Znresult;
extern ZnVariableStandIn* Znurlresult;
extern ZnVariableStandIn* Zndialogdata;
extern ZnVariableStandIn* Znmsgvariable;
extern ZnVariableStandIn* Zneachvariable;
