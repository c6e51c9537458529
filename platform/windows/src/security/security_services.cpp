// The platform's security services: the cryptography of crypto.h behind
// the engine's interface.
#include "engine/security_services.h"

#include "security/crypto.h"
#include "security/openssl_library.h"
#include "system/win32_system.h"

namespace {

// Passes the engine's calls on to the functions of crypto.h with their arguments unchanged; it
// holds no state of its own, so results and errors are exactly what those functions give.
class Security final : public ZnSecurityServices {
 public:
  bool Initialize() override { return ZnOpenSSLStart(); }
  bool Cipher(const ZnCipherRequest& request, std::string* r_output, ZnCipherFailure* r_failure,
              std::string* r_error) override {
    return ZnCryptoCipher(request, r_output, r_failure, r_error);
  }
  bool Rsa(const ZnRsaRequest& request, std::string* r_output, std::string* r_error, bool* r_out_of_memory) override {
    return ZnCryptoRsa(request, r_output, r_error, r_out_of_memory);
  }
  bool ListCiphers(std::string* r_list, std::string* r_error) override { return ZnCryptoListCiphers(r_list, r_error); }
};

}  // namespace

ZnSecurityServices* ZnWin32Security() {
  // Built at the first call and shared by later ones; callers must not delete the pointer they
  // get.
  static Security security;
  return &security;
}
