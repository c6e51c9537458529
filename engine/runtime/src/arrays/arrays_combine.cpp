// Combine: arrays joined into text, in key order, by column or as a set.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/arrays_split.h"
#include "script/exec_value.h"

namespace {

struct Entry {
  ZnNameRef key;
  ZnValueRef value;
  // The key as a column number (combine by column).
  double number;
  // The key's characters when its text is native (else null), so that the
  // sort compares them where they lie.
  const ZnNativeChar* chars;
  uint32_t length;
};

// Key order: the exact comparison of the keys' texts. Two native texts
// compare by their bytes and then by their lengths, as that comparison
// does; any other pair goes to it.
bool KeyBefore(const Entry& left, const Entry& right) {
  if (left.chars != nullptr && right.chars != nullptr) {
    const uint32_t shorter = left.length < right.length ? left.length : right.length;
    const int order = shorter == 0 ? 0 : std::memcmp(left.chars, right.chars, shorter);
    if (order != 0) return order < 0;
    return left.length < right.length;
  }
  return ZnStringCompareTo(ZnNameGetString(left.key), ZnNameGetString(right.key), kZnStringOptionExact) < 0;
}

// The array's entries (borrowed), in a block the caller frees.
bool CollectEntries(ZnArrayRef array, Entry** r_entries, uint32_t* r_count) {
  uint32_t count = ZnArrayGetCount(array);
  void* block = nullptr;
  if (count > 0 && !ZnMemoryAllocate(uint64_t{count} * sizeof(Entry), &block)) return false;
  auto* entries = static_cast<Entry*>(block);
  uint32_t position = 0;
  uint32_t found = 0;
  ZnNameRef key;
  ZnValueRef value;
  while (found < count && ZnArrayIterate(array, &position, &key, &value)) {
    Entry& entry = entries[found++];
    entry = {key, value, 0, nullptr, 0};
    ZnStringRef text = ZnNameGetString(key);
    if (ZnStringIsNative(text)) entry.chars = ZnStringGetNativeCharPtrAndLength(text, &entry.length);
  }
  *r_entries = entries;
  *r_count = found;
  return true;
}

// Text built piece by piece in a mutable string.
class TextBuilder {
 public:
  TextBuilder() = default;
  TextBuilder(const TextBuilder&) = delete;
  TextBuilder& operator=(const TextBuilder&) = delete;
  ~TextBuilder() { ZnValueRelease(text_); }

  bool Start() { return ZnStringCreateMutable(0, &text_); }
  bool Append(ZnStringRef piece) { return ZnStringAppend(text_, piece); }
  // The element's text (under the context's number format).
  bool AppendValue(ZnExecContext& context, ZnValueRef value) {
    ZnStringRef piece = nullptr;
    if (!ZnExecConvertToString(context, value, &piece)) return false;
    bool appended = Append(piece);
    ZnValueRelease(piece);
    return appended;
  }
  bool Finish(ZnStringRef* r_text) {
    if (!ZnStringCopyAndRelease(text_, r_text)) return false;
    text_ = nullptr;
    return true;
  }

 private:
  ZnStringRef text_ = nullptr;
};

void Combine(ZnExecContext& context, ZnArrayRef array, ZnStringRef element_delimiter, ZnStringRef key_delimiter,
             ZnStringRef* r_text) {
  Entry* entries = nullptr;
  uint32_t count = 0;
  if (!CollectEntries(array, &entries, &count)) {
    ZnRuntimeFail(context);
    return;
  }
  std::sort(entries, entries + count, KeyBefore);
  TextBuilder text;
  bool ok = text.Start();
  for (uint32_t i = 0; i < count && ok; ++i) {
    if (i > 0) ok = text.Append(element_delimiter);
    if (ok && key_delimiter != nullptr) ok = text.Append(ZnNameGetString(entries[i].key)) && text.Append(key_delimiter);
    ok = ok && text.AppendValue(context, entries[i].value);
  }
  ZnMemoryDeallocate(entries);
  if (!ok || !text.Finish(r_text)) ZnRuntimeFail(context);
}

// The key as a positive integer.
bool ColumnNumber(ZnNameRef key, double* r_number) {
  double number = 0;
  if (!ZnTypeConvertStringToReal(ZnNameGetString(key), &number, false)) return false;
  if (!(number >= 1 && number <= INT32_MAX) || number != std::floor(number)) return false;
  *r_number = number;
  return true;
}

// The columns of a combine by column: the entries sorted by their numbers,
// or false when the keys are not consecutive positive integers.
bool OrderColumns(Entry* entries, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (!ColumnNumber(entries[i].key, &entries[i].number)) return false;
  std::sort(entries, entries + count, [](const Entry& left, const Entry& right) { return left.number < right.number; });
  for (uint32_t i = 1; i < count; ++i)
    if (entries[i].number != entries[i - 1].number + 1) return false;
  return true;
}

// The rows of every column.
class Columns {
 public:
  Columns() = default;
  Columns(const Columns&) = delete;
  Columns& operator=(const Columns&) = delete;
  ~Columns() {
    for (uint32_t i = 0; i < count_; ++i) ZnValueRelease(rows_[i]);
    ZnMemoryDeallocate(rows_);
  }

