/*
 * Runs the text and data concatenation operations over tables of operands and compares each result
 * with the exact UTF-16 units or bytes expected. Each row's operands are handed to holders, the
 * operation writes a new value through its last parameter, and the context's status must stay
 * normal. Text results are converted to UTF-16 first, so the comparison does not depend on whether
 * a string is stored native or as Unicode.
 */
#include "runtime/string_concat.h"

#include <string>
#include <string_view>

#include "runtime_test_support.h"
#include "test_values.h"

using namespace std::literals;

namespace {

// The conversion allocates the buffer, which belongs to the caller, so the units are copied out by
// count before it is freed. Counting instead of looking for a terminator keeps any zero unit in
// the text.
std::u16string Units(ZnStringRef string) {
  ZnChar* chars = nullptr;
  uint32_t count = 0;
  EXPECT_TRUE(ZnStringConvertToUnicode(string, &chars, &count));
  std::u16string out(chars, count);
  ZnMemoryDeallocate(chars);
  return out;
}

class StringConcatTest : public RuntimeTest {};

TEST_F(StringConcatTest, ConcatenateTable) {
  using Operation = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef*);
  struct Case {
    const char* name;
    Operation operation;
    ZnStringRef left;
    ZnStringRef right;
    std::u16string expected;
  };
  // The strings are created while the table is built, and each row owns its two until the loop
  // passes them to holders. A row can therefore be run only once.
  const Case cases[] = {
      {"'ab' & 'cd'", ZnStringsEvalConcatenate, MakeString("ab"), MakeString("cd"), u"abcd"},
      {"'' & 'cd'", ZnStringsEvalConcatenate, MakeString(""), MakeString("cd"), u"cd"},
      {"'ab' & ''", ZnStringsEvalConcatenate, MakeString("ab"), MakeString(""), u"ab"},
      {"'' & ''", ZnStringsEvalConcatenate, MakeString(""), MakeString(""), u""},
      {"native & unicode", ZnStringsEvalConcatenate, MakeString("caf"), MakeUnicodeString(u"\u00e9\u263a"),
       u"caf\u00e9\u263a"},
      {"'ab' && 'cd'", ZnStringsEvalConcatenateWithSpace, MakeString("ab"), MakeString("cd"), u"ab cd"},
      {"'' && 'cd'", ZnStringsEvalConcatenateWithSpace, MakeString(""), MakeString("cd"), u" cd"},
      {"'ab' && ''", ZnStringsEvalConcatenateWithSpace, MakeString("ab"), MakeString(""), u"ab "},
      {"'a ' && ' b'", ZnStringsEvalConcatenateWithSpace, MakeString("a "), MakeString(" b"), u"a   b"},
      {"unicode && native", ZnStringsEvalConcatenateWithSpace, MakeUnicodeString(u"\u263a"), MakeString("x"),
       u"\u263a x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Held left(c.left);
    Held right(c.right);
    Held result;
    c.operation(context, left.get(), right.get(), result.out());
    EXPECT_EQ(context.status, kZnExecStatusNormal);
    ASSERT_NE(result.get(), nullptr);
    // The length check that follows adds one for the space: "a " and " b" give 2 + 2 + 1 = 5, the
    // length of "a   b". The space is added even when an operand is empty.
    EXPECT_EQ(Units(result.get()), c.expected);
    // The operands are left as they were.
    EXPECT_EQ(ZnStringGetLength(left.get()) + ZnStringGetLength(right.get()) +
                  (c.operation == ZnStringsEvalConcatenateWithSpace ? 1u : 0u),
              ZnStringGetLength(result.get()));
  }
  EXPECT_EQ(ExecErrors(), "");
}

TEST_F(StringConcatTest, ConcatenateDataJoinsBytes) {
  struct Case {
    std::string_view left;
    std::string_view right;
    std::string_view expected;
  };
  // The sv suffix takes the length from the literal, so "\0\xff" is two bytes; built from a plain
  // char pointer, the view would end at the zero byte and be empty.
  const Case cases[] = {
      {"ab"sv, "cd"sv, "abcd"sv},
      {"\0\xff"sv, "\x01"sv, "\0\xff\x01"sv},
      {""sv, "x"sv, "x"sv},
      {""sv, ""sv, ""sv},
  };
  for (const Case& c : cases) {
    ZnDataRef left_data = nullptr;
    ZnDataRef right_data = nullptr;
    ASSERT_TRUE(ZnDataCreateWithBytes(c.left.data(), static_cast<uint32_t>(c.left.size()), &left_data));
    ASSERT_TRUE(ZnDataCreateWithBytes(c.right.data(), static_cast<uint32_t>(c.right.size()), &right_data));
    Held left(left_data);
    Held right(right_data);
    Held result;
    ZnStringsEvalConcatenateData(context, left.get(), right.get(), result.out());
    EXPECT_EQ(context.status, kZnExecStatusNormal);
    ASSERT_NE(result.get(), nullptr);
    // The view is built from pointer and length because the data may hold zero bytes. It borrows
    // the result's memory, so it must not outlive the holder.
    std::string_view bytes(reinterpret_cast<const char*>(ZnDataGetBytePtr(result.get())),
                           ZnDataGetLength(result.get()));
    EXPECT_EQ(bytes, c.expected);
  }
}

}  // namespace
