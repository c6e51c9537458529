// The cipher names of the library in its sorted order, each with its key
// length in bits when the library can make it.
#include <openssl/evp.h>
#include <openssl/objects.h>

#include <cctype>
#include <cstdio>

#include "security/crypto.h"
#include "security/openssl_library.h"

namespace {

void AddName(const OBJ_NAME* name, void* list) {
  auto* lines = static_cast<std::string*>(list);
  if (name == nullptr || name->name == nullptr || !std::islower(static_cast<unsigned char>(name->name[0]))) return;
  if (!lines->empty()) *lines += '\n';
  *lines += name->name;
  if (EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name->name, nullptr)) {
    char bits[16];
    std::snprintf(bits, sizeof bits, ",%d", EVP_CIPHER_get_key_length(cipher) * 8);
    *lines += bits;
    EVP_CIPHER_free(cipher);
  }
}

}  // namespace

bool ZnCryptoListCiphers(std::string* r_list, std::string* r_error) {
  r_list->clear();
  if (!ZnOpenSSLStart()) {
    *r_error = "ssl library not found";
    return false;
  }
  OBJ_NAME_do_all_sorted(OBJ_NAME_TYPE_CIPHER_METH, AddName, r_list);
  ZnOpenSSLTakeErrorReason();
  return true;
}