  bool Read(ZnExecContext& context, const Entry* entries, uint32_t count) {
    void* block = nullptr;
    if (count > 0 && !ZnMemoryAllocate(uint64_t{count} * sizeof(ZnProperListRef), &block)) return false;
    rows_ = static_cast<ZnProperListRef*>(block);
    for (; count_ < count; ++count_) {
      ZnStringRef text = nullptr;
      if (!ZnExecConvertToString(context, entries[count_].value, &text)) return false;
      bool split = ZnStringSplitByDelimiter(text, context.GetRowDelimiter(), context.string_options, &rows_[count_]);
      ZnValueRelease(text);
      if (!split) return false;
      uint32_t length = ZnProperListGetLength(rows_[count_]);
      if (length > longest_) longest_ = length;
    }
    return true;
  }

  // Row r of every column, with an empty cell for a column that has run out.
  bool AppendRow(ZnExecContext& context, uint32_t row, TextBuilder& x_text) const {
    for (uint32_t c = 0; c < count_; ++c) {
      if (c > 0 && !x_text.Append(context.GetColumnDelimiter())) return false;
      if (row < ZnProperListGetLength(rows_[c]) && !x_text.Append(ZnProperListFetchElementAtIndex(rows_[c], row)))
        return false;
    }
    return true;
  }

  uint32_t Longest() const { return longest_; }

 private:
  ZnProperListRef* rows_ = nullptr;
  uint32_t count_ = 0;
  uint32_t longest_ = 0;
};

}  // namespace

void ZnArraysExecCombine(ZnExecContext& context, ZnArrayRef array, ZnStringRef element_delimiter,
                         ZnStringRef key_delimiter, ZnStringRef* r_text) {
  Combine(context, array, element_delimiter, key_delimiter, r_text);
}

void ZnArraysExecCombineByRow(ZnExecContext& context, ZnArrayRef array, ZnStringRef* r_text) {
  Combine(context, array, context.GetRowDelimiter(), nullptr, r_text);
}

void ZnArraysExecCombineByColumn(ZnExecContext& context, ZnArrayRef array, ZnStringRef* r_text) {
  Entry* entries = nullptr;
  uint32_t count = 0;
  if (!CollectEntries(array, &entries, &count)) {
    ZnRuntimeFail(context);
    return;
  }
  if (!OrderColumns(entries, count)) {
    ZnMemoryDeallocate(entries);
    *r_text = ZnValueRetain(kZnEmptyString);
    return;
  }
  Columns columns;
  TextBuilder text;
  bool ok = columns.Read(context, entries, count) && text.Start();
  ZnMemoryDeallocate(entries);
  for (uint32_t row = 0; row < columns.Longest() && ok; ++row) {
    if (row > 0) ok = text.Append(context.GetRowDelimiter());
    ok = ok && columns.AppendRow(context, row, text);
  }
  if (!ok || !text.Finish(r_text)) ZnRuntimeFail(context);
}

void ZnArraysExecCombineAsSet(ZnExecContext& context, ZnArrayRef array, ZnStringRef delimiter,
                              ZnStringRef* r_text) {
  TextBuilder text;
  bool ok = text.Start();
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  for (bool first = true; ok && ZnArrayIterate(array, &position, &key, &value); first = false)
    ok = (first || text.Append(delimiter)) && text.Append(ZnNameGetString(key));
  if (!ok || !text.Finish(r_text)) ZnRuntimeFail(context);
}
