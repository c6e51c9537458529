// Split: text into arrays, at delimiters, by column or as a set.
#include <cstring>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/arrays_split.h"
#include "script/exec_context_ops.h"

namespace {

// The longest text one split by column builds in all; a column is a string,
// and every string counts its units in 32 bits.
constexpr uint64_t kLongestColumns = 0x7FFFFFFE;

// The pieces of the text between delimiters, under the context's options.
bool Pieces(ZnExecContext& context, ZnStringRef text, ZnStringRef delimiter, ZnProperListRef* r_pieces) {
  return ZnStringSplitByDelimiter(text, delimiter, context.string_options, r_pieces);
}

// The columns of a split by column, built row by row: each column counts
// the row delimiters it holds, so that a row without a cell in it costs
// nothing until the column's next cell (or the end) writes them.
class ColumnBuilder {
 public:
  ColumnBuilder() = default;
  ColumnBuilder(const ColumnBuilder&) = delete;
  ColumnBuilder& operator=(const ColumnBuilder&) = delete;
  ~ColumnBuilder() {
    for (uint32_t i = 0; i < count_; ++i) ZnValueRelease(columns_[i].text);
    ZnMemoryDeallocate(columns_);
  }

  // Room for the columns (all empty); false when memory runs out.
  bool Reserve(uint32_t count) {
    void* block = nullptr;
    if (count > 0 && !ZnMemoryAllocate(uint64_t{count} * sizeof(Column), &block)) return false;
    columns_ = static_cast<Column*>(block);
    for (uint32_t i = 0; i < count; ++i) {
      columns_[i] = Column{};
      if (!ZnStringCreateMutable(0, &columns_[i].text)) {
        count_ = i;
        return false;
      }
    }
    count_ = count;
    return true;
  }

  // The cell of row `row` of column `column`, after the delimiters of the
  // rows before it.
  bool Add(uint32_t column, uint32_t row, ZnStringRef cell, ZnStringRef row_delimiter) {
    Column& target = columns_[column];
    if (!AppendDelimiters(target, row, row_delimiter)) return false;
    return ZnStringAppend(target.text, cell);
  }

  // Every column filled to one line per row, as an array keyed 1, 2, ...
  bool Finish(uint32_t rows, ZnStringRef row_delimiter, ZnArrayRef* r_array) {
    ZnArrayRef array = nullptr;
    if (!ZnArrayCreateMutable(&array)) return false;
    bool ok = true;
    for (uint32_t i = 0; i < count_ && ok; ++i) {
      ZnStringRef text = nullptr;
      ok = AppendDelimiters(columns_[i], rows - 1, row_delimiter) && ZnStringCopy(columns_[i].text, &text) &&
           ZnArrayStoreValueAtIndex(array, static_cast<int32_t>(i + 1), text);
      ZnValueRelease(text);
    }
    if (ok && ZnArrayCopyAndRelease(array, r_array)) return true;
    ZnValueRelease(array);
    return false;
  }

 private:
  struct Column {
    ZnStringRef text;
    // Row delimiters written so far.
    uint32_t delimiters;
  };

  static bool AppendDelimiters(Column& column, uint32_t wanted, ZnStringRef row_delimiter) {
    for (; column.delimiters < wanted; ++column.delimiters)
      if (!ZnStringAppend(column.text, row_delimiter)) return false;
    return true;
  }

  Column* columns_ = nullptr;
  uint32_t count_ = 0;
};

// The cells of every row, and the size of the columns they make, checked
// before anything is built for them.
struct Table {
  ZnProperListRef rows = nullptr;
  ZnProperListRef* cells = nullptr;
  uint32_t row_count = 0;
  uint32_t column_count = 0;

  Table() = default;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  ~Table() {
    for (uint32_t i = 0; i < row_count && cells != nullptr; ++i) ZnValueRelease(cells[i]);
    ZnMemoryDeallocate(cells);
    ZnValueRelease(rows);
  }

