// Waits for the sockets, the interrupt alarm and the elevated slave of the system services.
// Stands in for them: the count of sockets that keep the engine alive, the
// alarm that makes running scripts poll for interrupts, and the entry of the
// elevated helper process.
#pragma once

#include <cstdint>

// How many sockets are open (tests set it).
extern uint32_t Znsocketcountstandin;
// Sets the interrupt alarm (0 cancels it).
void ZnSAlarmSetStandIn(double seconds);

// The elevated slave's entry (a helper process started with raised rights).
// It does not exist yet: it answers -1 at once.
int32_t ZnElevatedSlaveMainStandIn(const char* command_line);
