// Handler lists: parsing a whole script into handlers and script-level
// declarations, and the lookups of handlers, variables and constants.
#include "script/handler_list.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <unordered_set>

#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/handler.h"
#include "script/handler_call_path.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "script/variable.h"
#include "script/variable_ref.h"

// Turns a script's text into per-kind tables of handlers plus the script's locals, globals and
// constants, then answers lookups against them. Parse empties the list, walks the text token by
// token and appends each first definition, and a successful run ends by sorting the tables.
// FindHandler depends on that order, while HasHandler and the listing methods do not. Script
// locals live in an owning chain with two parallel arrays, one for access by index and one for
// initial values, and a single count covers all three.
bool Znpreservevariables = false;
uint64_t Znhandlerlistgeneration = 1;

namespace {

// Shares the handler-kind keyword type but is no kind itself: Parse replaces it with the kind read
// from the following word before a handler is built.
constexpr uint32_t kHandlerKeywordPrivate = 7;

bool SameName(ZnNameRef left, ZnNameRef right) { return ZnNameIsEqualToCaseless(left, right); }

// Keys are compared as addresses, so the sort, the search and the duplicate check all rely on
// names that differ only in case yielding the same address.
uintptr_t SearchKey(ZnNameRef name) { return reinterpret_cast<uintptr_t>(ZnNameGetCaselessSearchKey(name)); }

// The bit of a table's keys_seen that stands for a search key: the top six
// bits of the key's address mixed by a multiply.
uint64_t KeyBit(uintptr_t key) { return uint64_t{1} << ((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15u) >> 58); }

bool BeginsWithDollar(ZnNameRef name) {
  ZnStringRef text = ZnNameGetString(name);
  return ZnStringGetLength(text) > 0 && ZnStringGetCharAtIndex(text, 0) == '$';
}

void RaiseAt(uint16_t code, ZnScriptCursor& cursor) { Znparseerrors->AddAtScriptCursor(code, cursor); }

// "private" may only stand before a command or function handler.
bool ReadPrivateKind(ZnScriptCursor& cursor, uint8_t* r_kind) {
  uint32_t type = 0;
  const ZnKeywordEntry* entry = nullptr;
  // The order of these tests matters: the lookup works on the token just read, and entry may be
  // dereferenced only once the lookup has succeeded. r_kind stays untouched on failure.
  if (cursor.NextToken(&type) != kZnParseNormal ||
      cursor.LookupKeyword(kZnKeywordTableHandler, &entry) != kZnParseNormal ||
      entry->type != kZnKeywordTypeHandlerKind ||
      (entry->id != kZnHandlerKindMessage && entry->id != kZnHandlerKindFunction))
    return false;
  *r_kind = static_cast<uint8_t>(entry->id);
  return true;
}

}  // namespace

ZnHandlerList::~ZnHandlerList() { Clear(); }

void ZnHandlerList::Clear() {
  // Clear, AppendHandler and SortTables each make this call before they touch the tables.
  ZnHandlerListsChanged();
  for (Table& table : tables_) {
    for (uint32_t i = 0; i < table.count; ++i) delete table.handlers[i];
    delete[] table.handlers;
    // A fresh Table drops the old count, capacity and key bits along with the freed array, so the
    // next append starts from an empty table.
    table = Table();
  }
  while (script_locals_ != nullptr) {
    ZnVariable* following = script_locals_->next;
    delete script_locals_;
    script_locals_ = following;
  }
  // Must run while script_locals_count_ still holds the old length, since the count is the only
  // record of how many values were retained.
  for (uint16_t i = 0; i < script_locals_count_; ++i) ZnValueReleaseInline(initial_values_[i]);
  delete[] initial_values_;
  // The index only points at variables the chain owns, so freeing it leaves variables parked by
  // Parse alive.
  delete[] script_local_index_;
  initial_values_ = nullptr;
  script_local_index_ = nullptr;
  script_locals_count_ = 0;
  globals_.Clear();
  constants_.Clear();
}

