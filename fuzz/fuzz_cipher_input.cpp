// Data to decrypt and keys to read come from outside: any bytes decrypted
// with a password (a "Salted__" header or not, split at any length) or a
// key, and any text read as a PEM key, fail cleanly or give no more than
// they were given.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "security/crypto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size < 8192 ? size : 8192);
  std::string output;
  std::string error;
  ZnCipherFailure failure = kZnCipherFailureNone;

  ZnCipherRequest request;
  request.decrypt = true;
  request.cipher = "aes-128-cbc";
  request.password = true;
  request.key = "password";
  request.data = input;
  if (ZnCryptoCipher(request, &output, &failure, &error)) {
    FuzzCheck(output.size() <= input.size(), "a decryption gives no more than it was given");
  }
  // With the salt given, and with a short one.
  std::string salt = input.substr(0, input.size() % 9);
  request.salt = &salt;
  ZnCryptoCipher(request, &output, &failure, &error);
  request.salt = nullptr;
  request.password = false;
  request.key = "0123456789abcdef";
  std::string vector = input.substr(0, input.size() % 17);
  request.iv = &vector;
  if (ZnCryptoCipher(request, &output, &failure, &error)) {
    FuzzCheck(output.size() <= input.size(), "a decryption gives no more than it was given");
  }

  ZnRsaRequest rsa;
  rsa.pem = input;
  rsa.data = std::string(256, 'x');
  bool out_of_memory = false;
  for (bool public_key : {true, false}) {
    rsa.public_key = public_key;
    if (ZnCryptoRsa(rsa, &output, &error, &out_of_memory)) {
      FuzzCheck(output.size() <= rsa.data.size(), "a decryption gives no more than it was given");
    }
  }
  return 0;
}
