// The wait of the screen: the sockets and the extra descriptors.
#include <poll.h>

#include <cerrno>
#include <climits>
#include <cmath>

#include "system/win32_system.h"

bool ZnWin32System::WaitForSockets(double seconds, const int* extra_descriptors, uint32_t extra_count,
                                   uint32_t* r_ready) {
  *r_ready = 0;
  pollfd probes[32];
  uint32_t count = extra_count < 32 ? extra_count : 32;
  for (uint32_t i = 0; i < count; ++i) probes[i] = {extra_descriptors[i], POLLIN, 0};
  double milliseconds = seconds > 0 ? std::ceil(seconds * 1000.0) : 0.0;
  int timeout = milliseconds >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(milliseconds);
  int ready = poll(probes, count, timeout);
  if (ready < 0 && errno != EINTR) SetErrno(errno);
  if (ready > 0) {
    for (uint32_t i = 0; i < count; ++i)
      if (probes[i].fd >= 0 && (probes[i].revents & (POLLIN | POLLHUP)) != 0) *r_ready |= 1u << i;
  }
  return false;
}
