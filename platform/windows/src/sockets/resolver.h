// Host names resolved to IPv4 addresses on a small pool of worker threads;
// each answer comes back to the main thread through the notify queue.
#pragma once

#include <netinet/in.h>

#include <functional>
#include <string>
#include <vector>

struct ZnLookup {
  std::string host;
  // Set on the main thread when the answer has come.
  bool done = false;
  bool success = false;
  std::vector<in_addr> addresses;
  // Run on the main thread with the answer (may be empty).
  std::function<void(ZnLookup&)> completion;
  // A blocking waiter that gave up: the answer is dropped when it comes.
  bool abandoned = false;
  // Freed after the completion unless a blocking waiter frees it.
  bool waited_for = false;
};

// Starts the lookup (taken over); false when it cannot start (the lookup
// is freed). A numeric address needs no worker: its answer still comes
// through the notify queue.
bool ZnResolverStart(ZnLookup* lookup);
// Waits (letting the main loop's work run) until the lookup's answer came;
// false when the wait was given up (quitting), the lookup then abandoned.
// Frees the lookup either way after handing back its answer.
bool ZnResolverWait(ZnLookup* lookup, bool* r_success, std::vector<in_addr>* r_addresses);
// Stops the workers once their lookups are done (engine shutdown).
void ZnResolverStop();
// The address of a host, blocking; false when it does not resolve.
bool ZnResolveHostBlocking(const std::string& host, in_addr* r_address);
