// The encrypt and decrypt statements' parse: which operands each form
// fills, the flags it sets, and the words where the operands stop.
#include <gtest/gtest.h>

#include <string>

#include "expression_test_support.h"
#include "script/encrypt_statement.h"

namespace {

using expression_test::ExpressionFixture;
using expression_test::Shape;

// Hands clause texts, without the leading keyword, straight to ZnEncryptStatement::Parse and
// compares the fields it fills with expected ones. Operands are compared as the text Shape gives
// for their trees, so grouping is checked as well as presence. One table serves both statements,
// since the constructor argument alone tells encrypt from decrypt. A second test reads on from the
// same cursor to see which token Parse left unread.
class EncryptStatementTest : public ExpressionFixture {};

// The text after the keyword and the operands it gives, each as its shape
// ("-" for none).
struct FormCase {
  const char* text;
  // In these cases only "with key" gives false; a bare operand after "with" and the rsa forms both
  // give true.
  bool password;
  bool rsa;
  // Compared in each case, so a form without rsa must still leave the public kind here.
  uint32_t rsa_key_kind;
  const char* cipher;
  const char* source;
  // Holds the password or the raw key alike, and the password flag tells which. The rsa forms
  // leave it null and fill rsa_key instead.
  const char* key;
  const char* salt;
  const char* iv;
  const char* key_size;
  const char* rsa_key;
  const char* passphrase;
};

std::string ShapeOrNone(const ZnExpression* node) { return node == nullptr ? "-" : Shape(node); }

TEST_F(EncryptStatementTest, EachFormFillsItsOperands) {
  const uint32_t kPublic = kZnEncryptRsaPublicKey;
  const uint32_t kPrivate = kZnEncryptRsaPrivateKey;
  const FormCase cases[] = {
      {"d using c with p", true, false, kPublic, "c", "d", "p", "-", "-", "-", "-", "-"},
      {"d using c with password p", true, false, kPublic, "c", "d", "p", "-", "-", "-", "-", "-"},
      {"d & e using c & f with password p and salt s", true, false, kPublic, "(c & f)", "(d & e)", "p", "s", "-",
       "-", "-", "-"},
      {"d using c with password p and iv v", true, false, kPublic, "c", "d", "p", "-", "v", "-", "-", "-"},
      {"d using c with password p and salt s and iv v at 128 bit", true, false, kPublic, "c", "d", "p", "s", "v",
       "128", "-", "-"},
      {"d using c with p at n bit", true, false, kPublic, "c", "d", "p", "-", "-", "n", "-", "-"},
      {"d using c with key k", false, false, kPublic, "c", "d", "k", "-", "-", "-", "-", "-"},
      {"d using c with key k and iv v at 256 bit", false, false, kPublic, "c", "d", "k", "-", "v", "256", "-", "-"},
      {"d using rsa with public key k", true, true, kPublic, "-", "d", "-", "-", "-", "-", "k", "-"},
      {"d using rsa with private key k and passphrase q", true, true, kPrivate, "-", "d", "-", "-", "-", "-", "k",
       "q"},
  };
  for (const FormCase& c : cases) {
    for (bool decrypt : {false, true}) {
      Held source(MakeString(c.text));
      ZnScriptCursor cursor(nullptr, nullptr, static_cast<ZnStringRef>(source.get()));
      ZnEncryptStatement statement(decrypt);
      // A failed parse ends the test here, as the field checks below would mean nothing.
      ASSERT_EQ(statement.Parse(cursor), kZnParseNormal) << c.text << ": " << ErrorText(Znparseerrors);
      EXPECT_EQ(statement.decrypt, decrypt) << c.text;
      EXPECT_EQ(statement.password, c.password) << c.text;
      EXPECT_EQ(statement.rsa, c.rsa) << c.text;
      EXPECT_EQ(statement.rsa_key_kind, c.rsa_key_kind) << c.text;
      EXPECT_EQ(ShapeOrNone(statement.cipher), c.cipher) << c.text;
      EXPECT_EQ(ShapeOrNone(statement.source), c.source) << c.text;
      EXPECT_EQ(ShapeOrNone(statement.key), c.key) << c.text;
      EXPECT_EQ(ShapeOrNone(statement.salt), c.salt) << c.text;
      EXPECT_EQ(ShapeOrNone(statement.iv), c.iv) << c.text;
      EXPECT_EQ(ShapeOrNone(statement.key_size), c.key_size) << c.text;
      EXPECT_EQ(ShapeOrNone(statement.rsa_key), c.rsa_key) << c.text;
      EXPECT_EQ(ShapeOrNone(statement.passphrase), c.passphrase) << c.text;
      // Catches a parse that fills the operands but stops early: with "at 128 bit", key_size would
      // already read 128 if "bit" were left behind.
      EXPECT_TRUE(cursor.AtLineEnd()) << c.text;
    }
  }
}

TEST_F(EncryptStatementTest, OperandsAfterWithAreSingleOperands) {
  // "and" after an operand begins the next clause, never the operator; a
  // sum needs parentheses.
  Held source(MakeString("d using c with password (p & q) and salt s + 1"));
  ZnScriptCursor cursor(nullptr, nullptr, static_cast<ZnStringRef>(source.get()));
  ZnEncryptStatement statement(false);
  ASSERT_EQ(statement.Parse(cursor), kZnParseNormal) << ErrorText(Znparseerrors);
  // The braces stand for the parentheses written in the script; the bare "c & f" in the table
  // above gives "(c & f)" without them.
  EXPECT_EQ(Shape(statement.key), "{(p & q)}");
  EXPECT_EQ(Shape(statement.salt), "s");
  uint32_t type = 0;
  // Parse succeeds with text remaining and leaves the cursor just after s, so the plus sign is the
  // next token.
  ASSERT_EQ(cursor.NextToken(&type), kZnParseNormal);
  EXPECT_TRUE(cursor.TokenIs("+"));
}

}  // namespace