// Takes ownership of the handler only when it returns true; after a failure the caller still has
// to delete it. The kind must lie in 1 to kKindCount, because it is used as an index unchecked.
bool ZnHandlerList::AppendHandler(ZnHandler* handler) {
  ZnHandlerListsChanged();
  Table& table = tables_[handler->Kind() - 1];
  if (table.count == table.capacity) {
    // Capacity runs 8, 16, 32 and so on: the ninth handler of a kind moves the table to 16 slots.
    uint32_t capacity = table.capacity == 0 ? 8 : table.capacity * 2;
    ZnHandler** grown = new (std::nothrow) ZnHandler*[capacity];
    if (grown == nullptr) {
      ZnErrorThrowOutOfMemory();
      return false;
    }
    for (uint32_t i = 0; i < table.count; ++i) grown[i] = table.handlers[i];
    delete[] table.handlers;
    table.handlers = grown;
    table.capacity = capacity;
  }
  table.handlers[table.count++] = handler;
  // Bits are only ever added here, so a clear bit proves a name absent while a set bit proves
  // nothing. A key of 0x10, for example, multiplies to 0xE3779B97F4A7C150, whose top six bits are
  // 56, so bit 56 is set.
  table.keys_seen |= KeyBit(SearchKey(handler->Name()));
  return true;
}

// Orders by key address, which is neither alphabetical nor source order. HandlerAt and
// EnumerateHandlers therefore follow address order after a successful parse.
void ZnHandlerList::SortTables() {
  ZnHandlerListsChanged();
  for (Table& table : tables_) {
    std::stable_sort(table.handlers, table.handlers + table.count, [](ZnHandler* left, ZnHandler* right) {
      return SearchKey(left->Name()) < SearchKey(right->Name());
    });
  }
}

