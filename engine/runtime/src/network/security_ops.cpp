// The Security module's cryptography: random bytes, the list of ciphers,
// symmetric encryption and decryption with a key or a password, and RSA.
// The platform's security services do the work; these turn the script's
// strings into bytes and the answers into "it" and the result.
#include <string>

#include "engine/security_services.h"
#include "foundation/foundation.h"
#include "runtime/network_ops.h"
#include "script/exec_context_ops.h"

namespace {

// Raised when random bytes are asked for and the library cannot start.
constexpr uint16_t kExecErrorNoSecurityLibrary = 720;

// Turns a foundation failure into an execution failure: the pending error is discarded and the
// error status alone tells the caller that the operation stopped.
void Fail(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// The string's native characters as bytes: copied once from the string's
// own native form when it has one (a source may be many megabytes).
bool BytesOf(ZnStringRef string, std::string* r_bytes) {
  // A null string counts as success and leaves *r_bytes as it was, which is empty for the fresh
  // strings passed here. An optional argument therefore needs its own null check to tell "not
  // given" from "given but empty".
  if (string == nullptr) return true;
  uint32_t length = 0;
  const ZnNativeChar* native = ZnStringGetNativeCharPtrAndLength(string, &length);
  if (native != nullptr) {
    r_bytes->assign(native, length);
    return true;
  }
  // Having no native form is not yet a failure, so an error left by the attempt above is dropped
  // before the conversion gets its turn.
  ZnExecDropPendingError();
  ZnNativeChar* chars = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToNative(string, &chars, &count)) return false;
  r_bytes->assign(chars, count);
  ZnMemoryDeallocate(chars);
  return true;
}

// False means that the string could not be created and the result is unchanged; the callers turn
// that into an error status.
bool SetResultText(const std::string& text) {
  ZnStringRef string = nullptr;
  if (!ZnStringCreateWithNativeChars(text.data(), static_cast<uint32_t>(text.size()), &string)) return false;
  ZnResultSetToValue(string);
  ZnValueRelease(string);
  return true;
}

// The bytes as a native string in "it".
void SetIt(ZnExecContext& context, const std::string& bytes) {
  ZnStringRef string = nullptr;
  if (!ZnStringCreateWithNativeChars(bytes.data(), static_cast<uint32_t>(bytes.size()), &string)) return Fail(context);
  // The outcome is kept in a variable so that the local reference is released whether or not "it"
  // could be set.
  bool set = ZnExecContextSetItToValue(context, string);
  ZnValueRelease(string);
  if (!set) Fail(context);
}

// Shared by the four block entry points; the flags choose the direction and whether the key text
// is a password. Success puts the output in "it" and leaves the result empty. A cipher failure
// puts a message in the result and leaves "it" alone, without an error status unless that message
// cannot be created. Failed conversions and lack of memory set the error status.
void Block(ZnExecContext& context, bool decrypt, ZnStringRef source, ZnNameRef cipher, ZnStringRef key,
           bool password, ZnStringRef salt, ZnStringRef iv, uint32_t key_bits) {
  ZnResultClear();
  ZnSecurityServices* security = ZnSSecurity();
  if (security == nullptr) {
    ZnResultSetToCString("ssl library not found");
    return;
  }
  ZnCipherRequest request;
  std::string salt_bytes;
  std::string iv_bytes;
  request.decrypt = decrypt;
  request.password = password;
  request.key_bits = key_bits;
  // A null cipher name is passed on as an empty name, so the security service decides what to
  // answer.
  if (!BytesOf(source, &request.data) || !BytesOf(cipher != nullptr ? ZnNameGetString(cipher) : nullptr, &request.cipher) ||
      !BytesOf(key, &request.key) || !BytesOf(salt, &salt_bytes) || !BytesOf(iv, &iv_bytes)) {
    return Fail(context);
  }
  // The request points at locals of this function, so they must live until Cipher returns. The
  // pointer is set by presence, not by length: an empty salt from the script gives a pointer to a
  // string of length 0, while a missing one leaves the request's default.
  if (salt != nullptr) request.salt = &salt_bytes;
  if (iv != nullptr) request.iv = &iv_bytes;
  std::string output;
  ZnCipherFailure failure = kZnCipherFailureNone;
  std::string error;
  if (security->Cipher(request, &output, &failure, &error)) return SetIt(context, output);
  switch (failure) {
    case kZnCipherFailureUnknownCipher:
      ZnResultSetToCString("invalid cipher name");
      return;
    case kZnCipherFailureKeyLength:
      ZnResultSetToCString("invalid keystring for specified keysize");
      return;
    case kZnCipherFailureOutOfMemory:
      ZnErrorThrowOutOfMemory();
      return Fail(context);
    // No classified reason: control leaves the switch and the library's own text is used below.
    case kZnCipherFailureNone:
      break;
  }
  // A failure the library gave no reason for still says that it failed.
  if (!SetResultText(error.empty() ? std::string("error: SSL operation failed") : error)) Fail(context);
}

// Shared by both RSA entry points, with the same split of outcomes as Block: output in "it", a
// library error as text in the result, and an error status for failed conversions or lack of
// memory.
void Rsa(ZnExecContext& context, bool encrypt, ZnStringRef source, bool public_key, ZnStringRef key,
         ZnStringRef passphrase) {
  ZnResultClear();
  ZnSecurityServices* security = ZnSSecurity();
  if (security == nullptr) {
    ZnResultSetToCString("error: ssl library initialization failed");
    return;
  }
  ZnRsaRequest request;
  std::string passphrase_bytes;
  request.encrypt = encrypt;
  request.public_key = public_key;
  if (!BytesOf(source, &request.data) || !BytesOf(key, &request.pem) || !BytesOf(passphrase, &passphrase_bytes)) {
    return Fail(context);
  }
  // As with the salt in Block, an empty passphrase stays distinct from none, and the string must
  // outlive the call.
  if (passphrase != nullptr) request.passphrase = &passphrase_bytes;
  std::string output;
  std::string error;
  bool out_of_memory = false;
  if (security->Rsa(request, &output, &error, &out_of_memory)) return SetIt(context, output);
  // Tested before the error text is used, because lack of memory ends in an error status and not
  // in a message.
  if (out_of_memory) {
    ZnErrorThrowOutOfMemory();
    return Fail(context);
  }
  if (!SetResultText(error)) Fail(context);
}

}  // namespace

