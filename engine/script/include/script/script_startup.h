// Start-up and shutdown of the script library: the error lists, the
// operator and statement factories, the parser's node services, the result
// variable and the engine's "msg" and "each" globals.
#pragma once

bool ZnScriptInitialize();
void ZnScriptFinalize();

// The error lists, and the globals "msg" (the message box) and "each": made
// when missing (ZnScriptInitialize does), and deleted with the result, the
// watches and breakpoints and every other global (engine shutdown does).
bool ZnScriptCreateEngineVariables();
void ZnScriptDeleteEngineVariables();

// Installs the script library's hooks into the engine core (its start and
// stop, the globals of start-up, its variables and error lists, the result,
// conversions, errors, the lexer's one-token question and the debugger's
// letting go), and takes them out again.
void ZnScriptInstallHooks();
void ZnScriptRemoveHooks();