bool ZnHandlerList::Parse(ZnObjectBase* object, ZnStringRef text) {
  if (Znparseerrors->Count() != 0) Znparseerrors->Clear();
  ZnScriptCursor cursor(object, this, text);

  // Script locals keep their values across a new parse when asked to.
  if (Znpreservevariables && script_locals_ != nullptr) {
    parked_count_ = 0;
    parked_ = new (std::nothrow) ZnVariable*[script_locals_count_];
    if (parked_ != nullptr) {
      // Each variable is unlinked from the chain as it is parked, so AddVariable can later append
      // it to the new chain without dragging its old successors along.
      for (ZnVariable* local = script_locals_; local != nullptr && parked_count_ < script_locals_count_;) {
        ZnVariable* following = local->next;
        local->next = nullptr;
        parked_[parked_count_++] = local;
        local = following;
      }
      script_locals_ = nullptr;
    }
  }
  // Has to come after the parking above, which empties the chain; otherwise Clear would delete the
  // very variables meant to survive. If the parking array could not be allocated, the old locals
  // are simply deleted here.
  Clear();
  object_ = object;

  bool ok = true;
  // The handlers parsed so far, by kind and caseless name: a later handler
  // of the same kind and name is dropped (the first definition counts).
  std::unordered_set<uintptr_t> defined;
  for (;;) {
    uint32_t type = 0;
    ZnParseStatus status = cursor.NextToken(&type);
    if (status == kZnParseEndOfScript) break;
    if (status == kZnParseError) {
      RaiseAt(kZnParseErrorScriptLexical, cursor);
      ok = false;
      break;
    }
    if (status == kZnParseEndOfLine) {
      if (cursor.NextLine() == kZnParseEndOfScript) {
        RaiseAt(kZnParseErrorScriptEndsInLineEnd, cursor);
        ok = false;
        break;
      }
      continue;
    }
    const ZnKeywordEntry* entry = nullptr;
    // A line that opens with a word outside the handler table is skipped without an error.
    if (cursor.LookupKeyword(kZnKeywordTableHandler, &entry) != kZnParseNormal) {
      cursor.NextLine();
      continue;
    }
    if (entry->type == kZnKeywordTypeHandlerKind) {
      bool is_private = entry->id == kHandlerKeywordPrivate;
      uint8_t kind = static_cast<uint8_t>(entry->id);
      // On success kind is overwritten with the real kind, so the id of "private" never reaches
      // the ZnHandler constructor.
      if (is_private && !ReadPrivateKind(cursor, &kind)) {
        RaiseAt(kZnParseErrorScriptHandler, cursor);
        ok = false;
        break;
      }
      ZnHandler* handler = new (std::nothrow) ZnHandler(kind, is_private);
      if (handler == nullptr ||
          handler->Parse(cursor, kind == kZnHandlerKindGetProp || kind == kZnHandlerKindSetProp) != kZnParseNormal) {
        delete handler;
        RaiseAt(kZnParseErrorScriptHandler, cursor);
        ok = false;
        break;
      }
      bool first_definition = false;
      // A key of 0x1000 with kind 2 is stored as 0x1002 and with kind 1 as 0x1001, so one name may
      // serve several kinds. Privacy is not part of the entry: a private and a public handler of
      // the same kind and name collide, and the first one stands.
      try {
        // Names are aligned cells, so the kind fits in the low bits.
        first_definition = defined.insert(SearchKey(handler->Name()) | kind).second;
      } catch (const std::bad_alloc&) {
        delete handler;
        ZnErrorThrowOutOfMemory();
        ok = false;
        break;
      }
      if (!first_definition) {
        delete handler;
      } else if (!AppendHandler(handler)) {
        delete handler;
        ok = false;
        break;
      }
      continue;
    }
    if (entry->type == kZnKeywordTypeVariableDeclaration) {
      ZnStatement* declaration = ZnNewStatement(entry->id & 0xFFFF);
      bool parsed = declaration != nullptr && declaration->Parse(cursor) == kZnParseNormal;
      // The statement object is needed only while it parses; whatever it declares must have been
      // recorded elsewhere by now. Deleting null is harmless when no statement was created.
      delete declaration;
      if (!parsed) {
        RaiseAt(kZnParseErrorScriptDeclaration, cursor);
        ok = false;
        break;
      }
      continue;
    }
    cursor.NextLine();
  }

  // Slots claimed by AddVariable are null by now, so this deletes just the old locals the new
  // script did not take up. It also runs after a failed parse.
  for (uint16_t i = 0; i < parked_count_; ++i) delete parked_[i];
  delete[] parked_;
  parked_ = nullptr;
  parked_count_ = 0;
  if (ok) SortTables();
  return ok;
}

