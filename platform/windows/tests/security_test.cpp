// The ciphers and RSA of the security services, checked both ways against
// the openssl command: "Salted__" output of a password, key mode, the
// cipher list, and RSA's size limits and padding.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/security_services.h"
#include "system/win32_system.h"

namespace {

// Files exchanged with the openssl command live in a temporary folder made for one test. Commands
// name them bare, because Run changes into that folder, while the C++ side goes through Path,
// Write and Read.
class SecurityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/kestrova-security-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
  }
  void TearDown() override { Run("rm -rf '" + folder_ + "'"); }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  // Runs a command in the test's folder, bounded in time; its exit status.
  int Run(const std::string& command) const {
    // std::system returns a wait status with the exit code in its upper bits, so callers compare
    // it with 0 alone. It is 0 when both the cd and the command succeed; a command stopped by
    // timeout gives non-zero. A redirection inside the command is resolved after the cd, so its
    // file lands in the folder too.
    return std::system(("cd '" + folder_ + "' && timeout 60 " + command + " 2>/dev/null").c_str());
  }

  void Write(const std::string& name, const std::string& bytes) const {
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // a following Run reads them. Binary mode keeps cipher text unchanged.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    // A file that cannot be opened reads as an empty string, which is why the tests assert the
    // command's status before they compare its output.
    std::ifstream file(Path(name), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

  ZnSecurityServices& security_ = *ZnWin32Security();
  std::string folder_;
};

// Bytes are taken as unsigned char: a signed 0x80 would be widened to ffffff80 and cut to "ff" by
// the three-byte buffer. The result serves both readable failure messages and the command's -K,
// -iv and -S arguments.
std::string Hex(const std::string& bytes) {
  std::string hex;
  char digits[3];
  for (unsigned char byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    hex += digits;
  }
  return hex;
}

// Builds a request whose key is a password to derive from, not raw key bytes. Salt, vector and
// key_bits keep their defaults; a test that needs them sets them afterwards.
ZnCipherRequest Password(bool decrypt, const std::string& data, const std::string& password) {
  ZnCipherRequest request;
  request.decrypt = decrypt;
  request.cipher = "aes-128-cbc";
  request.data = data;
  request.key = password;
  request.password = true;
  return request;
}

// Folds success and failure into one string, so a single comparison covers both. The number and
// the error text are joined without a separator: code 790 with no text gives "failed 790", and the
// space in "failed 0 (SSL error: bad decrypt)" comes from the error itself.
std::string CipherOrFailure(ZnSecurityServices& security, const ZnCipherRequest& request) {
  std::string output;
  std::string error;
  ZnCipherFailure failure = kZnCipherFailureNone;
  if (security.Cipher(request, &output, &failure, &error)) return output;
  return "failed " + std::to_string(failure) + error;
}

}  // namespace

TEST_F(SecurityTest, PasswordOutputIsSaltedAndMatchesTheOpensslCommandBothWays) {
  ZnCipherRequest encrypt = Password(false, "abc", "secret");
  std::string salted = CipherOrFailure(security_, encrypt);
  // 8 bytes of marker, 8 of salt, and one 16-byte block for "abc" with its padding.
  ASSERT_EQ(salted.size(), 32u);
  EXPECT_EQ(salted.substr(0, 8), "Salted__");
  EXPECT_EQ(CipherOrFailure(security_, Password(true, salted, "secret")), "abc");
  // Two encryptions have salts of their own.
  EXPECT_NE(CipherOrFailure(security_, encrypt).substr(8, 8), salted.substr(8, 8));

  // The command decrypts ours, and ours decrypts the command's.
  Write("ours.bin", salted);
  // The digest is named because the command's default differs between versions; a key derived with
  // another digest would not decrypt this.
  ASSERT_EQ(Run("openssl enc -d -aes-128-cbc -md md5 -pass pass:secret -in ours.bin -out plain.txt"), 0);
  EXPECT_EQ(Read("plain.txt"), "abc");
  std::string text(1000, 'x');
  // 7 is odd, so the products modulo 256 run through all 256 byte values within the 1000 bytes.
  // Zero bytes, the first one included, show that data is handled by length and not as a C string.
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7);
  Write("text.bin", text);
  ASSERT_EQ(Run("openssl enc -aes-128-cbc -md md5 -pass pass:other -in text.bin -out theirs.bin"), 0);
  std::string theirs = Read("theirs.bin");
  EXPECT_EQ(theirs.substr(0, 8), "Salted__");
  EXPECT_EQ(CipherOrFailure(security_, Password(true, theirs, "other")), text);
  // With the same salt the cipher texts are the same bytes (the command
  // writes no header for a salt it is given).
  ASSERT_EQ(Run("openssl enc -aes-128-cbc -md md5 -pass pass:other -S 0102030405060708 -in text.bin -out bare.bin"),
            0);
  ZnCipherRequest same = Password(false, text, "other");
  std::string salt("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  // The request holds a pointer, so the salt string must outlive the calls that use it.
  same.salt = &salt;
  std::string ours = CipherOrFailure(security_, same);
  EXPECT_EQ(ours.substr(0, 16), "Salted__" + salt);
  // The first 16 bytes, marker and salt, are dropped because bare.bin starts directly with cipher
  // text.
  EXPECT_EQ(Hex(ours.substr(16)), Hex(Read("bare.bin")));
}

