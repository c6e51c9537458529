// The system services of this platform: the implementation of the engine's
// system-services interface over our own layer of Windows services
// (platform/winapi). Paths keep the host's form: engine paths and native
// paths both use "/", so that the conversions between them change nothing
// (a "\" is an ordinary character of a file name here).
#pragma once

#include <cstdint>

#include "engine/system_interface.h"

// Makes the system object of this platform.
ZnSystemInterface* ZnWin32SystemCreate();
// Installs this platform's system-services hooks (its system object, its
// sockets, its alarm and its elevated helper) before the engine starts, and
// takes them out again.
void ZnWin32SystemInstall();
void ZnWin32SystemRemove();

// Splits a command line by the Windows rules and joins arguments back into
// one, quoting each so that the split gives it back unchanged; false for a
// program name that holds a double quote (no command line can carry it).
bool ZnWin32JoinCommandLine(const char* const* arguments, int count, char** r_line);

// Seams for tests. The clock's tick counter (milliseconds, wrapping at
// 2^32) comes from the source instead of the system's (null: the system's
// again).
void ZnWin32SetTickSource(uint32_t (*source)());
// Starts the alarm's timer with the period, with or without a user
// interface (SetAlarm starts it only with one); 0 stops it.
void ZnWin32StartAlarm(double seconds);
// The running timer's period in milliseconds; 0 when none runs.
uint32_t ZnWin32AlarmPeriod();
// The resolver's configuration file that names the DNS servers (null: the
// system's, /etc/resolv.conf).
void ZnWin32SetResolverConfigurationPath(const char* path);
// Elevated starts go through the helper even when the engine runs as root
// (which otherwise starts them plainly).
void ZnWin32ElevateEvenAsRoot(bool always);
