// Slash-path normalisation.
#include "engine/path_utilities.h"

#include <gtest/gtest.h>

#include <string>

#include "test_values.h"

namespace {

// Runs the path through the normaliser and copies the result out as UTF-16 units, so the table
// compares every unit, including those outside ASCII.
std::u16string Normalize(std::u16string_view path) {
  Held input(MakeUnicodeString(path));
  Held output;
  EXPECT_TRUE(ZnUtilNormalizePath(input.get(), output.out()));
  uint32_t length = ZnStringGetLength(output.get());
  // The buffer gets its full length first because ZnStringGetChars writes straight into it.
  std::u16string units(length, u'\0');
  ZnStringGetChars(output.get(), 0, length, units.data());
  return units;
}

// A dot-dot removes the name before it. In a/../../x the first one removes a, and the second has
// nothing left to remove and stays, giving ../x. After a leading slash, such a dot-dot is dropped
// instead.
TEST(ZnNormalizePath, Table) {
  const struct {
    const char16_t* path;
    const char16_t* expected;
  } rows[] = {
      {u"a/./b", u"a/b"},
      {u"a/././b", u"a/b"},
      {u"/./a", u"/a"},
      {u"a//b", u"a/b"},
      {u"a///b", u"a/b"},
      {u"//server/share", u"//server/share"},
      {u"//server//share", u"//server/share"},
      {u"/x/y/../z", u"/x/z"},
      {u"/y/../z", u"/z"},
      {u"x/../y", u"y"},
      {u"a/b/../../c", u"c"},
      {u"a/../../x", u"../x"},
      {u"/../x", u"/x"},
      {u"/../../x", u"/x"},
      {u"../../x", u"../../x"},
      {u"a/../b/../c", u"c"},
      {u"/x/../", u"/"},
      {u"./../x", u"x"},
      // Trailing "/." and "/.." and a trailing "/" stay.
      {u"a/b/..", u"a/b/.."},
      {u"a/.", u"a/."},
      {u"a/b/", u"a/b/"},
      {u"a/b//", u"a/b/"},
      // Single dots and dot-dot without slashes on both sides are names.
      {u".", u"."},
      {u"..", u".."},
      {u"a/..b/c", u"a/..b/c"},
      {u"a/.b", u"a/.b"},
      // Backslashes are ordinary characters.
      {u"a\\.\\b", u"a\\.\\b"},
      {u"a\\b/../c", u"c"},
      {u"", u""},
      {u"/", u"/"},
      {u"caf\xE9/./\x4E2D", u"caf\xE9/\x4E2D"},
  };
  for (const auto& row : rows) {
    // The path is narrowed to char for the failure text only; the comparison itself uses the full
    // units.
    EXPECT_EQ(Normalize(row.path), std::u16string(row.expected)) << std::string(row.path, row.path + std::char_traits<char16_t>::length(row.path));
  }
}

// The dot step goes, then lib is removed by the dot-dot after it: /usr/./lib/../bin becomes
// /usr/bin.
TEST(ZnNormalizePath, NativeInputGivesEqualString) {
  Held input(MakeString("/usr/./lib/../bin"));
  Held output;
  ASSERT_TRUE(ZnUtilNormalizePath(input.get(), output.out()));
  EXPECT_TRUE(ZnStringIsEqualToCString(output.get(), "/usr/bin", kZnStringOptionExact));
  // The input is not changed.
  EXPECT_TRUE(ZnStringIsEqualToCString(input.get(), "/usr/./lib/../bin", kZnStringOptionExact));
}

}  // namespace