TEST_F(SecurityTest, AGivenSaltWinsOverTheHeadersAndAVectorReplacesTheDerivedOne) {
  std::string salt = "saltsalt";
  ZnCipherRequest encrypt = Password(false, "the data", "pw");
  encrypt.salt = &salt;
  std::string salted = CipherOrFailure(security_, encrypt);
  // The header's salt is replaced by a wrong one: the given salt still
  // decrypts, and the header is skipped all the same.
  std::string altered = salted;
  // Overwrites bytes 8 to 15, the salt alone; the marker before it stays intact.
  altered.replace(8, 8, "XXXXXXXX");
  ZnCipherRequest decrypt = Password(true, altered, "pw");
  decrypt.salt = &salt;
  EXPECT_EQ(CipherOrFailure(security_, decrypt), "the data");
  // A short salt is padded with zero bytes.
  std::string short_salt = "ab";
  encrypt.salt = &short_salt;
  // The length is passed explicitly, since building the string from the literal alone would stop
  // at the first zero byte after "ab".
  EXPECT_EQ(CipherOrFailure(security_, encrypt).substr(8, 8), std::string("ab\0\0\0\0\0\0", 8));

  // 21 bytes, of which the cipher takes the first 16; the command below is given just those.
  std::string iv = "0123456789abcdefEXTRA";
  // With the first salt back in place, the vector is the one input that differs from the
  // encryption that gave salted.
  encrypt.salt = &salt;
  encrypt.iv = &iv;
  std::string with_vector = CipherOrFailure(security_, encrypt);
  EXPECT_NE(with_vector, salted);
  Write("vector.bin", with_vector.substr(16));
  // The command with the same derived key and the given vector.
  ASSERT_EQ(Run("openssl enc -d -aes-128-cbc -md md5 -pass pass:pw -S " + Hex(salt) + " -P > derived.txt"), 0);
  // -P makes the command print the salt, key and vector it derives and exit without decrypting.
  std::string derived = Read("derived.txt");
  size_t at = derived.find("key=");
  // Must stop the test here: npos + 4 would wrap round to a small offset and pick out unrelated
  // text as the key.
  ASSERT_NE(at, std::string::npos);
  // 32 hex digits are the 16 bytes of an AES-128 key. Decrypting with this key and the given
  // vector shows that the vector replaces the derived one while the key still comes from password
  // and salt.
  std::string key = derived.substr(at + 4, 32);
  ASSERT_EQ(Run("openssl enc -d -aes-128-cbc -K " + key + " -iv " + Hex(iv.substr(0, 16)) +
                " -in vector.bin -out plain.txt"),
            0);
  EXPECT_EQ(Read("plain.txt"), "the data");
}

