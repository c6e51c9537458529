// The sorting machinery where no script reaches it yet: the keyed-item sort
// that cards and field lines will use, the merge sort through a comparator,
// and the edges of ZnSortValues.
#include "runtime/sorting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/date_time.h"
#include "runtime_test_support.h"
#include "test_values.h"

namespace {

class SortingTest : public RuntimeTest {
 protected:
  // dateTime keys read dates with the date names.
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_TRUE(ZnDateInitialize());
  }
  void TearDown() override {
    for (ZnSortKeyedItem& record : records_) ZnValueRelease(record.key);
    records_.clear();
    ZnDateFinalize();
    RuntimeTest::TearDown();
  }

  // One record per text, its item the text's position, keyed by the type.
  void MakeRecords(const std::vector<std::string>& texts, uint32_t type) {
    records_.assign(texts.size(), ZnSortKeyedItem{nullptr, nullptr});
    uint32_t count = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
      Held text(MakeString(texts[i]));
      ASSERT_TRUE(ZnSortEvalItemKey(context, records_.data(), &count, type, text.get(), nullptr));
      records_[i].item = reinterpret_cast<void*>(i);
    }
    EXPECT_EQ(count, texts.size());
  }
  // The items' positions in the records' order.
  std::vector<size_t> Order() {
    std::vector<size_t> order;
    for (const ZnSortKeyedItem& record : records_) order.push_back(reinterpret_cast<size_t>(record.item));
    return order;
  }
  std::vector<size_t> Sorted(const std::vector<std::string>& texts, uint32_t direction, uint32_t type) {
    MakeRecords(texts, type);
    EXPECT_TRUE(ZnSortKeyedItems(records_.data(), static_cast<uint32_t>(records_.size()), direction, type,
                                 context.string_options));
    return Order();
  }

  std::vector<ZnSortKeyedItem> records_;
};

TEST_F(SortingTest, KeyedItemsSortStablyByEveryType) {
  struct Case {
    uint32_t direction;
    uint32_t type;
    std::vector<std::string> texts;
    std::vector<size_t> order;
  };
  const Case cases[] = {
      // Numeric: what is no number first ascending, last descending; ties
      // keep their order either way.
      {kZnSortAscending, kZnSortTypeNumeric, {"x", "10", " 2abc", ""}, {0, 3, 2, 1}},
      {kZnSortDescending, kZnSortTypeNumeric, {"1", "2", "1.0", "x"}, {1, 0, 2, 3}},
      // Text keys are lower-cased under caseless options: "b" and "B" tie.
      {kZnSortAscending, kZnSortTypeText, {"b", "a", "B"}, {1, 0, 2}},
      {kZnSortDescending, kZnSortTypeText, {"b", "a", "B"}, {0, 2, 1}},
      // Binary compares the bytes themselves.
      {kZnSortAscending, kZnSortTypeBinary, {"b", "a", "B"}, {2, 1, 0}},
      {kZnSortAscending, kZnSortTypeInternational, {"f", "\xE9", "e", "E"}, {2, 3, 1, 0}},
      {kZnSortAscending, kZnSortTypeDateTime, {"1/2/2020", "soon", "12/31/1999"}, {1, 2, 0}},
      {kZnSortDescending, kZnSortTypeDateTime, {"1/2/2020", "soon", "12/31/1999"}, {0, 2, 1}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(Sorted(test.texts, test.direction, test.type), test.order) << test.texts[0] << " type " << test.type;
    TearDown();
    SetUp();
  }
}

TEST_F(SortingTest, CaseSensitiveTextKeysStayAsTheyAre) {
  context.string_options = kZnStringOptionExact;
  EXPECT_EQ(Sorted({"b", "a", "B"}, kZnSortAscending, kZnSortTypeText), (std::vector<size_t>{2, 1, 0}));
}

TEST_F(SortingTest, FewerThanTwoRecordsAreLeftAlone) {
  MakeRecords({"z"}, kZnSortTypeText);
  EXPECT_TRUE(ZnSortKeyedItems(records_.data(), 1, kZnSortAscending, kZnSortTypeText, 0));
  EXPECT_TRUE(ZnSortKeyedItems(nullptr, 0, kZnSortAscending, kZnSortTypeText, 0));
  EXPECT_EQ(Order(), (std::vector<size_t>{0}));
}

bool LessOrEqual(const void* keys, uint32_t left, uint32_t right) {
  const int* values = static_cast<const int*>(keys);
  return values[left] <= values[right];
}

TEST_F(SortingTest, MergeIndicesIsStable) {
  // Pairs of equal keys at every distance, and an odd count.
  const int keys[] = {3, 1, 2, 1, 3, 0, 2, 1, 0};
  uint32_t indices[9];
  uint32_t scratch[9];
  for (uint32_t i = 0; i < 9; ++i) indices[i] = i;
  ZnSortMergeIndices(indices, 9, scratch, LessOrEqual, keys);
  const uint32_t expected[] = {5, 8, 1, 3, 7, 2, 6, 0, 4};
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(indices[i], expected[i]) << i;
}

TEST_F(SortingTest, SortValuesGivesNothingForNoValuesOrAnUnknownType) {
  Held a(MakeString("a"));
  ZnValueRef values[] = {a.get()};
  ZnValueRef* sorted = reinterpret_cast<ZnValueRef*>(1);
  uint32_t count = 7;
  EXPECT_TRUE(ZnSortValues(context, kZnSortAscending, kZnSortTypeText, values, 0, nullptr, &sorted, &count));
  EXPECT_EQ(sorted, nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(ZnSortValues(context, kZnSortAscending, 12, values, 1, nullptr, &sorted, &count));
  EXPECT_EQ(sorted, nullptr);
  EXPECT_EQ(count, 0u);
  ASSERT_TRUE(ZnSortValues(context, kZnSortAscending, kZnSortTypeText, values, 1, nullptr, &sorted, &count));
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(sorted[0], a.get());
  ZnValueRelease(sorted[0]);
  ZnMemoryDeallocate(sorted);
}

}  // namespace
