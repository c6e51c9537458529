// Waits for the system services.
// Stands in for the system-services object and the socket and file tables
// until those exist: the engine's own path, the processes it started, the
// sockets that keep the engine alive and the interrupt alarm.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnSystemStandIn {
 public:
  bool Initialize() { return true; }
  // The engine's executable path (from /proc/self/exe), forward slashes.
  bool GetEnginePath(ZnStringRef* r_path);
  void ShutdownProcesses() {}
  void Finalize() {}
};

// How many sockets are open (tests set it).
extern uint32_t Znsocketcountstandin;
// Sets the interrupt alarm (0 cancels it).
void ZnSAlarmSetStandIn(double seconds);

// The elevated slave's entry (a helper process started with raised rights).
// It does not exist yet: it answers -1 at once.
int32_t ZnElevatedSlaveMainStandIn(const char* command_line);

// The engine globals of this kind (made at start-up; null before and after).
extern ZnSystemStandIn* Znsystem;
