// Symmetric encryption and decryption by cipher name, with the key itself
// or a password. Password output starts with "Salted__" and the 8 bytes of
// salt; the key and vector come from the password and salt by the MD5
// derivation of one round that stored data relies on.
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>

#include "security/crypto.h"
#include "security/openssl_library.h"

namespace {

// Turns one request into one output string: the cipher is fetched by name, initialised once so
// that its lengths can be set and read, then given its key and vector and run over the whole input
// in one update and a final step. With a password, DeriveKey fills both key and vector, and on
// decryption the salt may come from the input's own header. A failure leaves the output empty and
// is told by *r_failure or by text in *r_error, and sometimes by the false result alone.
constexpr char kSaltMagic[] = "Salted__";
constexpr size_t kMagicSize = 8;
constexpr size_t kSaltSize = 8;
constexpr size_t kHeaderSize = kMagicSize + kSaltSize;
constexpr uint32_t kLargestKeyBits = 2048;
constexpr size_t kVectorSize = 16;

// One deleter with an overload for each handle, so both unique_ptr types below can share it.
struct CipherFree {
  void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Key and vector from the password and salt: each block the MD5 of the
// block before, the password and the salt, one round.
bool DeriveKey(const std::string& password, const unsigned char* salt, unsigned char* key, size_t key_size,
               unsigned char* vector, size_t vector_size) {
  unsigned char block[MD5_DIGEST_LENGTH];
  size_t block_size = 0;
  size_t key_done = 0;
  size_t vector_done = 0;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> digest(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (digest == nullptr) return false;
  // A 32-byte key with a 16-byte vector takes 48 bytes, so three digests of 16: two for the key,
  // the third for the vector.
  while (key_done < key_size || vector_done < vector_size) {
    unsigned int size = 0;
    if (EVP_DigestInit_ex(digest.get(), EVP_md5(), nullptr) != 1 ||
        (block_size > 0 && EVP_DigestUpdate(digest.get(), block, block_size) != 1) ||
        EVP_DigestUpdate(digest.get(), password.data(), password.size()) != 1 ||
        EVP_DigestUpdate(digest.get(), salt, kSaltSize) != 1 || EVP_DigestFinal_ex(digest.get(), block, &size) != 1) {
      return false;
    }
    block_size = size;
    // The vector starts where the key stops, even inside a block: with a 24-byte key the second
    // digest gives 8 bytes to the key and its other 8 to the vector.
    size_t used = 0;
    while (key_done < key_size && used < block_size) key[key_done++] = block[used++];
    while (vector_done < vector_size && used < block_size) vector[vector_done++] = block[used++];
  }
  return true;
}

}  // namespace

bool ZnCryptoCipher(const ZnCipherRequest& request, std::string* r_output, ZnCipherFailure* r_failure,
                    std::string* r_error) {
  *r_failure = kZnCipherFailureNone;
  r_error->clear();
  r_output->clear();
  if (!ZnOpenSSLStart()) {
    *r_error = "ssl library not found";
    return false;
  }
  ERR_clear_error();
  auto fail = [&]() {
    *r_error = ZnOpenSSLTakeErrorReason();
    if (!r_error->empty()) *r_error = " (SSL error: " + *r_error + ")";
    return false;
  };
  // The error queue was emptied just above, so this failure carries no text and leaves *r_failure
  // at none.
  if (request.key_bits > kLargestKeyBits) return fail();
  // Only what the library can make counts as a cipher of that name.
  std::unique_ptr<EVP_CIPHER, CipherFree> cipher(EVP_CIPHER_fetch(nullptr, request.cipher.c_str(), nullptr));
  if (cipher == nullptr) {
    ERR_clear_error();
    *r_failure = kZnCipherFailureUnknownCipher;
    return false;
  }
  std::unique_ptr<EVP_CIPHER_CTX, CipherFree> context(EVP_CIPHER_CTX_new());
  if (context == nullptr) {
    *r_failure = kZnCipherFailureOutOfMemory;
    return false;
  }
  int encrypt = request.decrypt ? 0 : 1;
  // Sets only the cipher and direction; the key length has to be settled before a key goes in, and
  // the lengths read below depend on it.
  if (EVP_CipherInit_ex(context.get(), cipher.get(), nullptr, nullptr, nullptr, encrypt) != 1) return fail();
  if (request.key_bits != 0 &&
      EVP_CIPHER_CTX_set_key_length(context.get(), static_cast<int>(request.key_bits / 8)) != 1) {
    return fail();
  }
  int key_length = EVP_CIPHER_CTX_get_key_length(context.get());
  int vector_length = EVP_CIPHER_CTX_get_iv_length(context.get());
  if (key_length < 0 || key_length > EVP_MAX_KEY_LENGTH || vector_length < 0 || vector_length > EVP_MAX_IV_LENGTH) {
    return fail();
  }
  unsigned char key[EVP_MAX_KEY_LENGTH] = {};
  unsigned char vector[EVP_MAX_IV_LENGTH > kVectorSize ? EVP_MAX_IV_LENGTH : kVectorSize] = {};
  unsigned char salt[kSaltSize] = {};
  const unsigned char* input = reinterpret_cast<const unsigned char*>(request.data.data());
  size_t input_size = request.data.size();
  if (request.password) {
    bool salt_given = request.salt != nullptr && !request.salt->empty();
    if (salt_given) {
      std::memcpy(salt, request.salt->data(), request.salt->size() < kSaltSize ? request.salt->size() : kSaltSize);
    } else if (!request.decrypt && RAND_bytes(salt, kSaltSize) != 1) {
      return fail();
    }
    // The header is stripped even when the caller gave a salt, which then wins over the stored
    // one. Input without the header is all taken as cipher text, with the given salt or eight zero
    // bytes.
    if (request.decrypt && input_size >= kHeaderSize && std::memcmp(input, kSaltMagic, kMagicSize) == 0) {
      if (!salt_given) std::memcpy(salt, input + kMagicSize, kSaltSize);
      input += kHeaderSize;
      input_size -= kHeaderSize;
    }
    if (!DeriveKey(request.key, salt, key, static_cast<size_t>(key_length), vector,
                   static_cast<size_t>(vector_length))) {
      return fail();
    }
  } else {
    if (request.key.size() != static_cast<size_t>(key_length)) {
      *r_failure = kZnCipherFailureKeyLength;
      return false;
    }
    std::memcpy(key, request.key.data(), request.key.size());
  }
  // A given vector replaces the derived one whole. Clearing first keeps derived bytes out of the
  // tail: a 4-byte vector is followed by 12 zeros.
  if (request.iv != nullptr && !request.iv->empty()) {
    std::memset(vector, 0, sizeof vector);
    std::memcpy(vector, request.iv->data(), request.iv->size() < kVectorSize ? request.iv->size() : kVectorSize);
  }
  // The null cipher keeps the one set before, along with its key length.
  if (EVP_CipherInit_ex(context.get(), nullptr, nullptr, key, vector, encrypt) != 1) return fail();
  OPENSSL_cleanse(key, sizeof key);

  size_t block_size = static_cast<size_t>(EVP_CIPHER_CTX_get_block_size(context.get()));
  // An input the length count of the library cannot hold fails as too big.
  if (input_size > 0x7fffff00u - block_size - kHeaderSize) {
    *r_failure = kZnCipherFailureOutOfMemory;
    return false;
  }
  std::string output;
  try {
    // Room for the header, the input and one block of padding: 20 bytes under a password with a
    // 16-byte block reserve 52, and encryption fills 48 of them.
    output.resize(kHeaderSize + input_size + block_size);
  } catch (const std::bad_alloc&) {
    *r_failure = kZnCipherFailureOutOfMemory;
    return false;
  }
  unsigned char* out = reinterpret_cast<unsigned char*>(output.data());
  size_t done = 0;
  if (request.password && !request.decrypt) {
    std::memcpy(out, kSaltMagic, kMagicSize);
    std::memcpy(out + kMagicSize, salt, kSaltSize);
    done = kHeaderSize;
  }
  int count = 0;
  // Empty input goes straight to the final step, which still writes a full block of padding when a
  // padded block mode encrypts.
  if (input_size > 0) {
    if (EVP_CipherUpdate(context.get(), out + done, &count, input, static_cast<int>(input_size)) != 1) return fail();
    done += static_cast<size_t>(count);
  }
  // When a padded mode decrypts, the padding is checked here, so *r_output is filled only after
  // this step succeeds.
  if (EVP_CipherFinal_ex(context.get(), out + done, &count) != 1) return fail();
  done += static_cast<size_t>(count);
  output.resize(done);
  *r_output = std::move(output);
  return true;
}