TEST_F(SecurityTest, KeyModeMatchesTheCommandAndChecksTheKeyLength) {
  std::string key = "0123456789abcdef";
  std::string iv = "fedcba9876543210";
  // The password flag is not set, so the key bytes are used as they are and the output has no
  // "Salted__" header, just like the command's with -K.
  ZnCipherRequest request;
  request.cipher = "aes-128-cbc";
  request.data = "a message of some length";
  request.key = key;
  request.iv = &iv;
  std::string ours = CipherOrFailure(security_, request);
  Write("plain.txt", request.data);
  ASSERT_EQ(Run("openssl enc -aes-128-cbc -K " + Hex(key) + " -iv " + Hex(iv) + " -in plain.txt -out theirs.bin"), 0);
  EXPECT_EQ(Hex(ours), Hex(Read("theirs.bin")));
  request.decrypt = true;
  request.data = ours;
  EXPECT_EQ(CipherOrFailure(security_, request), "a message of some length");

  // 15 bytes where the cipher needs 16: refused with a code of its own and no library text.
  request.key = "0123456789abcde";
  EXPECT_EQ(CipherOrFailure(security_, request), "failed 790");
  // A key size the cipher cannot take fails with the library's reason.
  request.key = std::string(32, 'k');
  // The 32 bytes agree with the 256 bits stated, so it is the cipher that cannot take them. rfind
  // with position 0 is a prefix test, which leaves the wording of the library's reason open.
  request.key_bits = 256;
  EXPECT_EQ(CipherOrFailure(security_, request).rfind("failed 0", 0), 0u);
  request.cipher = "aes-256-cbc";
  request.decrypt = false;
  request.data = "x";
  // The same 32-byte key suits this cipher. One byte of data is padded to one block, with no
  // header.
  EXPECT_EQ(CipherOrFailure(security_, request).size(), 16u);
  // 4096 bits would be 512 bytes, yet the key is still 32 bytes long; the expected result is the
  // library's kind of failure, not 790.
  request.key_bits = 4096;
  EXPECT_EQ(CipherOrFailure(security_, request).rfind("failed 0", 0), 0u);
  request.cipher = "no-such-cipher";
  request.key_bits = 0;
  EXPECT_EQ(CipherOrFailure(security_, request), "failed 789");

  // A wrong password fails in the padding with the library's reason (a
  // fixed salt, so that the padding is wrong every time).
  ZnCipherRequest right = Password(false, "abc", "right");
  std::string salt = "12345678";
  right.salt = &salt;
  ZnCipherRequest wrong = Password(true, CipherOrFailure(security_, right), "wrong");
  EXPECT_EQ(CipherOrFailure(security_, wrong), "failed 0 (SSL error: bad decrypt)");
}

TEST_F(SecurityTest, TheCipherListIsSortedLowerCaseNamesWithTheirKeyBits) {
  std::string list;
  std::string error;
  ASSERT_TRUE(security_.ListCiphers(&list, &error));
  // Newlines added at both ends let the search match a whole line even when the entry is first or
  // last in the list.
  EXPECT_NE(("\n" + list + "\n").find("\naes-128-cbc,128\n"), std::string::npos);
  EXPECT_NE(("\n" + list + "\n").find("\naes-256-gcm,256\n"), std::string::npos);
  std::istringstream lines(list);
  std::string line;
  std::string previous;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    EXPECT_TRUE(line[0] >= 'a' && line[0] <= 'z') << line;
    // Strictly less, so a repeated line fails as well as one out of order. The empty starting
    // value sorts before any first line.
    EXPECT_LT(previous, line);
    previous = line;
  }
}

