// Start-up and shutdown of the object model: it installs the deletion pools
// into the engine core and its side of handler calls into the script
// library, registers the classes a stack reads its children through, and
// takes them out again. The pools themselves are made by
// engine start-up through the installed hooks (or ZnDeletionPoolsInitialize
// when no engine start-up runs).
#pragma once

void ZnObjectsInitialize();
void ZnObjectsFinalize();
