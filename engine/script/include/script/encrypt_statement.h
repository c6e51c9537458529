// The encrypt and decrypt statements: block ciphers with a key or a
// password (and optional salt, vector and key size), and RSA with a public
// or private PEM key. The work is the runtime's Security operations; "it"
// receives the output and the result a failure's text.
#pragma once

#include <cstdint>

#include "script/statement.h"

class ZnExpression;

// Errors of encrypt and decrypt.
enum : uint16_t {
  kZnParseErrorEncryptUsing = 460,
  kZnParseErrorEncryptWith = 461,
  kZnParseErrorEncryptBit = 462,
  kZnParseErrorEncryptSource = 463,
  kZnParseErrorEncryptCipher = 464,
  kZnParseErrorEncryptKey = 465,
  kZnParseErrorEncryptSalt = 466,
  kZnParseErrorEncryptIv = 467,
  kZnParseErrorEncryptKeySize = 468,
  kZnParseErrorEncryptWord = 469,
  kZnExecErrorEncryptOperand = 368,
  kZnExecErrorEncryptSource = 471,
};

// Which RSA key the statement names.
enum : uint32_t {
  kZnEncryptRsaPublicKey = 0,
  kZnEncryptRsaPrivateKey = 2,
};

// ("encrypt" | "decrypt") source "using" cipher "with" ["key" key |
// ["password"] password] ["and" "salt" salt] ["and" "iv" iv] ["at" size "bit"]
// ("encrypt" | "decrypt") source "using" "rsa" "with" ("public" | "private")
// "key" key ["and" "passphrase" passphrase]
class ZnEncryptStatement : public ZnStatement {
 public:
  explicit ZnEncryptStatement(bool is_decrypt) : decrypt(is_decrypt) {}
  ~ZnEncryptStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnExpression* cipher = nullptr;
  ZnExpression* source = nullptr;
  ZnExpression* key = nullptr;
  ZnExpression* key_size = nullptr;
  ZnExpression* salt = nullptr;
  ZnExpression* iv = nullptr;
  bool password = true;
  bool rsa = false;
  uint32_t rsa_key_kind = kZnEncryptRsaPublicKey;
  ZnExpression* rsa_key = nullptr;
  ZnExpression* passphrase = nullptr;
  bool decrypt = false;

 private:
  ZnParseStatus ParseRsa(ZnScriptCursor& cursor);
  ZnParseStatus ParseBlock(ZnScriptCursor& cursor);
  void ExecRsa(ZnExecContext& context);
  void ExecBlock(ZnExecContext& context);
};

// Register decrypt (24) and encrypt (37) with the statement factory.
void ZnEncryptStatementRegister();
