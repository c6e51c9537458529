// Error values: message templates, throwing and catching, backtraces and the
// built-in error types.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/foundation.h"
#include "value/value_private.h"

namespace {

// The text of a string, units above 0x7F written as "\uXXXX".
std::string Text(ZnStringRef string) {
  std::string text;
  // A missing string gets a visible marker, so a failed comparison shows the difference between no
  // string and an empty one.
  if (string == nullptr) return "<none>";
  uint32_t length = ZnStringGetLength(string);
  for (uint32_t i = 0; i < length; i++) {
    ZnChar unit = ZnStringGetCharAtIndex(string, i);
    if (unit < 0x80) {
      text += static_cast<char>(unit);
    } else {
      // Six characters for the escape plus the terminator need seven bytes, so eight are enough
      // for a 16-bit unit. Non-ASCII text thereby compares against plain ASCII expectations.
      char buffer[8];
      std::snprintf(buffer, sizeof(buffer), "\\u%04X", static_cast<unsigned>(unit));
      text += buffer;
    }
  }
  return text;
}

ZnStringRef NewString(const char* text) {
  ZnStringRef string;
  // The caller owns the new string. The length is taken with strlen, so a test text cannot contain
  // a zero.
  EXPECT_TRUE(ZnStringCreateWithNativeChars(text, static_cast<uint32_t>(std::strlen(text)), &string));
  return string;
}

// Takes the pending error, failing the test when there is none.
ZnErrorRef TakePending() {
  ZnErrorRef error = nullptr;
  // Catching moves the reference out of the pending slot to the caller, who must release it. The
  // null set above is what callers test for after a failure.
  EXPECT_TRUE(ZnErrorCatch(&error));
  return error;
}

std::string TakePendingMessage() {
  ZnErrorRef error = TakePending();
  if (error == nullptr) return "<no error>";
  // The message belongs to the error, so its text is copied into a std::string before the error is
  // released.
  std::string message = Text(ZnErrorGetMessage(error));
  ZnValueRelease(error);
  return message;
}

// Fixture that keeps tests apart. The pending error outlives the test that raised it, so one left
// behind would otherwise be found by a later test.
class ErrorTest : public testing::Test {
 protected:
  void TearDown() override {
    ZnErrorRef leftover;
    // The variable needs no initial value, because it is read only after a successful catch.
    // Catching also empties the slot, so one forgotten error fails one test and not the ones after
    // it.
    if (ZnErrorCatch(&leftover)) {
      ADD_FAILURE() << "error left pending: " << Text(ZnErrorGetMessage(leftover));
      ZnValueRelease(leftover);
    }
  }
};

// A percent pair becomes one percent sign, a braced key becomes its value, and a key without a
// value becomes nothing. Any other percent sign stays as written, so "%d %s %" comes out
// unchanged.
TEST_F(ErrorTest, MessageTemplates) {
  struct Case {
    const char* message_template;
    const char* x;  // value of key "x", or null for none
    const char* expected;
  };
  // The scan runs left to right. In "%%{x}" the pair is consumed first, which leaves "{x}" as
  // plain text. An unclosed key loses only its marker, so "a%{x" gives "ax", but a marker with
  // nothing behind it stays whole.
  const Case cases[] = {
      {"%{x} %{y}%%", "abc", "abc %"},
      {"%{X}", "upper", "upper"},  // keys are found caselessly
      {"plain text", "abc", "plain text"},
      {"", "abc", ""},
      {"100%% sure", nullptr, "100% sure"},
      {"%%%%", nullptr, "%%"},
      {"%%{x}", "abc", "%{x}"},
      {"ends in %", nullptr, "ends in %"},
      {"ends in %{", "abc", "ends in %{"},
      {"%", nullptr, "%"},
      {"%{", nullptr, "%{"},
      {"a%{x", "abc", "ax"},  // no closing brace: the key text is kept
      {"a%{x} then %{never", "abc", "aabc then never"},
      {"%{}", "abc", ""},
      {"%d %s %", "abc", "%d %s %"},
      {"[%{x}][%{x}]", "abc", "[abc][abc]"},
      {"%{missing}!", "abc", "!"},
  };
  for (const Case& c : cases) {
    ZnArrayRef info;
    ASSERT_TRUE(ZnArrayCreateMutable(&info));
    if (c.x != nullptr) {
      // The array keeps its own reference to the stored value, so the local one is released at
      // once.
      ZnStringRef value = NewString(c.x);
      ASSERT_TRUE(ZnArrayStoreValue(info, true, ZnNAME("x"), value));
      ZnValueRelease(value);
    }
    ZnStringRef message_template = NewString(c.message_template);
    ZnErrorRef error;
    // The message given here is expanded in place of the type's own template, and the same type
    // can therefore serve every row.
    ASSERT_TRUE(ZnErrorCreateWithMessage(kZnGenericErrorTypeInfo, message_template, info, &error));
    EXPECT_EQ(Text(ZnErrorGetMessage(error)), c.expected) << "template: " << c.message_template;
    // The error refers to the very array it was given, not to a copy. The getter lends it out, so
    // the result is not released.
    EXPECT_EQ(ZnErrorGetInfo(error), info);
    ZnValueRelease(error);
    ZnValueRelease(message_template);
    ZnValueRelease(info);
  }
}

TEST_F(ErrorTest, NullInfoExpandsPlaceholdersToNothing) {
  ZnErrorRef error;
  // Without an info array there is nothing to look up. The placeholder vanishes as for a missing
  // key, and the percent pair is still reduced.
  ASSERT_TRUE(ZnErrorCreateWithMessage(kZnGenericErrorTypeInfo, ZnSTR("a%{x}b%%"), nullptr, &error));
  EXPECT_EQ(Text(ZnErrorGetMessage(error)), "ab%");
  EXPECT_EQ(ZnErrorGetInfo(error), nullptr);
  ZnValueRelease(error);
}

TEST_F(ErrorTest, UnicodeTemplateAndValues) {
  // The units around the placeholder and two of the three in the value do not fit in eight bits,
  // so the expansion has to work on 16-bit units from end to end.
  const ZnChar units[] = {0x4E2D, u'%', u'{', u'k', u'}', 0x6587};
  ZnStringRef message_template;
  ASSERT_TRUE(ZnStringCreateWithChars(units, 6, &message_template));
  const ZnChar value_units[] = {0x00E9, 0x20AC, 0x3042};
  ZnStringRef value;
  ASSERT_TRUE(ZnStringCreateWithChars(value_units, 3, &value));
  // Keys and values follow in pairs, and a null in key position ends the list. Throwing returns
  // false by design, so a failing function can return the result of the throw directly.
  EXPECT_FALSE(ZnErrorCreateAndThrowWithMessage(kZnGenericErrorTypeInfo, message_template, "k", value, nullptr));
  EXPECT_EQ(TakePendingMessage(), "\\u4E2D\\u00E9\\u20AC\\u3042\\u6587");
  ZnValueRelease(value);
  ZnValueRelease(message_template);
}

// Values that are not strings enter the message through their text form: the number as "3", the
// boolean as "true" and the name as its own characters.
TEST_F(ErrorTest, NonStringValuesAreDescribed) {
  ZnNumberRef three;
  ASSERT_TRUE(ZnNumberCreateWithInteger(3, &three));
  EXPECT_FALSE(ZnErrorThrowGenericWithMessage(ZnSTR("%{count} items, %{flag}, %{name}"), "count", three, "flag",
                                              kZnTrue, "name", ZnNAME("fred"), nullptr));
  EXPECT_EQ(TakePendingMessage(), "3 items, true, fred");
  ZnValueRelease(three);
}

TEST_F(ErrorTest, ThrowGenericKeepsReasonAndNullGivesEmptyMessage) {
  EXPECT_FALSE(ZnErrorThrowGeneric(ZnSTR("it broke")));
  EXPECT_EQ(TakePendingMessage(), "it broke");

  // A null reason is allowed. The pair is left out of the info array, so the type's "%{reason}"
  // expands to nothing and the message is empty, not null.
  EXPECT_FALSE(ZnErrorThrowGeneric(nullptr));
  ZnErrorRef error = TakePending();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(ZnStringGetLength(ZnErrorGetMessage(error)), 0u);
  // The null value was skipped: the info array holds no "reason".
  ZnValueRef reason;
  ASSERT_NE(ZnErrorGetInfo(error), nullptr);
  EXPECT_FALSE(ZnArrayFetchValue(ZnErrorGetInfo(error), false, ZnNAME("reason"), &reason));
  EXPECT_EQ(ZnValueGetTypeInfo(error), kZnGenericErrorTypeInfo);
  ZnValueRelease(error);
}

TEST_F(ErrorTest, PairsAreStoredCaseSensitivelyAndLookedUpCaselessly) {
  ZnStringRef why = NewString("why");
  // The first null is the value of "skipped" and drops that pair; the second stands where a key
  // would and ends the list. A null value therefore does not cut off the pairs behind it.
  EXPECT_FALSE(ZnErrorThrowGenericWithMessage(ZnSTR("<%{Reason}>"), "reason", why, "skipped", nullptr, nullptr));
  ZnErrorRef error = TakePending();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(Text(ZnErrorGetMessage(error)), "<why>");
  ZnArrayRef info = ZnErrorGetInfo(error);
  EXPECT_EQ(ZnArrayGetCount(info), 1u);
  ZnValueRef stored;
  EXPECT_TRUE(ZnArrayFetchValue(info, true, ZnNAME("reason"), &stored));
  // The same object comes back, so the value was retained and not copied or turned into text when
  // the error was made.
  EXPECT_EQ(stored, why);
  ZnValueRelease(error);
  ZnValueRelease(why);
}

TEST_F(ErrorTest, ThrowUnimplementedAndUnboundType) {
  EXPECT_FALSE(ZnErrorThrowUnimplemented(ZnSTR("not yet")));
  ZnErrorRef error = TakePending();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(Text(ZnErrorGetMessage(error)), "not yet");
  EXPECT_EQ(ZnValueGetTypeInfo(error), kZnUnimplementedErrorTypeInfo);
  ZnValueRelease(error);

  // The type has a name but was never bound to a definition, which is the condition this error
  // reports. Its name fills the "%{type}" placeholder of the message.
  ZnTypeInfoRef named;
  ASSERT_TRUE(ZnNamedTypeInfoCreate(ZnNAME("t.error.Unbound"), &named));
  EXPECT_FALSE(ZnErrorThrowUnboundType(named));
  EXPECT_EQ(TakePendingMessage(), "attempt to use unbound named type t.error.Unbound");
  ZnValueRelease(named);
}

TEST_F(ErrorTest, ThrowTwiceReleasesTheFirst) {
  ZnErrorRef first, second;
  ASSERT_TRUE(ZnErrorCreate(kZnGenericErrorTypeInfo, nullptr, &first));
  ASSERT_TRUE(ZnErrorCreate(kZnGenericErrorTypeInfo, nullptr, &second));
  EXPECT_FALSE(ZnErrorThrow(first));
  // One reference is held by the test and one by the pending slot. Throwing retains, so the
  // thrower still has to release its own.
  EXPECT_EQ(ZnValueGetRetainCount(first), 2u);
  EXPECT_FALSE(ZnErrorThrow(second));
  // The slot holds a single error: the second throw displaced the first and gave up its reference,
  // leaving only the test's.
  EXPECT_EQ(ZnValueGetRetainCount(first), 1u);
  EXPECT_EQ(ZnErrorPeek(), second);
  ZnValueRelease(first);

  // Throwing the pending error again keeps it alive and pending.
  ZnValueRelease(second);
  EXPECT_EQ(ZnValueGetRetainCount(second), 1u);
  // The slot now holds the only reference. Releasing the old error before retaining the new one
  // would destroy it here, as both are the same object, so the retain has to come first.
  EXPECT_FALSE(ZnErrorThrow(ZnErrorPeek()));
  EXPECT_EQ(ZnErrorPeek(), second);
  EXPECT_EQ(ZnValueGetRetainCount(second), 1u);
  ZnErrorRef caught = TakePending();
  EXPECT_EQ(caught, second);
  ZnValueRelease(caught);
}

TEST_F(ErrorTest, CatchWithNothingPendingLeavesOutParameter) {
  EXPECT_FALSE(ZnErrorIsPending());
  EXPECT_EQ(ZnErrorPeek(), nullptr);
  // An address that is never followed, only compared. It shows that a catch without an error
  // leaves the variable as it was, so callers must go by the result and not by the pointer.
  ZnErrorRef sentinel = reinterpret_cast<ZnErrorRef>(uintptr_t{0x1234});
  ZnErrorRef out = sentinel;
  EXPECT_FALSE(ZnErrorCatch(&out));
  EXPECT_EQ(out, sentinel);
}

TEST_F(ErrorTest, PeekAndIsPendingLeaveTheSlot) {
  EXPECT_FALSE(ZnErrorThrowGeneric(ZnSTR("x")));
  EXPECT_TRUE(ZnErrorIsPending());
  // Peeking lends the error without a reference of its own, so only the caught one is released at
  // the end.
  ZnErrorRef peeked = ZnErrorPeek();
  EXPECT_EQ(ZnErrorPeek(), peeked);
  EXPECT_TRUE(ZnErrorIsPending());
  ZnErrorRef caught = TakePending();
  EXPECT_EQ(caught, peeked);
  EXPECT_FALSE(ZnErrorIsPending());
  ZnValueRelease(caught);
}

// Raising this error must not need memory, so one object made in advance is handed out each time.
// Hence the same pointer twice, with no info array and no backtrace levels.
TEST_F(ErrorTest, OutOfMemoryIsPreallocated) {
  EXPECT_FALSE(ZnErrorThrowOutOfMemory());
  ZnErrorRef first = TakePending();
  EXPECT_FALSE(ZnErrorThrowOutOfMemory());
  ZnErrorRef second = TakePending();
  EXPECT_EQ(first, second);
  EXPECT_EQ(Text(ZnErrorGetMessage(first)), "out of memory");
  EXPECT_EQ(ZnValueGetTypeInfo(first), kZnOutOfMemoryErrorTypeInfo);
  EXPECT_EQ(ZnErrorGetInfo(first), nullptr);
  EXPECT_EQ(ZnErrorGetDepth(first), 0u);
  // Both catches returned a reference to the same object, so two releases are due although there
  // is only one error.
  ZnValueRelease(first);
  ZnValueRelease(second);
}

TEST_F(ErrorTest, UnwindAppendsLevelsInOrder) {
  ZnErrorRef error;
  ASSERT_TRUE(ZnErrorCreate(kZnGenericErrorTypeInfo, nullptr, &error));
  ZnStringRef file = NewString("file.txt");
  EXPECT_EQ(ZnErrorGetDepth(error), 0u);
  // Levels that do not exist read as 0 or null and raise nothing. A reader can thus ask without
  // checking the depth, but 0 does not tell a missing level from a stored 0.
  EXPECT_EQ(ZnErrorGetRowAtLevel(error, 0), 0u);
  EXPECT_EQ(ZnErrorGetTargetAtLevel(error, 0), nullptr);
  // Each call adds one level at the end, so level 0 is the place nearest the failure and higher
  // levels lie further out. A target may be a string or a name.
  ASSERT_TRUE(ZnErrorUnwind(error, file, 10, 3));
  ASSERT_TRUE(ZnErrorUnwind(error, ZnNAME("handler"), 20, 7));
  // The error keeps a reference to the target for as long as it lives; the count falls back to 1
  // when the error is released below.
  EXPECT_EQ(ZnValueGetRetainCount(file), 2u);
  EXPECT_EQ(ZnErrorGetDepth(error), 2u);
  EXPECT_EQ(ZnErrorGetTargetAtLevel(error, 0), file);
  EXPECT_EQ(ZnErrorGetRowAtLevel(error, 0), 10u);
  EXPECT_EQ(ZnErrorGetColumnAtLevel(error, 0), 3u);
  EXPECT_EQ(ZnErrorGetTargetAtLevel(error, 1), ZnNAME("handler"));
  EXPECT_EQ(ZnErrorGetRowAtLevel(error, 1), 20u);
  EXPECT_EQ(ZnErrorGetColumnAtLevel(error, 1), 7u);
  EXPECT_EQ(ZnErrorGetRowAtLevel(error, 2), 0u);
  EXPECT_EQ(ZnErrorGetColumnAtLevel(error, 2), 0u);
  EXPECT_EQ(ZnErrorGetTargetAtLevel(error, 2), nullptr);
  ZnValueRelease(error);
  EXPECT_EQ(ZnValueGetRetainCount(file), 1u);
  ZnValueRelease(file);
}

// The built-in types are named types that must already be bound to an error type. Message and
// domain can be asked for through the named type directly, without resolving it first.
TEST_F(ErrorTest, BuiltinErrorTypes) {
  struct Case {
    ZnTypeInfoRef type;
    const char* name;
    const char* message_template;
  };
  const Case cases[] = {
      {kZnOutOfMemoryErrorTypeInfo, "kestrova.lang.OutOfMemoryError", "out of memory"},
      {kZnGenericErrorTypeInfo, "kestrova.lang.GenericError", "%{reason}"},
      {kZnUnboundTypeErrorTypeInfo, "kestrova.lang.UnboundTypeError", "attempt to use unbound named type %{type}"},
      {kZnUnimplementedErrorTypeInfo, "kestrova.lang.UnimplementedError", "%{reason}"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.type, nullptr) << c.name;
    EXPECT_TRUE(ZnTypeInfoIsNamed(c.type));
    EXPECT_EQ(Text(ZnNameGetString(ZnNamedTypeInfoGetName(c.type))), c.name);
    EXPECT_EQ(Text(ZnErrorTypeInfoGetMessage(c.type)), c.message_template) << c.name;
    EXPECT_EQ(Text(ZnNameGetString(ZnErrorTypeInfoGetDomain(c.type))), "runtime");
    EXPECT_TRUE(ZnTypeInfoIsError(ZnNamedTypeInfoGetBoundTypeInfo(c.type)));
  }
}

TEST_F(ErrorTest, ErrorsAsValues) {
  ZnErrorRef a, b, c;
  ASSERT_TRUE(ZnErrorCreateWithMessage(kZnGenericErrorTypeInfo, ZnSTR("one"), nullptr, &a));
  ASSERT_TRUE(ZnErrorCreateWithMessage(kZnGenericErrorTypeInfo, ZnSTR("two"), nullptr, &b));
  ASSERT_TRUE(ZnErrorCreate(kZnUnimplementedErrorTypeInfo, nullptr, &c));
  EXPECT_EQ(ZnValueGetTypeCode(a), static_cast<uint32_t>(kZnValueTypeCodeError));
  // Equality looks at the type alone, so two errors with different messages are equal. Equal
  // values need equal hashes, which a constant 0 gives.
  EXPECT_EQ(ZnValueHash(a), 0u);
  EXPECT_TRUE(ZnValueIsEqualTo(a, b));  // same type
  EXPECT_FALSE(ZnValueIsEqualTo(a, c));
  EXPECT_EQ(Text(ZnNameGetString(ZnErrorGetDomain(a))), "runtime");
  ZnStringRef description;
  ASSERT_TRUE(ZnValueCopyDescription(b, &description));
  EXPECT_EQ(Text(description), "two");
  ZnValueRelease(description);
  // A caught error can be thrown again.
  EXPECT_FALSE(ZnErrorThrow(a));
  ZnErrorRef caught = TakePending();
  EXPECT_FALSE(ZnErrorThrow(caught));
  ZnValueRelease(caught);
  EXPECT_EQ(TakePendingMessage(), "one");
  ZnValueRelease(a);
  ZnValueRelease(b);
  ZnValueRelease(c);
}

// Not based on the fixture, since the code under test ends the process. The suite's name ends in
// DeathTest, which makes GoogleTest run it ahead of the ordinary suites.
TEST(ErrorDeathTest, OutOfMemoryBeforeInitialisationStopsTheProcess) {
  // This style starts the test program afresh for the child, so the child does not inherit the
  // state of threads running in the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Finalising drops the error made in advance, which leaves nothing to throw. The process then
  // stops with a message, and only the child is affected.
  EXPECT_DEATH(
      {
        ZnErrorsFinalize();
        ZnErrorThrowOutOfMemory();
      },
      "out of memory");
}

}  // namespace
