// Start-up and shutdown of the object model: it installs its hooks into
// the engine core (the deletion pools, the stack lists and the dispatcher
// that engine start-up makes and shutdown deletes, the open stacks and those
// waiting for deletion), its side of handler calls into the script library
// and the array forms of arrayEncode into the runtime library, registers the
// classes a stack reads its children through, and takes them out again. The
// pools themselves are made when the libraries start (or by
// ZnDeletionPoolsInitialize when nothing starts them).
#pragma once

void ZnObjectsInitialize();
void ZnObjectsFinalize();