// The two failures differ for the script. A library that cannot start throws error 720 and leaves
// *r_data null; a failed draw gives empty data and a message in the result, with no error thrown.
void ZnSecurityEvalRandomBytes(ZnExecContext& context, uint32_t count, ZnDataRef* r_data) {
  *r_data = nullptr;
  ZnSecurityServices* security = ZnSSecurity();
  // The bytes come from ZnSRandomData, not from this service, but the service must start first or
  // no bytes are drawn.
  if (security == nullptr || !security->Initialize()) {
    ZnExecContextThrow(context, kExecErrorNoSecurityLibrary, nullptr);
    return;
  }
  if (!ZnSRandomData(count, r_data)) {
    ZnExecDropPendingError();
    ZnResultSetToCString("error: could not get random bytes");
    *r_data = static_cast<ZnDataRef>(ZnValueRetain(kZnEmptyData));
    return;
  }
  // Cleared on success only, so the message set above survives a failed draw.
  ZnResultClear();
}

void ZnSecurityEvalCipherNames(ZnExecContext& context, ZnStringRef* r_list) {
  *r_list = nullptr;
  ZnSecurityServices* security = ZnSSecurity();
  std::string list;
  // This text is used when there is no service at all, since ListCiphers is then not called and
  // cannot replace it.
  std::string error = "ssl library not found";
  if (security == nullptr || !security->ListCiphers(&list, &error)) {
    // Whatever a failed call had already written is thrown away, so the script gets an empty list
    // with the reason in the result, not a partial one.
    list.clear();
    if (!SetResultText(error)) return Fail(context);
  }
  if (!ZnStringCreateWithNativeChars(list.data(), static_cast<uint32_t>(list.size()), r_list)) Fail(context);
}

void ZnSecurityExecBlockEncryptWithPassword(ZnExecContext& context, ZnStringRef source, ZnNameRef cipher,
                                            ZnStringRef password, ZnStringRef salt, ZnStringRef iv, uint32_t key_bits) {
  Block(context, false, source, cipher, password, true, salt, iv, key_bits);
}

void ZnSecurityExecBlockDecryptWithPassword(ZnExecContext& context, ZnStringRef source, ZnNameRef cipher,
                                            ZnStringRef password, ZnStringRef salt, ZnStringRef iv, uint32_t key_bits) {
  Block(context, true, source, cipher, password, true, salt, iv, key_bits);
}

// The key form has no salt parameter and passes null, so request.salt is never set on this path.
void ZnSecurityExecBlockEncryptWithKey(ZnExecContext& context, ZnStringRef source, ZnNameRef cipher, ZnStringRef key,
                                       ZnStringRef iv, uint32_t key_bits) {
  Block(context, false, source, cipher, key, false, nullptr, iv, key_bits);
}

void ZnSecurityExecBlockDecryptWithKey(ZnExecContext& context, ZnStringRef source, ZnNameRef cipher, ZnStringRef key,
                                       ZnStringRef iv, uint32_t key_bits) {
  Block(context, true, source, cipher, key, false, nullptr, iv, key_bits);
}

// The public_key flag is independent of the direction: it is passed through unchanged here and in
// the decrypt form, so either direction accepts either setting.
void ZnSecurityExecRsaEncrypt(ZnExecContext& context, ZnStringRef source, bool public_key, ZnStringRef key,
                              ZnStringRef passphrase) {
  Rsa(context, true, source, public_key, key, passphrase);
}

void ZnSecurityExecRsaDecrypt(ZnExecContext& context, ZnStringRef source, bool public_key, ZnStringRef key,
                              ZnStringRef passphrase) {
  Rsa(context, false, source, public_key, key, passphrase);
}
