// The default cursor a script set through "defaultcursor" (a
// ZnCursorRecord: an entry of the engine's cursor table, or the cursor made
// from an image), which the stack windows and the backdrop show in place of
// their own while no cursor is locked; null while none is set. Engine
// start-up and ZnEngineClearGlobals leave it null.
#pragma once

extern void* Zndefaultcursor;
