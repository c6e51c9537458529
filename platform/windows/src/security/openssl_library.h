// The program's own OpenSSL (linked in): its one start for TLS and for the
// ciphers, and the reason text of its oldest queued error.
#pragma once

#include <string>

// Starts the library once; false when it cannot start.
bool ZnOpenSSLStart();
// The reason text of the oldest queued error (which leaves the queue), or
// empty when none is queued; the rest of the queue is cleared.
std::string ZnOpenSSLTakeErrorReason();
