// The process's command line as foundation values: the program's name, its
// arguments and the file name, captured from the process or set by the host.
#pragma once

#include "foundation/api.h"

// Copies of the stored values, or kZnEmptyString / kZnEmptyProperList when
// none is stored.
ZN_API bool ZnSCommandLineGetName(ZnStringRef* r_name);
ZN_API bool ZnSCommandLineGetFilename(ZnStringRef* r_filename);
ZN_API bool ZnSCommandLineGetArguments(ZnProperListRef* r_arguments);

// Keep the very value given (one more reference). Always true.
ZN_API bool ZnSCommandLineSetName(ZnStringRef name);
ZN_API bool ZnSCommandLineSetFilename(ZnStringRef filename);
ZN_API bool ZnSCommandLineSetArguments(ZnProperListRef arguments);

// Captures argv-style elements whose bytes are UTF-8: the first is the name,
// the rest the arguments.
ZN_API bool ZnSCommandLineCapture(uint32_t count, const char* const* elements);
// Captures the process's own command line as the system keeps it (on Linux
// /proc/self/cmdline). False with nothing pending when it cannot be read.
ZN_API bool ZnSCommandLineCaptureWindows();
