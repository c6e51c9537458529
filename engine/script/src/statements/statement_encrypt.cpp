// The encrypt and decrypt statements.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/encrypt_statement.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/expression_parser.h"
#include "script/runtime_binding.h"
#include "script/statement_factory.h"

namespace {

// Key sizes past this fit no cipher: the statement empties "it" and says so.
constexpr uint32_t kLargestKeySize = 65535;

using BlockWithPassword = void (*)(ZnExecContext&, ZnStringRef, ZnNameRef, ZnStringRef, ZnStringRef, ZnStringRef,
                                   uint32_t);
using BlockWithKey = void (*)(ZnExecContext&, ZnStringRef, ZnNameRef, ZnStringRef, ZnStringRef, uint32_t);
using Rsa = void (*)(ZnExecContext&, ZnStringRef, bool, ZnStringRef, ZnStringRef);

// One lookup per operation: [encrypt or decrypt].
ZnMethodLookup s_with_password[2];
ZnMethodLookup s_with_key[2];
ZnMethodLookup s_rsa[2];

// Indexed by the decrypt flag, like the lookups above: false converts to 0 and picks the encrypt
// name, true to 1 and the decrypt name. The order within each pair matters.
constexpr const char* kWithPassword[2] = {"Security.BlockEncryptWithPassword", "Security.BlockDecryptWithPassword"};
constexpr const char* kWithKey[2] = {"Security.BlockEncryptWithKey", "Security.BlockDecryptWithKey"};
constexpr const char* kRsa[2] = {"Security.RsaEncrypt", "Security.RsaDecrypt"};

constexpr uint32_t kStatementIdDecrypt = 24;
constexpr uint32_t kStatementIdEncrypt = 37;

// Registered for both ids, so the id decides the direction: 24 makes a decrypt node, 37 an encrypt
// node.
ZnStatement* NewEncrypt(uint32_t id) { return new (std::nothrow) ZnEncryptStatement(id == kStatementIdDecrypt); }

// Adds the error at the cursor and answers the parse failure.
ZnParseStatus Refuse(ZnScriptCursor& cursor, uint16_t code) {
  Znparseerrors->AddAtScriptCursor(code, cursor);
  return kZnParseError;
}

// One operand (a factor, so that a following "and" is not read as the
// operator); the code when there is none.
bool ParseOperand(ZnScriptCursor& cursor, ZnExpression** r_expression) {
  // The true asks for a factor. The source and the cipher are parsed with false there, as full
  // expressions, because no "and" follows them in the syntax.
  return ZnScriptCursorParseExpressionOrNothing(cursor, true, false, r_expression);
}

}  // namespace

ZnEncryptStatement::~ZnEncryptStatement() {
  // The node owns all its expressions. A parse fills the source and one of two groups: cipher,
  // key, key_size, salt and iv for a block cipher, or rsa_key and passphrase for RSA.
  delete cipher;
  delete source;
  delete key;
  delete key_size;
  delete salt;
  delete iv;
  delete rsa_key;
  delete passphrase;
}

ZnParseStatus ZnEncryptStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, false, &source))
    return Refuse(cursor, kZnParseErrorEncryptSource);
  if (!cursor.SkipWord("using")) return Refuse(cursor, kZnParseErrorEncryptUsing);
  // Tested before the cipher expression, so the bare word "rsa" after "using" selects the RSA form
  // instead of being read as a cipher name.
  if (cursor.SkipWord("rsa")) {
    rsa = true;
  } else if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, false, &cipher)) {
    return Refuse(cursor, kZnParseErrorEncryptCipher);
  }
  if (!cursor.SkipWord("with")) return Refuse(cursor, kZnParseErrorEncryptWith);
  // Both forms share the syntax up to "with"; what follows differs, and the rsa flag also picks
  // the matching half of Exec.
  return rsa ? ParseRsa(cursor) : ParseBlock(cursor);
}

ZnParseStatus ZnEncryptStatement::ParseRsa(ZnScriptCursor& cursor) {
  if (cursor.SkipWord("public")) {
    rsa_key_kind = kZnEncryptRsaPublicKey;
  } else if (cursor.SkipWord("private")) {
    rsa_key_kind = kZnEncryptRsaPrivateKey;
  } else {
    return Refuse(cursor, kZnParseErrorEncryptWord);
  }
  if (!cursor.SkipWord("key")) return Refuse(cursor, kZnParseErrorEncryptWord);
  if (!ParseOperand(cursor, &rsa_key)) return Refuse(cursor, kZnParseErrorEncryptKey);
  // A passphrase is accepted after a public key as well as after a private one.
  if (cursor.SkipWord("and")) {
    if (!cursor.SkipWord("passphrase")) return Refuse(cursor, kZnParseErrorEncryptWord);
    if (!ParseOperand(cursor, &passphrase)) return Refuse(cursor, kZnParseErrorEncryptKey);
  }
  return kZnParseNormal;
}

