// The engine module: what the engine is, the number-format type, the
// recursion limit's bounds and the security categories.
#include "runtime/engine_ops.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine_globals.h"
#include "runtime_test_support.h"
#include "script/secure_mode.h"
#include "test_values.h"

namespace {

// Exercises the engine module's getters, setters and type tables directly, with no script running.
// Some settings live in process-wide globals (recursion limit, stack size and bottom, security
// flags, secure mode) and others in the test's context. The tests change the globals both through
// the setters and by direct writes, and TearDown puts the defaults back before the base fixture is
// torn down. Pattern and Parse wrap the two directions of the number format type, so a pattern can
// be parsed to its three numbers and formatted back to text.
class EngineModuleTest : public RuntimeTest {
 protected:
  // Without these resets a lowered limit or a given-up category would carry over into the next
  // test. The security setters cannot undo their own effect: one only removes categories and the
  // other turns secure mode on for false as well, so both globals are written directly.
  void TearDown() override {
    Znrecursionlimit = kZnDefaultRecursionLimit;
    Znstacksize = kZnDefaultStackSize;
    Znstackbottom = 0;
    Znsecurityflags = 0;
    Znsecuremode = false;
    RuntimeTest::TearDown();
  }

  // The pattern a number format reads as.
  std::string Pattern(uint16_t width, uint16_t trailing, uint16_t forced) {
    ZnEngineNumberFormat format = {width, trailing, forced};
    ZnValueRef pattern = nullptr;
    EXPECT_TRUE(kZnEngineNumberFormatType.format(context, &format, &pattern));
    // The text is copied out first, because the formatted value belongs to this method and is
    // released on the next line.
    std::string text = AsciiText(pattern);
    ZnValueRelease(pattern);
    return text;
  }
  // Starts from an all-zero format, so the empty pattern's expected 0, 0, 0 does not depend on
  // leftover memory.
  ZnEngineNumberFormat Parse(const char* pattern) {
    ZnEngineNumberFormat format = {};
    Held text(MakeString(pattern));
    EXPECT_TRUE(kZnEngineNumberFormatType.parse(context, text.get(), &format));
    return format;
  }
};

TEST_F(EngineModuleTest, WhatTheEngineIs) {
  ZnStringRef version = nullptr;
  ZnEngineEvalVersion(context, &version);
  EXPECT_EQ(AsciiText(version), "8.1.10");
  ZnValueRelease(version);
  ZnStringRef platform = nullptr;
  ZnEngineEvalPlatform(context, &platform);
  EXPECT_EQ(AsciiText(platform), "Win32");
  ZnValueRelease(platform);
  uint32_t build = 0;
  ZnEngineEvalBuildNumber(context, &build);
  EXPECT_EQ(build, 14072u);
}

TEST_F(EngineModuleTest, NumberFormatPatternsReadBack) {
  struct Case {
    const char* pattern;
    uint16_t width, trailing, forced;
    const char* reads;
  };
  // The width counts the whole pattern with its point, trailing the digits after the point, and
  // forced those of them written as 0. So 0.00## is 6 wide with 4 trailing, 2 of them forced.
  const Case cases[] = {
      {"0.######", 8, 6, 0, "0.######"}, {"0.00##", 6, 4, 2, "0.00##"}, {"00", 2, 0, 0, "00"},
      {"#.00", 4, 2, 2, "0.00"},         {"0.", 1, 0, 0, "0"},          {"", 0, 0, 0, ""},
      {"000.0", 5, 1, 1, "000.0"},
  };
  for (const Case& c : cases) {
    ZnEngineNumberFormat format = Parse(c.pattern);
    EXPECT_EQ(format.width, c.width) << c.pattern;
    EXPECT_EQ(format.trailing, c.trailing) << c.pattern;
    EXPECT_EQ(format.forced, c.forced) << c.pattern;
    // Reading back gives a normal form, not always the text that went in: #.00 comes back as 0.00,
    // and 0. loses its point because it has no trailing digits.
    EXPECT_EQ(Pattern(format.width, format.trailing, format.forced), c.reads) << c.pattern;
  }
}

TEST_F(EngineModuleTest, RecursionLimitStaysWithinTheStack) {
  // Nothing of the stack in use: the lowest limit is 65536.
  ZnEngineSetRecursionLimit(context, 0);
  EXPECT_EQ(Znrecursionlimit, 65536u);
  // At least three times the stack in use.
  char here = 0;
  // Pretends the stack began 100000 bytes above this local. The setter's own frames add a little
  // to that, so three times the use is just over 300000; the upper bound of 310000 leaves about
  // 3300 bytes for those frames.
  Znstackbottom = reinterpret_cast<uintptr_t>(&here) + 100000;
  ZnEngineSetRecursionLimit(context, 70000);
  EXPECT_GE(Znrecursionlimit, 300000u);
  EXPECT_LT(Znrecursionlimit, 310000u);
  // With the bottom at 0 again no stack counts as used, so the next call meets only the upper
  // bound.
  Znstackbottom = 0;
  // At most what leaves the margin free.
  ZnEngineSetRecursionLimit(context, 4000000000u);
  EXPECT_EQ(Znrecursionlimit, kZnDefaultStackSize - ZnEngineRecursionLimitMargin(kZnDefaultStackSize));
  EXPECT_EQ(ZnEngineRecursionLimitMargin(kZnDefaultStackSize), kZnDefaultStackSize / 2);
  // The margin is half of the default stack but the whole of a 65536-byte one, which is why the
  // tiny stack below has nothing left to give.
  EXPECT_EQ(ZnEngineRecursionLimitMargin(65536), 65536u);
  // A tiny fiber still lets a handler run.
  Znstacksize = 65536;
  // Stack less margin is 65536 - 65536 = 0 here, so the limit comes from the fixed minimum and not
  // from the request.
  ZnEngineSetRecursionLimit(context, 1000000);
  EXPECT_EQ(Znrecursionlimit, kZnMinimumRecursionLimit);
  uint32_t limit = 0;
  ZnEngineGetRecursionLimit(context, &limit);
  EXPECT_EQ(limit, kZnMinimumRecursionLimit);
}

TEST_F(EngineModuleTest, SecurityCategoriesAreOnlyGivenUp) {
  uint32_t mask = 0;
  ZnEngineGetSecurityPermissions(context, &mask);
  // 0x3FF has its ten low bits set, one for each of the ten categories checked at the end of this
  // test.
  EXPECT_EQ(mask, 0x3FFu);
  ZnEngineSetSecurityPermissions(context, kZnSecureDisk | kZnSecureProcess);
  ZnEngineGetSecurityPermissions(context, &mask);
  EXPECT_EQ(mask, kZnSecureDisk | kZnSecureProcess);
  // Allowing everything again changes nothing.
  ZnEngineSetSecurityPermissions(context, 0x3FF);
  ZnEngineGetSecurityPermissions(context, &mask);
  EXPECT_EQ(mask, kZnSecureDisk | kZnSecureProcess);
  // Starts as true so that the check fails if the getter writes nothing. Giving up categories does
  // not by itself count as secure mode.
  bool secure = true;
  ZnEngineGetSecureMode(context, &secure);
  EXPECT_FALSE(secure);
  // Any value turns the secure mode on.
  ZnEngineSetSecureMode(context, false);
  ZnEngineGetSecureMode(context, &secure);
  EXPECT_TRUE(secure);
  ZnEngineGetSecurityPermissions(context, &mask);
  // Secure mode takes away the two categories that were still allowed, while the list of
  // categories that exist stays at all ten.
  EXPECT_EQ(mask, 0u);
  ZnEngineGetSecurityCategories(context, &mask);
  EXPECT_EQ(mask, 0x3FFu);
  // The set's tags, in bit order.
  ASSERT_EQ(kZnEngineSecurityCategoriesType.count, 10u);
  // The fatal count check above ends the test early if the table is shorter, so entries 3 and 9
  // are not read past its end.
  EXPECT_STREQ(kZnEngineSecurityCategoriesType.entries[3].tag, "registryRead");
  EXPECT_EQ(kZnEngineSecurityCategoriesType.entries[9].bit, 9u);
}

TEST_F(EngineModuleTest, ContextPropertiesAreTheContexts) {
  ZnEngineSetCaseSensitive(context, true);
  // Case sensitivity clears only its own bit; the form option beside it has to stay set.
  EXPECT_EQ(context.string_options & kZnExecStringOptionCaseInsensitive, 0u);
  EXPECT_NE(context.string_options & kZnExecStringOptionFormInsensitive, 0u);
  ZnEngineSetUseUnicode(context, true);
  EXPECT_NE(context.flags & kZnExecFlagUseUnicode, 0);
  bool flag = false;
  ZnEngineGetUseUnicode(context, &flag);
  EXPECT_TRUE(flag);
  Held slash(MakeString("/"));
  ZnEngineSetRowDelimiter(context, slash.get());
  ZnStringRef row = nullptr;
  ZnEngineGetRowDelimiter(context, &row);
  EXPECT_EQ(AsciiText(row), "/");
  ZnValueRelease(row);
  // The cutoff is signed, and a negative value must come back unchanged.
  ZnEngineSetCenturyCutOff(context, -5);
  int32_t cutoff = 0;
  ZnEngineGetCenturyCutOff(context, &cutoff);
  EXPECT_EQ(cutoff, -5);
}

}  // namespace