// Returns 1 with r_handler set when the handler is found, and 11 with r_handler untouched when the
// kind is out of range or the name is absent. The tables must be sorted.
int32_t ZnHandlerList::FindHandler(uint8_t kind, ZnNameRef name, ZnHandler** r_handler) const {
  if (kind < 1 || kind > kKindCount) return 11;
  const Table& table = tables_[kind - 1];
  uintptr_t key = SearchKey(name);
  // Rejects many absent names without a search; a shared bit merely costs the binary search below.
  if ((table.keys_seen & KeyBit(key)) == 0) return 11;
  uint32_t low = 0;
  uint32_t high = table.count;
  // The candidates are the half-open range from low to high, so an empty table skips the loop.
  while (low < high) {
    uint32_t middle = low + (high - low) / 2;
    uintptr_t here = SearchKey(table.handlers[middle]->Name());
    if (here == key) {
      *r_handler = table.handlers[middle];
      return 1;
    }
    if (here < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return 11;
}

// Compares names one by one, so it also works during a parse, before the tables are sorted.
bool ZnHandlerList::HasHandler(uint8_t kind, ZnNameRef name) const {
  if (kind < 1 || kind > kKindCount) return false;
  const Table& table = tables_[kind - 1];
  for (uint32_t i = 0; i < table.count; ++i)
    if (SameName(table.handlers[i]->Name(), name)) return true;
  return false;
}

uint32_t ZnHandlerList::HandlerCount(uint8_t kind) const {
  return kind >= 1 && kind <= kKindCount ? tables_[kind - 1].count : 0;
}

ZnHandler* ZnHandlerList::HandlerAt(uint8_t kind, uint32_t index) const {
  if (kind < 1 || kind > kKindCount || index >= tables_[kind - 1].count) return nullptr;
  return tables_[kind - 1].handlers[index];
}

// ---- Variables and constants ---------------------------------------------------

ZnVariable* ZnHandlerList::GetScriptLocal(uint16_t index) const {
  return index < script_locals_count_ ? script_local_index_[index] : nullptr;
}

// The first source to match wins: script locals, then the script's globals, then the engine names
// "msg" and "each", then names beginning with a dollar sign. r_expression is set only on a normal
// return.
ZnParseStatus ZnHandlerList::FindVariable(ZnNameRef name, bool skip_unassigned, ZnExpression** r_expression) {
  ZnExpression* reference = nullptr;
  for (uint16_t i = 0; i < script_locals_count_ && reference == nullptr; ++i) {
    ZnVariable* local = script_local_index_[i];
    if (!SameName(local->name, name)) continue;
    // Passes over a local that still holds its own name as its value, letting the search go on to
    // the globals.
    if (skip_unassigned && (local->flags & kZnVariableFlagUnquotedLiteral) != 0) continue;
    reference = new (std::nothrow) ZnVariableRef(this, kZnVariableRefKindScriptLocal, i);
    if (reference == nullptr) return kZnParseError;
  }
  if (reference == nullptr && globals_.Find(name) != nullptr) reference = globals_.Find(name)->CreateRef();
  if (reference == nullptr && (SameName(name, ZnNAME("msg")) || SameName(name, ZnNAME("each")))) {
    ZnVariable* engine_variable = nullptr;
    if (!ZnGlobalVariableFindOrCreate(name, &engine_variable)) return kZnParseError;
    reference = engine_variable->CreateRef();
  }
  if (reference == nullptr && BeginsWithDollar(name)) {
    ZnVariable* global = nullptr;
    if (!ZnGlobalVariableFindOrCreate(name, &global)) return kZnParseError;
    reference = global->CreateRef();
  }
  // Without a debugger there is no other context to search.
  if (reference == nullptr) return kZnParseNoMatch;
  *r_expression = reference;
  return kZnParseNormal;
}

ZnParseStatus ZnHandlerList::AddVariable(ZnNameRef name, ZnValueRef initial_value, ZnVariableRef** r_reference,
                                         bool declare) {
  // Indexes are 16 bits wide; one more entry would wrap the count to zero.
  if (script_locals_count_ == UINT16_MAX) return kZnParseError;
  ZnVariable* variable = nullptr;
  // Only a call without declare can take back a parked variable; emptying the slot hands over
  // ownership, so Parse will not delete it.
  if (!declare) {
    for (uint16_t i = 0; i < parked_count_ && variable == nullptr; ++i) {
      if (parked_[i] != nullptr && SameName(parked_[i]->name, name)) {
        variable = parked_[i];
        parked_[i] = nullptr;
      }
    }
  }
  bool fresh = variable == nullptr;
  if (fresh && !ZnVariable::CreateWithName(name, &variable)) return kZnParseError;
  // Both arrays grow before anything is linked, so a failure leaves the chain and the count as
  // they were.
  if (!ZnGrowArrayByOne(initial_values_, script_locals_count_) || !ZnGrowArrayByOne(script_local_index_, script_locals_count_)) {
    delete variable;
    return kZnParseError;
  }
  // A variable taken back from parking keeps its value, and initial_value is then only recorded
  // below.
  if (fresh) {
    if (initial_value != nullptr) {
      variable->SetValue(initial_value);
    } else if (declare) {
      variable->SetValue(name);
      variable->flags |= kZnVariableFlagUnquotedLiteral;
    }
  }
  // Appended at the end of the chain, so that indexes follow chain order.
  ZnVariable** tail = &script_locals_;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = variable;
  initial_values_[script_locals_count_] = initial_value != nullptr ? ZnValueRetainInline(initial_value) : nullptr;
  script_local_index_[script_locals_count_] = variable;
  ZnVariableRef* reference =
      new (std::nothrow) ZnVariableRef(this, kZnVariableRefKindScriptLocal, script_locals_count_);
  // Counted even if the reference could not be allocated, because the variable is already in the
  // chain and both arrays; otherwise Clear would miss its retained initial value.
  ++script_locals_count_;
  if (reference == nullptr) return kZnParseError;
  *r_reference = reference;
  return kZnParseNormal;
}

// Looks at script locals and constants only; a name declared solely as a global gives false.
bool ZnHandlerList::IsDeclared(ZnNameRef name) const {
  for (uint16_t i = 0; i < script_locals_count_; ++i)
    if (SameName(script_local_index_[i]->name, name)) return true;
  return constants_.Contains(name);
}

bool ZnHandlerList::LookupConstantValue(ZnNameRef name, ZnValueRef* r_value) {
  return constants_.Lookup(name, r_value);
}

ZnParseStatus ZnHandlerList::FindConstant(ZnNameRef name, ZnExpression** r_expression) {
  return constants_.FindLiteral(name, r_expression);
}

bool ZnHandlerList::AddConstant(ZnNameRef name, ZnValueRef value) { return constants_.Add(name, value); }

bool ZnHandlerList::AddGlobal(ZnNameRef name) { return globals_.Add(name); }

// ---- Listing -------------------------------------------------------------------

namespace {

// On success the caller owns the new list; on failure it is released and r_list is left alone.
bool NamesAsList(ZnVariable* const* variables, uint16_t count, ZnProperListRef* r_list) {
  ZnProperListRef list = nullptr;
  if (!ZnProperListCreateMutable(&list)) return false;
  for (uint16_t i = 0; i < count; ++i) {
    if (!ZnProperListPushElementOntoBack(list, variables[i]->name)) {
      ZnValueReleaseInline(list);
      return false;
    }
  }
  *r_list = list;
  return true;
}

}  // namespace

bool ZnHandlerList::CopyVariableNames(ZnProperListRef* r_list) const {
  return NamesAsList(script_local_index_, script_locals_count_, r_list);
}

bool ZnHandlerList::CopyGlobalNames(ZnProperListRef* r_list) const {
  return NamesAsList(globals_.Variables(), globals_.Count(), r_list);
}

bool ZnHandlerList::EnumerateHandlers(ZnObjectBase*, bool include_private, bool identify_object, ZnStringRef** r_lines,
                                      uint32_t* r_count) const {
  static const char* const kLetters[kKindCount] = {"M", "F", "G", "S", "B", "A"};
  uint32_t total = 0;
  for (const Table& table : tables_) total += table.count;
  // Sized for all handlers, private ones included, so the count returned may be smaller. The
  // caller takes over the array and its strings, and the array can be non-null even when the count
  // is zero.
  ZnStringRef* lines = total > 0 ? new (std::nothrow) ZnStringRef[total] : nullptr;
  if (total > 0 && lines == nullptr) {
    ZnErrorThrowOutOfMemory();
    return false;
  }
  uint32_t count = 0;
  for (uint32_t kind = 0; kind < kKindCount; ++kind) {
    for (uint32_t i = 0; i < tables_[kind].count; ++i) {
      ZnHandler* handler = tables_[kind].handlers[i];
      if (handler->IsPrivate() && !include_private) continue;
      // Objects have no long id yet, so the identifying field is left out.
      (void)identify_object;
      if (!ZnStringFormat(&lines[count], "%s%s %@ %d %d", handler->IsPrivate() ? "P" : "", kLetters[kind],
                          handler->Name(), handler->FirstLine(), handler->LastLine())) {
        // Only the first count entries hold strings at this point; the rest of the array is
        // uninitialized and must not be released.
        for (uint32_t j = 0; j < count; ++j) ZnValueReleaseInline(lines[j]);
        delete[] lines;
        return false;
      }
      ++count;
    }
  }
  *r_lines = lines;
  *r_count = count;
  return true;
}