TEST_F(SecurityTest, RsaLimitsAndPaddingAgreeWithTheCommand) {
  ASSERT_EQ(Run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out private.pem"), 0);
  ASSERT_EQ(Run("openssl pkey -in private.pem -pubout -out public.pem"), 0);
  ZnRsaRequest request;
  std::string output;
  std::string error;
  bool out_of_memory = false;
  // Reuses one request for all calls and picks the PEM file to match the key kind. The output is
  // left from the last call, and later checks rely on that.
  auto rsa = [&](bool encrypt, bool public_key, const std::string& data) {
    request.encrypt = encrypt;
    request.public_key = public_key;
    request.pem = Read(public_key ? "public.pem" : "private.pem");
    request.data = data;
    error.clear();
    return security_.Rsa(request, &output, &error, &out_of_memory);
  };
  // A 2048-bit key works on 256-byte blocks. PKCS #1 v1.5 padding takes at least 11 bytes, which
  // would leave 245, but the limit checked here is one lower: 244 bytes pass and 245 are refused.
  std::string message(244, 'm');
  ASSERT_TRUE(rsa(true, true, message)) << error;
  EXPECT_EQ(output.size(), 256u);
  Write("ours.bin", output);
  ASSERT_EQ(Run("openssl pkeyutl -decrypt -inkey private.pem -in ours.bin -out plain.bin"), 0);
  EXPECT_EQ(Read("plain.bin"), message);
  EXPECT_FALSE(rsa(true, true, std::string(245, 'm')));
  EXPECT_EQ(error, "error: message too large");

  Write("short.bin", "from the command");
  ASSERT_EQ(Run("openssl pkeyutl -encrypt -pubin -inkey public.pem -in short.bin -out theirs.bin"), 0);
  ASSERT_TRUE(rsa(false, false, Read("theirs.bin"))) << error;
  EXPECT_EQ(output, "from the command");
  // One byte short of the 256-byte block, so it is refused for its size, with a different message
  // from a block that fails to decrypt.
  EXPECT_FALSE(rsa(false, false, std::string(255, 'x')));
  EXPECT_EQ(error, "error: invalid message size");
  // A block of the right size that does not decrypt says only that.
  EXPECT_FALSE(rsa(false, false, std::string(256, 'x')));
  EXPECT_EQ(error, "error: SSL operation failed");

  // The private key's encryption is the command's signature of the raw
  // bytes, and the public key recovers them.
  ASSERT_TRUE(rsa(true, false, "signed"));
  Write("signed.txt", "signed");
  ASSERT_EQ(Run("openssl pkeyutl -sign -inkey private.pem -in signed.txt -out signature.bin"), 0);
  // Bytes can be compared directly because the padding for a private-key operation is fixed.
  // Public-key encryption pads with random bytes, so above it is checked by decrypting instead.
  EXPECT_EQ(Hex(output), Hex(Read("signature.bin")));
  ASSERT_TRUE(rsa(false, true, output)) << error;
  EXPECT_EQ(output, "signed");

  // The service is called directly from here on, since the lambda would load a PEM file over this
  // text.
  request.pem = "not a key";
  request.public_key = true;
  EXPECT_FALSE(security_.Rsa(request, &output, &error, &out_of_memory));
  EXPECT_EQ(error.rfind("error: invalid key", 0), 0u);
  // A well-formed private key of another algorithm parses, so it must be reported as the wrong
  // kind and not as an invalid key.
  ASSERT_EQ(Run("openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out ec.pem"), 0);
  request.public_key = false;
  request.pem = Read("ec.pem");
  EXPECT_FALSE(security_.Rsa(request, &output, &error, &out_of_memory));
  EXPECT_EQ(error, "error: not an RSA key");
}

TEST_F(SecurityTest, APassphraseOpensAnEncryptedPrivateKey) {
  ASSERT_EQ(Run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -aes-128-cbc -pass pass:open -out "
                "locked.pem"),
            0);
  ZnRsaRequest request;
  request.encrypt = true;
  request.data = "x";
  request.pem = Read("locked.pem");
  std::string output;
  std::string error;
  bool out_of_memory = false;
  // Without a passphrase the encrypted key counts as invalid; the same request succeeds once the
  // passphrase is set.
  EXPECT_FALSE(security_.Rsa(request, &output, &error, &out_of_memory));
  EXPECT_EQ(error.rfind("error: invalid key", 0), 0u);
  std::string passphrase = "open";
  request.passphrase = &passphrase;
  EXPECT_TRUE(security_.Rsa(request, &output, &error, &out_of_memory)) << error;
  // 1024 bits are 128 bytes: one byte of data still fills a whole block.
  EXPECT_EQ(output.size(), 128u);
}
