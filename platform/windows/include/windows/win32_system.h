// The system services of this platform: the implementation of the engine's
// system-services interface over our own layer of Windows services
// (platform/winapi). Paths keep the host's form: engine paths and native
// paths both use "/", so that the conversions between them change nothing
// (a "\" is an ordinary character of a file name here).
#pragma once

#include "engine/system_interface.h"

// Makes the system object of this platform.
ZnSystemInterface* ZnWin32SystemCreate();
// Installs this platform's system-services hooks (its system object; it has
// no sockets, alarm or elevated helper yet) before the engine starts, and
// takes them out again.
void ZnWin32SystemInstall();
void ZnWin32SystemRemove();

// Splits a command line by the Windows rules and joins arguments back into
// one, quoting each so that the split gives it back unchanged; false for a
// program name that holds a double quote (no command line can carry it).
bool ZnWin32JoinCommandLine(const char* const* arguments, int count, char** r_line);
