// Sorting: the stable merge sort behind the "sort" command, with its five
// kinds of key. Keys are computed once per item (one evaluation of the key
// expression each) and turned into strings, data or doubles before the
// sort, so that no comparison goes through the script layer.
//
// Two entry points share the key rules and the merge sort:
// - ZnSortValues sorts values (the lines or items of a text).
// - ZnSortEvalItemKey and ZnSortKeyedItems sort things that are not values
//   (cards, the lines of a field): the caller makes one {key, item} record
//   per item, sorts the records and reorders its items as they say.
//
// Both sorts are stable in either direction: items with equal keys keep
// their order.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnExpression;

// Sort types and directions: the token numbers of the "sort" words.
enum : uint32_t {
  kZnSortTypeText = 7,
  kZnSortTypeBinary = 8,
  kZnSortTypeNumeric = 9,
  kZnSortTypeInternational = 10,
  kZnSortTypeDateTime = 11,
  kZnSortAscending = 12,
  kZnSortDescending = 13,
};

// The key of a numeric or dateTime item that is no number: the smallest
// finite double, so that such items come first ascending and last
// descending.
constexpr double kZnSortNoNumber = -1.7976931348623157e308;

// Whether the entry at left may go before the entry at right.
using ZnSortComparator = bool (*)(const void* keys, uint32_t left, uint32_t right);

// Top-down stable merge sort of the index array: a run of fewer than two
// is sorted; otherwise its first count / 2 entries and the rest are sorted
// and merged through the scratch array (count entries), taking the left
// entry whenever the comparator allows it.
void ZnSortMergeIndices(uint32_t* indices, uint32_t count, uint32_t* scratch, ZnSortComparator comparator,
                        const void* keys);

// Sorts the values by the key expression (null: the values themselves are
// the keys; "each" holds the value while its key is evaluated, and a value
// whose key fails to evaluate is its own key). On success *r_sorted is a
// new array (ZnMemoryAllocate) of the same values, each retained again, in
// sorted order, and *r_count their number; a count of 0 or a type outside
// 7 to 11 gives null and 0. False when memory runs out (the context's
// status is then "error").
bool ZnSortValues(ZnExecContext& context, uint32_t direction, uint32_t type, ZnValueRef* values, uint32_t count,
                  ZnExpression* key, ZnValueRef** r_sorted, uint32_t* r_count);

// One item of ZnSortKeyedItems: the key (owned by the record) and the
// caller's item.
struct ZnSortKeyedItem {
  ZnValueRef key;
  void* item;
};

// Fills the key of records[*x_count] from the item value (or none) through
// the key expression (or none), by the sort type, and advances the count;
// the caller fills the record's item. Keys that fail give empty data
// (binary), the smallest double (numeric, dateTime) or the empty string
// (text, international; lower-cased with the engine's locale unless the
// context compares case-sensitively). False when memory runs out.
bool ZnSortEvalItemKey(ZnExecContext& context, ZnSortKeyedItem* records, uint32_t* x_count, uint32_t type,
                       ZnValueRef item_value, ZnExpression* key);

// The key of an item left out of the sort (and of one whose key fails):
// empty data (binary), the smallest double (numeric, dateTime) or the empty
// string (the others), so that it comes first ascending and last
// descending. False when memory runs out.
bool ZnSortPlaceholderKey(uint32_t type, ZnValueRef* r_key);

// Sorts the records in place by their keys: text exactly, binary as bytes,
// international through the engine locale's collator under the comparison
// options, numeric and dateTime as doubles. Fewer than two records are left
// as they are. False when memory runs out (the records are then unchanged).
bool ZnSortKeyedItems(ZnSortKeyedItem* records, uint32_t count, uint32_t direction, uint32_t type,
                      uint32_t options);
