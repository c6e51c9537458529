// The installer's operations behind the "_internal" verbs
// (script/internal_statement.h), shared by the file that installs them.
#pragma once

#include "foundation/api.h"

class ZnExecContext;

// ---- The payload verbs (payload_verbs.cpp) ------------------------------------------

bool ZnVerbPayloadIsOpen();
void ZnVerbPayloadOpen(ZnExecContext& context, ZnStringRef path);
void ZnVerbPayloadClose(ZnExecContext& context);
void ZnVerbPayloadList(ZnExecContext& context);
void ZnVerbPayloadDescribe(ZnExecContext& context, ZnStringRef item);
void ZnVerbPayloadExtract(ZnExecContext& context, ZnStringRef item, ZnStringRef file);
void ZnVerbPayloadPatch(ZnExecContext& context, ZnStringRef item, ZnStringRef base, ZnStringRef file);
// Closes the archive at shutdown, whatever a script left open.
void ZnVerbPayloadCloseAtExit();

// ---- The utility verbs (utility_verbs.cpp) ---------------------------------------------

void ZnVerbListTasksWithModule(ZnExecContext& context, ZnStringRef path);
void ZnVerbCanDeleteKey(ZnExecContext& context, ZnStringRef key);
void ZnVerbCanDeleteFile(ZnExecContext& context, ZnStringRef path);
void ZnVerbShowBalloon(ZnExecContext& context, ZnStringRef title, ZnStringRef text);

// ---- Shared helpers ----------------------------------------------------------------

// The path as a native (UTF-8) C string, which the caller frees with
// ZnMemoryDeallocate; null when it cannot be converted (no error left
// pending).
char* ZnVerbNativePath(ZnStringRef path);
