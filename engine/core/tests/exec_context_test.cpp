// Execution contexts: defaults, reset, copying and the ownership of the
// delimiter strings.
#include "engine/exec_context.h"

#include <gtest/gtest.h>

#include "test_values.h"

namespace {

// Checks the default values of an execution context and how it shares, takes over and gives back
// its four delimiter strings, mostly by comparing retain counts before and after. A context is in
// one of two states: it borrows all four delimiters, as after construction or CopyFrom, or it owns
// a reference to each of them, as after any delimiter is set. Only an owning context releases
// strings when it is reset, overwritten by a copy or destroyed. Tests that count take their
// baseline first and often use an inner scope, so that the destructor's effect can be measured
// too.
class ZnObjectBase* const kSomeObject = reinterpret_cast<ZnObjectBase*>(0x1000);
// Made-up addresses that must not be dereferenced. They are distinct and not null, so a mixed-up
// or dropped constructor argument shows in a comparison.
ZnHandlerList* const kSomeHandlerList = reinterpret_cast<ZnHandlerList*>(0x2000);
ZnHandler* const kSomeHandler = reinterpret_cast<ZnHandler*>(0x3000);

// Compares the delimiters by content, so it also holds for a context whose strings are not the
// shared constants. The checks do not stop at the first mismatch, so one run reports all wrong
// fields.
void ExpectDefaults(const ZnExecContext& context) {
  EXPECT_EQ(context.status, 1);
  EXPECT_EQ(context.part, 0u);
  EXPECT_EQ(context.behavior, nullptr);
  EXPECT_TRUE(ZnStringIsEqualToCString(context.GetItemDelimiter(), ",", kZnStringOptionExact));
  EXPECT_TRUE(ZnStringIsEqualToCString(context.GetColumnDelimiter(), "\t", kZnStringOptionExact));
  EXPECT_TRUE(ZnStringIsEqualToCString(context.GetLineDelimiter(), "\n", kZnStringOptionExact));
  EXPECT_TRUE(ZnStringIsEqualToCString(context.GetRowDelimiter(), "\n", kZnStringOptionExact));
  EXPECT_EQ(context.number_format_width, 8);
  EXPECT_EQ(context.number_format_trailing, 6);
  EXPECT_EQ(context.number_format_forced, 0);
  EXPECT_EQ(context.century_cutoff, 35);
  EXPECT_EQ(context.line, 0);
  EXPECT_EQ(context.column, 0);
  // Both low bits set: bit 0 ignores form and bit 1 ignores case.
  EXPECT_EQ(context.string_options, 3u);
  EXPECT_EQ(context.flags, 0);
}

TEST(ZnExecContext, ConstructorStoresArgumentsAndDefaults) {
  ZnExecContext context(kSomeObject, kSomeHandlerList, kSomeHandler);
  EXPECT_EQ(context.object, kSomeObject);
  EXPECT_EQ(context.handler_list, kSomeHandlerList);
  EXPECT_EQ(context.handler, kSomeHandler);
  ExpectDefaults(context);
  // The defaults are the shared constant strings.
  EXPECT_EQ(context.GetItemDelimiter(), kZnCommaString);
  EXPECT_EQ(context.GetColumnDelimiter(), kZnTabString);
  EXPECT_EQ(context.GetLineDelimiter(), kZnLineEndString);
  EXPECT_EQ(context.GetRowDelimiter(), kZnLineEndString);
}

// The default delimiters are borrowed constants: a context leaves their
// counts alone until it stores a delimiter, and then owns all four.
TEST(ZnExecContext, DelimitersAreRetainedAndReleasedOnce) {
  uint32_t comma = ZnValueGetRetainCount(kZnCommaString);
  uint32_t tab = ZnValueGetRetainCount(kZnTabString);
  uint32_t line_end = ZnValueGetRetainCount(kZnLineEndString);
  {
    ZnExecContext context;
    EXPECT_EQ(ZnValueGetRetainCount(kZnCommaString), comma);
    EXPECT_EQ(ZnValueGetRetainCount(kZnLineEndString), line_end);
    context.SetItemDelimiter(kZnTabString);
    EXPECT_EQ(ZnValueGetRetainCount(kZnCommaString), comma);
    // Setting one delimiter makes the context own all four. Tab is now both the item and the
    // column delimiter, and line end is both the line and the row delimiter, so each gains 2.
    // Comma is no longer used and stays at its old count.
    EXPECT_EQ(ZnValueGetRetainCount(kZnTabString), tab + 2);
    EXPECT_EQ(ZnValueGetRetainCount(kZnLineEndString), line_end + 2);
  }
  // After the destructor each count is back at its baseline, so the two references to the same
  // string were released separately.
  EXPECT_EQ(ZnValueGetRetainCount(kZnCommaString), comma);
  EXPECT_EQ(ZnValueGetRetainCount(kZnTabString), tab);
  EXPECT_EQ(ZnValueGetRetainCount(kZnLineEndString), line_end);
}

TEST(ZnExecContext, EmptyContextHasNoObjectHandlerListOrHandler) {
  ZnExecContext context;
  EXPECT_EQ(context.object, nullptr);
  EXPECT_EQ(context.handler_list, nullptr);
  EXPECT_EQ(context.handler, nullptr);
  ExpectDefaults(context);
}

TEST(ZnExecContext, InitEmptyRestoresTheDefaults) {
  Held semicolon(MakeString(";"));
  // Taken while the Held already has its reference, so the baseline includes it and any difference
  // belongs to the context.
  uint32_t semicolon_count = ZnValueGetRetainCount(semicolon.get());
  ZnExecContext context(kSomeObject, kSomeHandlerList, kSomeHandler);
  context.SetItemDelimiter(semicolon.get());
  context.status = 0;
  context.number_format_width = 2;
  context.century_cutoff = 50;
  context.string_options = 0;
  context.flags = 0xFF;
  context.line = 7;
  // Resets a context that owns its delimiters, so it must release the semicolon before going back
  // to the borrowed defaults. The count at the end of the test shows that this happens at the
  // reset and not only at destruction.
  context.InitEmpty();
  EXPECT_EQ(context.object, nullptr);
  EXPECT_EQ(context.handler_list, nullptr);
  EXPECT_EQ(context.handler, nullptr);
  ExpectDefaults(context);
  EXPECT_EQ(ZnValueGetRetainCount(semicolon.get()), semicolon_count);
}

// The two options are independent bits: the value goes from 3 to 1 when case starts to matter, and
// then to 0, an exact comparison, when form matters as well.
TEST(ZnExecContext, CaseSensitivityIsBitOneOnly) {
  ZnExecContext context;
  // A fresh context compares caselessly and formlessly.
  EXPECT_EQ(context.string_options, kZnStringOptionCaselessNormalized);
  // "casesensitive" true clears bit 1 only.
  context.string_options &= ~kZnExecStringOptionCaseInsensitive;
  EXPECT_EQ(context.string_options, kZnStringOptionNormalized);
  // "formsensitive" true then clears bit 0, leaving case as it was.
  context.string_options &= ~kZnExecStringOptionFormInsensitive;
  EXPECT_EQ(context.string_options, kZnStringOptionExact);
}

TEST(ZnExecContext, EachContextStartsWithTheDefaultDelimiters) {
  Held pipe(MakeString("|"));
  {
    ZnExecContext first;
    first.SetItemDelimiter(pipe.get());
    first.SetLineDelimiter(pipe.get());
    EXPECT_EQ(first.GetItemDelimiter(), pipe.get());
    // Built while the first context still holds changed delimiters, and the third one after the
    // first is gone. Both must see the defaults, so setting a delimiter may change only the
    // context itself and not the shared constants.
    ZnExecContext second;
    ExpectDefaults(second);
  }
  ZnExecContext third;
  ExpectDefaults(third);
}

TEST(ZnExecContext, SetDelimiterReleasesTheOldOne) {
  Held first(MakeString(";"));
  Held second(MakeString(":"));
  uint32_t first_count = ZnValueGetRetainCount(first.get());
  uint32_t second_count = ZnValueGetRetainCount(second.get());
  {
    ZnExecContext context;
    context.SetRowDelimiter(first.get());
    EXPECT_EQ(ZnValueGetRetainCount(first.get()), first_count + 1);
    // Replacing a delimiter gives back the reference to the old string at once, not when the
    // context is destroyed.
    context.SetRowDelimiter(second.get());
    EXPECT_EQ(ZnValueGetRetainCount(first.get()), first_count);
    EXPECT_EQ(ZnValueGetRetainCount(second.get()), second_count + 1);
    // The same string again keeps one reference.
    context.SetRowDelimiter(second.get());
    EXPECT_EQ(ZnValueGetRetainCount(second.get()), second_count + 1);
    // Null is accepted and stored as an empty string, so a getter called afterwards still returns
    // a string that can be read.
    context.SetColumnDelimiter(nullptr);
    EXPECT_TRUE(ZnStringIsEmpty(context.GetColumnDelimiter()));
  }
  EXPECT_EQ(ZnValueGetRetainCount(second.get()), second_count);
}

TEST(ZnExecContext, CopyFromSharesDelimitersWithoutRetaining) {
  Held item(MakeString(";"));
  ZnExecContext source(kSomeObject, kSomeHandlerList, kSomeHandler);
  // Puts the source into the owning state, so the copy below borrows from a context that has
  // references of its own.
  source.SetItemDelimiter(item.get());
  source.status = 7;
  source.part = 12;
  source.behavior = reinterpret_cast<ZnParentScriptUse*>(0x4000);
  source.number_format_width = 3;
  source.number_format_trailing = 2;
  source.number_format_forced = 1;
  source.century_cutoff = 60;
  source.line = 9;
  source.column = 4;
  source.string_options = 1;
  source.flags = 0xF5;
  // Taken after the source stored the string, so the source's reference is part of the baseline
  // and a retain by the copy would show as one more.
  uint32_t item_count = ZnValueGetRetainCount(item.get());
  uint32_t comma_count = ZnValueGetRetainCount(kZnCommaString);
  {
    ZnExecContext copy;
    // Gives the copy upper bits that differ from the source's, so that the merge of the two values
    // can be seen.
    copy.flags = 0xA0;
    // The copy takes the plain fields and the delimiter pointers but no references. It depends on
    // someone else keeping the strings alive for as long as it borrows them.
    copy.CopyFrom(source);
    // Nothing retained; the copy's own defaults were given back.
    EXPECT_EQ(ZnValueGetRetainCount(item.get()), item_count);
    EXPECT_EQ(ZnValueGetRetainCount(kZnCommaString), comma_count);
    EXPECT_EQ(copy.GetItemDelimiter(), item.get());
    EXPECT_EQ(copy.GetColumnDelimiter(), source.GetColumnDelimiter());
    EXPECT_EQ(copy.GetLineDelimiter(), source.GetLineDelimiter());
    EXPECT_EQ(copy.GetRowDelimiter(), source.GetRowDelimiter());
    EXPECT_EQ(copy.status, 7);
    EXPECT_EQ(copy.object, kSomeObject);
    EXPECT_EQ(copy.part, 12u);
    EXPECT_EQ(copy.behavior, source.behavior);
    EXPECT_EQ(copy.handler_list, kSomeHandlerList);
    EXPECT_EQ(copy.handler, kSomeHandler);
    EXPECT_EQ(copy.number_format_width, 3);
    EXPECT_EQ(copy.number_format_trailing, 2);
    EXPECT_EQ(copy.number_format_forced, 1);
    EXPECT_EQ(copy.century_cutoff, 60);
    EXPECT_EQ(copy.line, 9);
    EXPECT_EQ(copy.column, 4);
    EXPECT_EQ(copy.string_options, 1u);
    // Bits 0-3 come from the source; the copy keeps its own upper bits.
    EXPECT_EQ(copy.flags, 0xA5);
  }
  // Destroying the borrowing copy released nothing.
  EXPECT_EQ(ZnValueGetRetainCount(item.get()), item_count);
  // The copy went out of scope while still borrowing. A release there would have taken the
  // source's reference and left the count one too low.
  EXPECT_EQ(ZnValueGetRetainCount(kZnCommaString), comma_count);
}

// The source and the test hold one reference each, and the copy adds none. Deleting the source
// gives back exactly one, and the copy, destroyed later, must not release the string again. The
// test's own Held keeps the string alive in between.
TEST(ZnExecContext, DestroyingOnlyTheSourceReleasesOnce) {
  Held item(MakeString(";"));
  uint32_t item_count = ZnValueGetRetainCount(item.get());
  auto* source = new ZnExecContext;
  source->SetItemDelimiter(item.get());
  ZnExecContext copy;
  copy.CopyFrom(*source);
  EXPECT_EQ(ZnValueGetRetainCount(item.get()), item_count + 1);
  delete source;
  EXPECT_EQ(ZnValueGetRetainCount(item.get()), item_count);
}

TEST(ZnExecContext, ACopyThatChangesADelimiterOwnsItsOwn) {
  Held item(MakeString(";"));
  Held line(MakeString("\r"));
  uint32_t item_count = ZnValueGetRetainCount(item.get());
  uint32_t tab_count = ZnValueGetRetainCount(kZnTabString);
  auto* source = new ZnExecContext;
  source->SetItemDelimiter(item.get());
  {
    ZnExecContext copy;
    copy.CopyFrom(*source);
    // Setting a single delimiter on a borrowing copy makes it retain the other three as well.
    // Otherwise its destructor could not treat all four alike, and the borrowed ones would still
    // depend on the source.
    copy.SetLineDelimiter(line.get());
    // The copy now holds a reference of its own to each delimiter.
    EXPECT_EQ(ZnValueGetRetainCount(item.get()), item_count + 2);
    EXPECT_EQ(copy.GetItemDelimiter(), item.get());
    EXPECT_EQ(copy.GetLineDelimiter(), line.get());
    EXPECT_EQ(source->GetLineDelimiter(), kZnLineEndString);
    // The source goes first on purpose: the copy must keep its item delimiter through its own
    // reference, and the change of line delimiter must not have reached the source.
    delete source;
    EXPECT_EQ(copy.GetItemDelimiter(), item.get());
  }
  EXPECT_EQ(ZnValueGetRetainCount(item.get()), item_count);
  EXPECT_EQ(ZnValueGetRetainCount(kZnTabString), tab_count);
}

// The context owns its delimiters here. Treated like any other copy, it would release them and
// then borrow from itself, with no reference left to protect the strings.
TEST(ZnExecContext, CopyFromItselfChangesNothing) {
  Held item(MakeString(";"));
  ZnExecContext context;
  context.SetItemDelimiter(item.get());
  context.CopyFrom(context);
  EXPECT_EQ(context.GetItemDelimiter(), item.get());
  EXPECT_TRUE(ZnStringIsEqualToCString(context.GetItemDelimiter(), ";", kZnStringOptionExact));
}

TEST(ZnExecContext, FailedStatuses) {
  struct Row {
    int32_t status;
    bool failed;
  };
  // Covers both sides of each boundary: 0 fails, 1 to 9 do not, and 10 and 11 fail again. A simple
  // test against zero would therefore be wrong.
  const Row rows[] = {{0, true},  {1, false}, {2, false}, {3, false},  {4, false}, {5, false},
                      {6, false}, {7, false}, {8, false}, {9, false}, {10, true}, {11, true}};
  ZnExecContext context;
  for (const Row& row : rows) {
    context.status = row.status;
    // The member form reads the context's own status and the static form takes a value; both must
    // give the same answer for each row.
    EXPECT_EQ(context.IsFailedStatus(), row.failed) << row.status;
    EXPECT_EQ(ZnExecContext::IsFailedStatus(row.status), row.failed) << row.status;
  }
}

}  // namespace
