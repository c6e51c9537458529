// The cryptography behind the platform's security services.
#pragma once

#include <string>

#include "engine/security_services.h"

// Each function starts OpenSSL itself when needed, hands its results back through the r_ pointers
// and returns false on failure.
bool ZnCryptoCipher(const ZnCipherRequest& request, std::string* r_output, ZnCipherFailure* r_failure,
                    std::string* r_error);
bool ZnCryptoRsa(const ZnRsaRequest& request, std::string* r_output, std::string* r_error, bool* r_out_of_memory);
bool ZnCryptoListCiphers(std::string* r_list, std::string* r_error);
