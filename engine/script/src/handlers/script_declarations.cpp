// Constants and declared globals of handlers and scripts.
#include "script/script_declarations.h"

#include "script/literal.h"
#include "script/variable.h"

// Keeps two growable arrays, one of named constant values and one of pointers to global variables,
// both searched linearly with caseless name comparison. The constant table retains the names and
// values it stores and releases them in Truncate, which Clear relies on before freeing the array.
// Constants are appended without a duplicate check, so the earliest entry of a name wins in
// Lookup, and FindLiteral builds its expression on that result. The global list checks for the
// name first and holds plain pointers that it does not release.
bool ZnConstantTable::Add(ZnNameRef name, ZnValueRef value) {
  // The limit test stops ++count_ from wrapping 65535 to 0. Growth comes before the retains, so a
  // failed add leaves no reference behind.
  if (count_ == UINT16_MAX || !ZnGrowArrayByOne(entries_, count_)) return false;
  entries_[count_].name = ZnValueRetainInline(name);
  entries_[count_].value = ZnValueRetainInline(value != nullptr ? value : kZnEmptyString);
  ++count_;
  return true;
}

bool ZnConstantTable::Contains(ZnNameRef name) const {
  for (uint16_t i = 0; i < count_; ++i)
    if (ZnNameIsEqualToCaseless(entries_[i].name, name)) return true;
  return false;
}

// On a match the caller receives its own reference and must release it; on a miss *r_value is left
// untouched.
bool ZnConstantTable::Lookup(ZnNameRef name, ZnValueRef* r_value) const {
  for (uint16_t i = 0; i < count_; ++i) {
    if (ZnNameIsEqualToCaseless(entries_[i].name, name)) {
      *r_value = ZnValueRetainInline(entries_[i].value);
      return true;
    }
  }
  return false;
}

ZnParseStatus ZnConstantTable::FindLiteral(ZnNameRef name, ZnExpression** r_expression) const {
  ZnValueRef value = nullptr;
  if (!Lookup(name, &value)) return kZnParseNoMatch;
  ZnExpression* literal = new (std::nothrow) ZnValueLiteral(value);
  // The reference taken by Lookup is dropped before the null test, so it is released even when the
  // allocation fails.
  ZnValueReleaseInline(value);
  if (literal == nullptr) return kZnParseError;
  *r_expression = literal;
  return kZnParseNormal;
}

// The output is written only once every name is in the list; a failed push releases the partial
// list.
bool ZnConstantTable::CopyNames(ZnProperListRef* r_list) const {
  ZnProperListRef list = nullptr;
  if (!ZnProperListCreateMutable(&list)) return false;
  for (uint16_t i = 0; i < count_; ++i) {
    if (!ZnProperListPushElementOntoBack(list, entries_[i].name)) {
      ZnValueReleaseInline(list);
      return false;
    }
  }
  *r_list = list;
  return true;
}

// With 5 entries, Truncate(3) releases entries 3 and 4 and keeps the storage. A count at or above
// count_ changes nothing.
void ZnConstantTable::Truncate(uint16_t count) {
  for (uint16_t i = count; i < count_; ++i) {
    ZnValueReleaseInline(entries_[i].name);
    ZnValueReleaseInline(entries_[i].value);
  }
  if (count < count_) count_ = count;
}

void ZnConstantTable::Clear() {
  Truncate(0);
  delete[] entries_;
  entries_ = nullptr;
}

bool ZnGlobalDeclarations::Add(ZnNameRef name) {
  // A repeated declaration succeeds without adding a second entry.
  if (Find(name) != nullptr) return true;
  ZnVariable* global = nullptr;
  if (!ZnGlobalVariableFindOrCreate(name, &global)) return false;
  if (count_ == UINT16_MAX || !ZnGrowArrayByOne(variables_, count_)) return false;
  variables_[count_++] = global;
  return true;
}

ZnVariable* ZnGlobalDeclarations::Find(ZnNameRef name) const {
  for (uint16_t i = 0; i < count_; ++i)
    if (ZnNameIsEqualToCaseless(variables_[i]->name, name)) return variables_[i];
  return nullptr;
}

// Frees only the array of pointers; the variables themselves are left alone.
void ZnGlobalDeclarations::Clear() {
  delete[] variables_;
  variables_ = nullptr;
  count_ = 0;
}
