// A read-ahead buffer over a file's stream handle, so that a script reading
// a file line by line does not ask the system for every few bytes. Reads
// are served from the buffer; everything else (writes, seeks, truncation)
// first gives back what was read ahead, so the file sees the position the
// script sees.
#pragma once

#include "engine/stream_handle.h"

// A handle over the file's handle (taken over: closing the new one closes
// it); null when memory runs out (the file's handle is then closed).
ZnSystemFileHandle* ZnFilesBufferedHandleCreate(ZnSystemFileHandle* file);
