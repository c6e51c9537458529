// The files module's existence tests of "there is": files, folders and
// open processes. Each raises the secure-mode error of its category when
// that is forbidden; an empty path is neither a file nor a folder.
#pragma once

#include "engine/exec_context.h"
#include "foundation/api.h"

void ZnFilesEvalThereIsAFile(ZnExecContext& context, ZnStringRef path, bool* r_result);
void ZnFilesEvalThereIsNotAFile(ZnExecContext& context, ZnStringRef path, bool* r_result);
void ZnFilesEvalThereIsAFolder(ZnExecContext& context, ZnStringRef path, bool* r_result);
void ZnFilesEvalThereIsNotAFolder(ZnExecContext& context, ZnStringRef path, bool* r_result);
// Whether the table of processes the scripts opened holds the name.
void ZnFilesEvalThereIsAProcess(ZnExecContext& context, ZnStringRef name, bool* r_result);
void ZnFilesEvalThereIsNotAProcess(ZnExecContext& context, ZnStringRef name, bool* r_result);
