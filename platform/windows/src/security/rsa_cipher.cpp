// RSA with a key in PEM form and PKCS #1 version 1.5 padding: a public key
// encrypts and recovers what a private key signed; a private key decrypts
// and signs (its "encryption").
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

#include "security/crypto.h"
#include "security/openssl_library.h"

namespace {

// The padding takes 11 bytes; the data must stay below what remains.
constexpr size_t kPaddingSize = 11;

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
  void operator()(BIO* bio) const { BIO_free(bio); }
};

bool Fail(const char* text, bool with_reason, std::string* r_error) {
  *r_error = text;
  std::string reason = ZnOpenSSLTakeErrorReason();
  if (with_reason && !reason.empty()) *r_error += " (SSL error: " + reason + ")";
  return false;
}

}  // namespace

bool ZnCryptoRsa(const ZnRsaRequest& request, std::string* r_output, std::string* r_error, bool* r_out_of_memory) {
  *r_out_of_memory = false;
  r_output->clear();
  if (!ZnOpenSSLStart()) return Fail("error: ssl library initialization failed", false, r_error);
  ERR_clear_error();
  std::unique_ptr<BIO, KeyFree> bio(BIO_new_mem_buf(request.pem.data(), static_cast<int>(request.pem.size())));
  if (bio == nullptr || request.pem.size() > 0x7fffffffu) return Fail("error: invalid key", true, r_error);
  // The passphrase as the password of the key's file; none is the empty one.
  std::string passphrase = request.passphrase != nullptr ? *request.passphrase : std::string();
  std::unique_ptr<EVP_PKEY, KeyFree> key(
      request.public_key ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, passphrase.data())
                         : PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, passphrase.data()));
  if (key == nullptr) return Fail("error: invalid key", true, r_error);
  if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return Fail("error: not an RSA key", true, r_error);
  size_t size = static_cast<size_t>(EVP_PKEY_get_size(key.get()));
  if (request.encrypt ? request.data.size() + kPaddingSize >= size : request.data.size() != size) {
    return Fail(request.encrypt ? "error: message too large" : "error: invalid message size", true, r_error);
  }
  std::unique_ptr<EVP_PKEY_CTX, KeyFree> context(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  std::string output;
  try {
    output.resize(size);
  } catch (const std::bad_alloc&) {
    *r_out_of_memory = true;
    return false;
  }
  const auto* in = reinterpret_cast<const unsigned char*>(request.data.data());
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  size_t done = output.size();
  bool ok = context != nullptr;
  if (ok) {
    if (request.encrypt) {
      ok = (request.public_key ? EVP_PKEY_encrypt_init(context.get()) : EVP_PKEY_sign_init(context.get())) == 1 &&
           EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) == 1 &&
           (request.public_key ? EVP_PKEY_encrypt(context.get(), out, &done, in, request.data.size())
                               : EVP_PKEY_sign(context.get(), out, &done, in, request.data.size())) == 1;
    } else {
      ok = (request.public_key ? EVP_PKEY_verify_recover_init(context.get()) : EVP_PKEY_decrypt_init(context.get())) ==
               1 &&
           EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) == 1 &&
           (request.public_key ? EVP_PKEY_verify_recover(context.get(), out, &done, in, request.data.size())
                               : EVP_PKEY_decrypt(context.get(), out, &done, in, request.data.size())) == 1;
    }
  }
  // A failed decryption says nothing more: why the padding was wrong would
  // tell an attacker about the plain text.
  if (!ok) return Fail("error: SSL operation failed", request.encrypt, r_error);
  output.resize(done);
  *r_output = std::move(output);
  return true;
}