  bool Read(ZnExecContext& context, ZnStringRef text) {
    ZnStringRef row_delimiter = context.GetRowDelimiter();
    if (!Pieces(context, text, row_delimiter, &rows)) return false;
    uint32_t count = ZnProperListGetLength(rows);
    void* block = nullptr;
    if (count > 0 && !ZnMemoryAllocate(uint64_t{count} * sizeof(ZnProperListRef), &block)) return false;
    cells = static_cast<ZnProperListRef*>(block);
    uint64_t cell_units = 0;
    for (uint32_t i = 0; i < count; ++i) {
      ZnStringRef row = ZnProperListFetchElementAtIndex(rows, i);
      if (!Pieces(context, row, context.GetColumnDelimiter(), &cells[i])) {
        row_count = i;
        return false;
      }
      uint32_t width = ZnProperListGetLength(cells[i]);
      if (width > column_count) column_count = width;
      cell_units += ZnStringGetLength(row);
    }
    row_count = count;
    // Every column holds a row delimiter per row after the first, whatever
    // its cells; the cells together are never longer than their rows.
    uint64_t delimiters = row_count == 0 ? 0 : uint64_t{row_count - 1} * column_count;
    uint64_t total = cell_units + delimiters * ZnStringGetLength(row_delimiter);
    if (delimiters > kLongestColumns || total > kLongestColumns) return ZnErrorThrowOutOfMemory();
    return true;
  }
};

}  // namespace

void ZnArraysExecSplit(ZnExecContext& context, ZnStringRef text, ZnStringRef element_delimiter,
                       ZnStringRef key_delimiter, ZnArrayRef* r_array) {
  if (!ZnStringSplit(text, element_delimiter, key_delimiter, context.string_options, r_array)) ZnRuntimeFail(context);
}

void ZnArraysExecSplitByRow(ZnExecContext& context, ZnStringRef text, ZnArrayRef* r_array) {
  ZnArraysExecSplit(context, text, context.GetRowDelimiter(), nullptr, r_array);
}

void ZnArraysExecSplitByColumn(ZnExecContext& context, ZnStringRef text, ZnArrayRef* r_array) {
  Table table;
  if (!table.Read(context, text)) {
    ZnRuntimeFail(context);
    return;
  }
  if (table.row_count == 0) {
    *r_array = ZnValueRetain(kZnEmptyArray);
    return;
  }
  ZnStringRef row_delimiter = context.GetRowDelimiter();
  ColumnBuilder columns;
  bool ok = columns.Reserve(table.column_count);
  for (uint32_t row = 0; row < table.row_count && ok; ++row) {
    uint32_t width = ZnProperListGetLength(table.cells[row]);
    for (uint32_t column = 0; column < width && ok; ++column)
      ok = columns.Add(column, row, ZnProperListFetchElementAtIndex(table.cells[row], column), row_delimiter);
  }
  if (!ok || !columns.Finish(table.row_count, row_delimiter, r_array)) ZnRuntimeFail(context);
}

void ZnArraysExecSplitAsSet(ZnExecContext& context, ZnStringRef text, ZnStringRef delimiter, ZnArrayRef* r_array) {
  ZnProperListRef pieces = nullptr;
  if (!Pieces(context, text, delimiter, &pieces)) {
    ZnRuntimeFail(context);
    return;
  }
  const bool case_sensitive = ZnExecContextIsCaseSensitive(context);
  ZnArrayRef set = nullptr;
  bool ok = ZnArrayCreateMutable(&set);
  uint32_t count = ZnProperListGetLength(pieces);
  for (uint32_t i = 0; i < count && ok; ++i) {
    ZnNameRef key = nullptr;
    ok = ZnNameCreate(ZnProperListFetchElementAtIndex(pieces, i), &key) &&
         ZnArrayStoreValue(set, case_sensitive, key, kZnTrue);
    ZnValueRelease(key);
  }
  ZnValueRelease(pieces);
  if (ok && ZnArrayCopyAndRelease(set, r_array)) return;
  ZnValueRelease(set);
  ZnRuntimeFail(context);
}
