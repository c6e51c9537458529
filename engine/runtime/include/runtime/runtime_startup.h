// Start-up of the runtime library: binds its modules (runtime_frame.h) for
// the script library, and hands over the operations that the operator nodes
// and the arithmetic statements call on every evaluation.
#pragma once

void ZnRuntimeInitialize();
void ZnRuntimeFinalize();
