// What the engine core asks of the platform's system services besides the
// operations of the system object itself (system_interface.h): making that
// object, the sockets that keep the engine running and their closing at
// shutdown, the alarm that makes running scripts look for an interrupt, and
// the entry of the elevated helper process.
//
// The platform installs its table before the engine starts
// (ZnEngineSetSystemServicesHooks). Without one, or for an entry left null,
// there is no system object (the forwarders of system_services.h fail), no
// socket is open, there is no alarm to set, and the elevated helper cannot
// run (it ends at once with -1).
#pragma once

#include <cstdint>

class ZnSecurityServices;
class ZnSocketServices;
class ZnSystemInterface;

struct ZnEngineSystemServicesHooks {
  // A new system object (ZnSystemCreate); null when memory runs out.
  ZnSystemInterface* (*create_system)() = nullptr;
  // How many sockets are open; deleting every one of them, the last first.
  uint32_t (*count_open_sockets)() = nullptr;
  void (*close_all_sockets)() = nullptr;
  // Sets the interrupt alarm; 0 cancels it.
  void (*set_alarm)(double seconds) = nullptr;
  // The elevated helper's main: its exit code.
  int32_t (*elevated_slave_main)(const char* command_line) = nullptr;
  // The sockets that the script runtime's network operations use.
  ZnSocketServices* (*socket_services)() = nullptr;
  // The ciphers and RSA of the Security operations.
  ZnSecurityServices* (*security_services)() = nullptr;
};

// Installs the table (the caller's, which must outlive its use); null
// removes it.
void ZnEngineSetSystemServicesHooks(const ZnEngineSystemServicesHooks* hooks);

// What the engine calls, each answering as without system services when its
// entry is missing.
// A new system object in *r_system: null when no platform is installed;
// false (out of memory pending) when the platform could not make one.
bool ZnSSystemCreate(ZnSystemInterface** r_system);
uint32_t ZnSSocketsCount();
void ZnSSocketsCloseAll();
void ZnSAlarmSet(double seconds);
int32_t ZnElevatedSlaveMain(const char* command_line);
