// Error lists: a snapshot gives the lines added after it back, and a list
// cleared or replaced meanwhile is left alone.
#include "script/error_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const ZnErrorList& list) {
  ZnStringRef text = nullptr;
  EXPECT_TRUE(list.CopyText(&text));
  std::string out = ZnStringGetCString(text) != nullptr ? ZnStringGetCString(text) : "";
  ZnValueRelease(text);
  return out;
}

TEST(ErrorListTest, RestoreDropsTheLinesAddedSinceTheSnapshot) {
  ZnErrorList list;
  ZnErrorList::Snapshot empty = list.Save();
  list.AddAt(5, 2, 3);
  list.Restore(empty);
  EXPECT_EQ(Text(list), "");
  EXPECT_EQ(list.Count(), 0u);
  uint16_t line = 9, column = 9;
  list.GetLineAndColumn(&line, &column);
  EXPECT_EQ(line, 0u);

  list.AddAt(7, 4, 1);
  ZnErrorList::Snapshot one = list.Save();
  list.AddAt(8, 6, 2);
  list.AddWithCString(9, 6, 2, "hint");
  list.Restore(one);
  EXPECT_EQ(Text(list), "7,4,1");
  EXPECT_EQ(list.Count(), 1u);
  list.GetLineAndColumn(&line, &column);
  EXPECT_EQ(line, 4u);

  // Cleared meanwhile: nothing of the trial is left to drop.
  ZnErrorList::Snapshot two = list.Save();
  list.Clear();
  list.AddAt(1, 1, 1);
  list.Restore(two);
  EXPECT_EQ(Text(list), "1,1,1");
}

}  // namespace
