// The declarations that a handler and a whole script keep alike: named
// constants and the globals they declare. Names compare caselessly.
#pragma once

#include <cstdint>
#include <new>

#include "foundation/foundation.h"
#include "script/script_cursor.h"

class ZnExpression;
class ZnVariable;

// Makes room in an array of plain records for one more after the first
// `count`, keeping them; false (out of memory pending) when it cannot. The
// arrays double: their room is a power of two of at least the count, so a
// new block is needed only when the count is 0 or a power of two, and a
// long run of additions stays linear. Every array handed here must have
// been made by it (or be null with a count of 0); counts may go down.
template <typename T>
bool ZnGrowArrayByOne(T*& x_array, uint32_t count) {
  if (count != 0 && (count & (count - 1)) != 0) return true;
  uint64_t room = count == 0 ? 1 : uint64_t{count} * 2;
  T* grown = new (std::nothrow) T[room];
  if (grown == nullptr) {
    ZnErrorThrowOutOfMemory();
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) grown[i] = x_array[i];
  delete[] x_array;
  x_array = grown;
  return true;
}

class ZnConstantTable {
 public:
  ZnConstantTable() = default;
  ZnConstantTable(const ZnConstantTable&) = delete;
  ZnConstantTable& operator=(const ZnConstantTable&) = delete;
  ~ZnConstantTable() { Clear(); }

  // The value is retained (null stores the empty string).
  bool Add(ZnNameRef name, ZnValueRef value);
  bool Contains(ZnNameRef name) const;
  // A new reference to the constant's value.
  bool Lookup(ZnNameRef name, ZnValueRef* r_value) const;
  // 1 with a new literal node of the value, 4 when there is no such constant.
  ZnParseStatus FindLiteral(ZnNameRef name, ZnExpression** r_expression) const;
  uint16_t Count() const { return count_; }
  // The names in declaration order, as a new proper list.
  bool CopyNames(ZnProperListRef* r_list) const;
  // Drops the constants declared after the first `count`.
  void Truncate(uint16_t count);
  void Clear();

 private:
  struct Entry {
    ZnNameRef name;
    ZnValueRef value;
  };
  Entry* entries_ = nullptr;
  uint16_t count_ = 0;
};

// The globals a handler or script declares; the variables belong to the
// global chain.
class ZnGlobalDeclarations {
 public:
  ZnGlobalDeclarations() = default;
  ZnGlobalDeclarations(const ZnGlobalDeclarations&) = delete;
  ZnGlobalDeclarations& operator=(const ZnGlobalDeclarations&) = delete;
  ~ZnGlobalDeclarations() { Clear(); }

  // Declares the global once; the variable is found or created.
  bool Add(ZnNameRef name);
  ZnVariable* Find(ZnNameRef name) const;
  uint16_t Count() const { return count_; }
  ZnVariable* const* Variables() const { return variables_; }
  void Clear();

 private:
  ZnVariable** variables_ = nullptr;
  uint16_t count_ = 0;
};
