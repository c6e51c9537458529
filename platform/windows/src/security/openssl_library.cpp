#include "security/openssl_library.h"

#include <openssl/err.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>

#include "engine/random_math.h"

bool ZnOpenSSLStart() {
  static bool ready = false;
  if (!ready) {
    // The program's own OpenSSL reads no configuration file of the system
    // (one written for another version could change what it does).
    ready = OPENSSL_init_ssl(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr) == 1;
    // The engine's seed goes into the pool as well, counted as no entropy:
    // the library seeds itself from the system.
    if (ready) RAND_add(&Znrandomseed, sizeof Znrandomseed, 0.0);
  }
  return ready;
}

std::string ZnOpenSSLTakeErrorReason() {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return {};
  const char* reason = ERR_reason_error_string(code);
  if (reason != nullptr) return reason;
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}
