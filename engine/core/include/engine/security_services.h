// The cryptography of the system services as the script runtime's Security
// operations use it: symmetric ciphers with a key or a password (the
// "Salted__" format), RSA with PEM keys, and the list of ciphers. The
// platform installs it with its system-services hooks
// (system_services_hooks.h); ZnSSecurity answers null without it, and the
// operations then answer "ssl library not found".
//
// Data travels as bytes (the native characters of the script's strings).
#pragma once

#include <cstdint>
#include <string>

// What a cipher operation failed with, besides a text of the library's.
enum ZnCipherFailure : uint32_t {
  kZnCipherFailureNone = 0,
  kZnCipherFailureUnknownCipher = 789,
  kZnCipherFailureKeyLength = 790,
  kZnCipherFailureOutOfMemory = 791,
};

struct ZnCipherRequest {
  bool decrypt = false;
  std::string cipher;
  std::string data;
  // The key itself, or the password the key is derived from.
  std::string key;
  bool password = false;
  // 0: the cipher's own key length.
  uint32_t key_bits = 0;
  // Either may be absent; a salt only counts with a password.
  const std::string* salt = nullptr;
  const std::string* iv = nullptr;
};

struct ZnRsaRequest {
  bool encrypt = false;
  // The key is a public one (else a private one).
  bool public_key = false;
  std::string data;
  std::string pem;
  // Absent: the empty passphrase.
  const std::string* passphrase = nullptr;
};

class ZnSecurityServices {
 public:
  ZnSecurityServices() = default;
  ZnSecurityServices(const ZnSecurityServices&) = delete;
  ZnSecurityServices& operator=(const ZnSecurityServices&) = delete;
  virtual ~ZnSecurityServices() = default;

  // Makes the library ready once; false when it cannot be.
  virtual bool Initialize() = 0;
  // The output bytes; on failure the failure code, or the text (which may
  // be empty when the library gave none).
  virtual bool Cipher(const ZnCipherRequest& request, std::string* r_output, ZnCipherFailure* r_failure,
                      std::string* r_error) = 0;
  // The output bytes, or the error text; out of memory sets the flag.
  virtual bool Rsa(const ZnRsaRequest& request, std::string* r_output, std::string* r_error,
                   bool* r_out_of_memory) = 0;
  // The lines "name,bits" (the bare name when the library cannot make the
  // cipher), joined by line feeds; else the error text.
  virtual bool ListCiphers(std::string* r_list, std::string* r_error) = 0;
};

ZnSecurityServices* ZnSSecurity();