ZnParseStatus ZnEncryptStatement::ParseBlock(ZnScriptCursor& cursor) {
  // The word "password" is optional: "with password x" and "with x" both set the flag, and "with
  // key x" alone clears it. The operand lands in key either way, so the flag is what tells Exec
  // how to use it.
  if (cursor.SkipWord("key")) {
    password = false;
  } else {
    password = true;
    cursor.SkipWord("password");
  }
  if (!ParseOperand(cursor, &key)) return Refuse(cursor, kZnParseErrorEncryptKey);
  if (cursor.SkipWord("and")) {
    // Lets the iv operand be read in one place for both "and iv v" and "and salt s and iv v". The
    // order is fixed: after an iv no "and salt" is looked for.
    bool read_iv = false;
    if (cursor.SkipWord("salt")) {
      // Only a password is salted: a key is used as it stands.
      if (!password) return Refuse(cursor, kZnParseErrorEncryptWord);
      if (!ParseOperand(cursor, &salt)) return Refuse(cursor, kZnParseErrorEncryptSalt);
      if (cursor.SkipWord("and")) {
        if (!cursor.SkipWord("iv")) return Refuse(cursor, kZnParseErrorEncryptWord);
        read_iv = true;
      }
    } else if (cursor.SkipWord("iv")) {
      read_iv = true;
    } else {
      return Refuse(cursor, kZnParseErrorEncryptWord);
    }
    if (read_iv && !ParseOperand(cursor, &iv)) return Refuse(cursor, kZnParseErrorEncryptIv);
  }
  // The size is written as in "at 128 bit". Once "at" has been read, both the number and the
  // closing "bit" are required.
  if (cursor.SkipWord("at")) {
    if (!ParseOperand(cursor, &key_size)) return Refuse(cursor, kZnParseErrorEncryptKeySize);
    if (!cursor.SkipWord("bit")) return Refuse(cursor, kZnParseErrorEncryptBit);
  }
  return kZnParseNormal;
}

void ZnEncryptStatement::Exec(ZnExecContext& context) {
  // Comes first, so that a message left in the result by an earlier statement is not mistaken for
  // the outcome of this one.
  ZnResultClear();
  if (rsa) {
    ExecRsa(context);
  } else {
    ExecBlock(context);
  }
}

void ZnEncryptStatement::ExecRsa(ZnExecContext& context) {
  // These start as null because evaluation stops at the first failure, while the releases at the
  // end run on every path, including for the texts that were not reached.
  ZnStringRef key_text = nullptr, passphrase_text = nullptr, source_text = nullptr;
  if (ZnExecContextEvalExprAsString(context, rsa_key, kZnExecErrorEncryptOperand, &key_text) &&
      ZnExecContextEvalOptionalExprAsString(context, passphrase, kZnEmptyString, kZnExecErrorEncryptOperand,
                                            &passphrase_text) &&
      ZnExecContextEvalExprAsString(context, source, kZnExecErrorEncryptOperand, &source_text)) {
    const char* word = decrypt ? "decrypt" : "encrypt";
    Rsa code = ZnRuntimeOperation<Rsa>(context, s_rsa[decrypt], word, kRsa[decrypt]);
    // A null code means the lookup gave no operation, and the call is skipped. The bool tells the
    // operation whether the key is the public one.
    if (code != nullptr) code(context, source_text, rsa_key_kind == kZnEncryptRsaPublicKey, key_text, passphrase_text);
  }
  ZnValueReleaseInline(key_text);
  ZnValueReleaseInline(passphrase_text);
  ZnValueReleaseInline(source_text);
}

void ZnEncryptStatement::ExecBlock(ZnExecContext& context) {
  ZnNameRef cipher_name = nullptr;
  ZnStringRef key_text = nullptr, salt_text = nullptr, iv_text = nullptr, source_text = nullptr;
  uint32_t bits = 0;
  // The operands are evaluated in this order and the first failure skips the rest. A missing "at
  // ... bit" gives 0 bits. The source comes last and fails with an error code of its own.
  bool evaluated =
      ZnExecContextEvalExprAsName(context, cipher, kZnExecErrorEncryptOperand, &cipher_name) &&
      ZnExecContextEvalExprAsString(context, key, kZnExecErrorEncryptOperand, &key_text) &&
      ZnExecContextEvalOptionalExprAsUnsignedInteger(context, key_size, 0, kZnExecErrorEncryptOperand, &bits) &&
      ZnExecContextEvalOptionalExprAsNullableString(context, salt, kZnExecErrorEncryptOperand, &salt_text) &&
      ZnExecContextEvalOptionalExprAsNullableString(context, iv, kZnExecErrorEncryptOperand, &iv_text) &&
      ZnExecContextEvalExprAsString(context, source, kZnExecErrorEncryptSource, &source_text);
  // The limit itself passes: 65535 goes on to the cipher operation, 65536 is turned away here
  // before any operation is looked up.
  if (evaluated && bits > kLargestKeySize) {
    // Doing nothing here would leave "it" holding whatever it held, which
    // may be the plaintext of an earlier decrypt: empty it and say why.
    if (!ZnExecContextSetItToEmpty(context)) {
      // When "it" cannot be emptied, the error pending from that attempt is dropped and the
      // statement ends in the error status, without the result message.
      ZnExecDropPendingError();
      context.status = kZnExecStatusError;
    } else {
      ZnResultSetToCString("invalid keystring for specified keysize");
    }
  } else if (evaluated) {
    const char* word = decrypt ? "decrypt" : "encrypt";
    if (password) {
      BlockWithPassword code =
          ZnRuntimeOperation<BlockWithPassword>(context, s_with_password[decrypt], word, kWithPassword[decrypt]);
      if (code != nullptr) code(context, source_text, cipher_name, key_text, salt_text, iv_text, bits);
    } else {
      BlockWithKey code = ZnRuntimeOperation<BlockWithKey>(context, s_with_key[decrypt], word, kWithKey[decrypt]);
      // This shape has no salt argument, which loses nothing: the parse refuses a salt after
      // "key".
      if (code != nullptr) code(context, source_text, cipher_name, key_text, iv_text, bits);
    }
  }
  ZnValueReleaseInline(cipher_name);
  ZnValueReleaseInline(key_text);
  ZnValueReleaseInline(salt_text);
  ZnValueReleaseInline(iv_text);
  ZnValueReleaseInline(source_text);
}

void ZnEncryptStatementRegister() {
  ZnStatementFactoryRegister(kStatementIdDecrypt, NewEncrypt);
  ZnStatementFactoryRegister(kStatementIdEncrypt, NewEncrypt);
}
