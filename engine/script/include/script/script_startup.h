// Start-up and shutdown of the script library: the error lists, the
// operator and statement factories, the parser's node services, the result
// variable and the engine's "msg" and "each" globals.
#pragma once

bool ZnScriptInitialize();
void ZnScriptFinalize();
