// Formatting: C conversions with their real argument types, "%@" and
// "%*@", failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/foundation.h"

namespace {

std::u16string Units(ZnStringRef string) {
  std::u16string units(ZnStringGetLength(string), u'\0');
  ZnStringGetChars(string, 0, UINT32_MAX, units.data());
  return units;
}

std::string Native(ZnStringRef string) {
  std::string bytes(ZnStringGetLength(string), '\0');
  ZnStringGetNativeChars(string, 0, UINT32_MAX, bytes.data());
  return bytes;
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringFormat(&string, format, args...)) << format;
  if (string == nullptr) return "<failed>";
  EXPECT_FALSE(ZnStringIsMutable(string));
  std::string text = Native(string);
  ZnValueRelease(string);
  return text;
}

TEST(StringFormat, CConversionsTakeTheirRealTypes) {
  EXPECT_EQ(Format("plain"), "plain");
  EXPECT_EQ(Format(""), "");
  EXPECT_EQ(Format("%d|%i|%u|%x|%X|%o|%c", -5, 7, 4000000000u, 255u, 255u, 8u, 'q'),
            "-5|7|4000000000|ff|FF|10|q");
  EXPECT_EQ(Format("%ld,%ld", int32_t{-1}, int32_t{2}), "-1,2");
  EXPECT_EQ(Format("%I64d|%I64u|%lld|%llx", int64_t{-9000000000}, uint64_t{18000000000000000000u},
                   int64_t{1} << 40, uint64_t{0xABCDEF0123}),
            "-9000000000|18000000000000000000|1099511627776|abcdef0123");
  EXPECT_EQ(Format("%I32d|%I32u", int32_t{-3}, uint32_t{3}), "-3|3");
  EXPECT_EQ(Format("%Id|%Iu", intptr_t{-1} << 40, uintptr_t{1} << 40), "-1099511627776|1099511627776");
  EXPECT_EQ(Format("%jd|%zu|%td", intmax_t{-1} << 35, size_t{1} << 36, ptrdiff_t{-7}),
            "-34359738368|68719476736|-7");
  EXPECT_EQ(Format("%hd|%hhu|%hx", 70000, 257, 0x12345), "4464|1|2345");
  EXPECT_EQ(Format("%5d|%-5d|%05d|%+d|% d|%#x", 42, 42, 42, 42, 42, 42), "   42|42   |00042|+42| 42|0x2a");
  EXPECT_EQ(Format("%*d|%-*d|%.*f|%*.*f", 4, 7, 3, 7, 2, 3.14159, 8, 3, 2.5), "   7|7  |3.14|   2.500");
  EXPECT_EQ(Format("%f|%.2e|%g|%G|%a", 1.5, 12345.678, 0.0001, 1e20, 1.0), "1.500000|1.23e+04|0.0001|1E+20|0x1p+0");
  EXPECT_EQ(Format("%Lf", 2.25L), "2.250000");
  EXPECT_EQ(Format("%s and %.2s", "native", "text"), "native and te");
  EXPECT_EQ(Format("100%%"), "100%");
  EXPECT_EQ(Format("%s", "\xE9\x80"), "\xE9\x80");
  void* pointer = reinterpret_cast<void*>(uintptr_t{0x1234});
  char expected[32];
  std::snprintf(expected, sizeof expected, "%p", pointer);
  EXPECT_EQ(Format("%p", pointer), expected);
}

TEST(StringFormat, ValuesAndRanges) {
  ZnStringRef abcd, xy, ab, cd, wide;
  ASSERT_TRUE(ZnStringCreateWithCString("abcd", &abcd));
  ASSERT_TRUE(ZnStringCreateWithCString("xy", &xy));
  ASSERT_TRUE(ZnStringCreateWithCString("ab", &ab));
  ASSERT_TRUE(ZnStringCreateWithCString("cd", &cd));
  const ZnChar units[] = {u'w', 0x4E00};
  ASSERT_TRUE(ZnStringCreateWithChars(units, 2, &wide));
  ZnRange one_two = {1, 2}, first = {0, 1}, beyond = {3, 100};

  EXPECT_EQ(Format("%*@/%@", &one_two, abcd, xy), "bc/xy");
  EXPECT_EQ(Format("%@%*@", ab, &first, cd), "abc");
  EXPECT_EQ(Format("[%*@]", &beyond, abcd), "[d]");
  EXPECT_EQ(Format("%-8.*@|%5@", ab, cd), "ab|cd");  // flags, width, ".*" take nothing
  EXPECT_EQ(Format("%@,%I64d,,%ld,%ld,%ld,,,,%03o,", abcd, int64_t{-123456789012}, int32_t{1}, int32_t{-2},
                   int32_t{3}, 8),
            "abcd,-123456789012,,1,-2,3,,,,010,");
  // A 64-bit integer before a value: the value is the next argument.
  EXPECT_EQ(Format("%I64u%@", uint64_t{0xFFFFFFFFFFull}, xy), "1099511627775xy");
  EXPECT_EQ(Format("%.3f%@%d", 0.5, xy, 9), "0.500xy9");

  // Other values insert their descriptions.
  EXPECT_EQ(Format("%@ %@", kZnTrue, kZnNull), "true <null>");
  EXPECT_EQ(Format("%@", nullptr), "<null>");
  ZnStringRef quoted;
  ASSERT_TRUE(ZnStringFormat(&quoted, "\"%@\"", abcd));
  EXPECT_EQ(Native(quoted), "\"abcd\"");
  ZnValueRelease(quoted);

  // UTF-16 text stays UTF-16.
  ZnStringRef result;
  ASSERT_TRUE(ZnStringFormat(&result, "<%@>", wide));
  EXPECT_FALSE(ZnStringIsNative(result));
  EXPECT_EQ(Units(result), u"<w\u4E00>");
  ZnValueRelease(result);

  for (ZnStringRef s : {abcd, xy, ab, cd, wide}) ZnValueRelease(s);
}

TEST(StringFormat, UnknownConversionsFailWithoutError) {
  const char* formats[] = {"%k", "abc%", "%ls%q", "%n", "%5", "%lk"};
  for (const char* format : formats) {
    ZnStringRef string = nullptr;
    EXPECT_FALSE(ZnStringFormat(&string, format, "x", "y")) << format;
    EXPECT_EQ(string, nullptr) << format;
    EXPECT_FALSE(ZnErrorIsPending()) << format;
  }
}

TEST(StringFormat, AppendFormat) {
  ZnStringRef target;
  ASSERT_TRUE(ZnStringCreateMutable(0, &target));
  ASSERT_TRUE(ZnStringAppendNativeChars(target, "n=", 2));
  ASSERT_TRUE(ZnStringAppendFormat(target, "%d;%s", 12, "ok"));
  ASSERT_TRUE(ZnStringAppendFormat(target, "%@", kZnCommaString));
  EXPECT_TRUE(ZnStringIsMutable(target));
  EXPECT_EQ(Native(target), "n=12;ok,");
  // Long output goes through the measured path.
  std::string long_text(500, 'z');
  ASSERT_TRUE(ZnStringAppendFormat(target, "%s|%300d", long_text.c_str(), 1));
  EXPECT_EQ(ZnStringGetLength(target), 8u + 500u + 1u + 300u);
  ZnValueRelease(target);
}

}  // namespace
