// The breakpoints and watches of the debugger and their text forms, which
// the "breakpoints" and "watchedvariables" properties read and write.
#include "debugger/debugger_tables.h"

#include <new>

#include "foundation/foundation.h"
#include "script/debugger.h"
#include "script/exec_context_ops.h"
#include "script/object_access.h"

namespace {

// The tables keep a 16-bit count.
constexpr uint32_t kMaximumEntries = 65535;

template <typename Entry>
class Table {
 public:
  ~Table() { Clear(); }
  uint32_t Count() const { return count_; }
  Entry* At(uint32_t index) const { return index < count_ ? entries_[index] : nullptr; }
  // A new empty entry at the end, or null when the table cannot grow.
  Entry* Append() {
    if (count_ >= kMaximumEntries) return nullptr;
    if (count_ == capacity_) {
      size_t capacity = capacity_;
      void* block = entries_;
      if (!ZnMemoryResizeArray(capacity_ == 0 ? 8 : capacity_ * 2, sizeof(Entry*), &block, &capacity)) {
        ZnExecDropPendingError();
        return nullptr;
      }
      entries_ = static_cast<Entry**>(block);
      capacity_ = static_cast<uint32_t>(capacity);
    }
    Entry* entry = new (std::nothrow) Entry();
    if (entry == nullptr) return nullptr;
    entries_[count_++] = entry;
    return entry;
  }
  void Clear() {
    for (uint32_t i = 0; i < count_; ++i) {
      Release(entries_[i]);
      delete entries_[i];
    }
    ZnMemoryDeleteArray(entries_);
    entries_ = nullptr;
    count_ = capacity_ = 0;
  }

  static void Release(ZnDebugBreakpoint* entry) {
    ZnValueReleaseInline(entry->condition);
    entry->condition = nullptr;
  }
  static void Release(ZnDebugWatch* entry) {
    ZnValueReleaseInline(entry->handler);
    ZnValueReleaseInline(entry->variable);
    ZnValueReleaseInline(entry->condition);
  }

 private:
  Entry** entries_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

Table<ZnDebugBreakpoint> g_breakpoints;
Table<ZnDebugWatch> g_watches;

}  // namespace

bool Zndebugwatching = false;

namespace {

// The position of the first comma at or after start that is outside double
// quotes (each quote toggles), or the length when there is none.
uint32_t CommaOutsideQuotes(ZnStringRef text, uint32_t start, uint32_t end) {
  bool quoted = false;
  for (uint32_t i = start; i < end; ++i) {
    ZnChar unit = ZnStringGetCharAtIndex(text, i);
    if (unit == '"') quoted = !quoted;
    if (unit == ',' && !quoted) return i;
  }
  return end;
}

uint32_t Comma(ZnStringRef text, uint32_t start, uint32_t end) {
  for (uint32_t i = start; i < end; ++i) {
    if (ZnStringGetCharAtIndex(text, i) == ',') return i;
  }
  return end;
}

// A new string of the characters from start to end (null when it cannot be
// made).
ZnStringRef Piece(ZnStringRef text, uint32_t start, uint32_t end) {
  ZnStringRef piece = nullptr;
  if (!ZnStringCopySubstring(text, start, end - start, &piece)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  return piece;
}

// Calls the visitor with the start and end of every line of the text.
template <typename Visitor>
void ForEachLine(ZnStringRef text, Visitor&& visitor) {
  if (text == nullptr) return;
  uint32_t length = ZnStringGetLength(text);
  uint32_t start = 0;
  while (start < length) {
    uint32_t end = start;
    while (end < length && ZnStringGetCharAtIndex(text, end) != '\n') ++end;
    if (!visitor(start, end)) return;
    start = end + 1;
  }
}

// A positive line number: digits only, 1 to 65535.
bool ParseLineNumber(ZnStringRef text, uint16_t* r_line) {
  if (text == nullptr) return false;
  uint32_t length = ZnStringGetLength(text);
  uint32_t first = 0;
  while (first < length && ZnStringGetCharAtIndex(text, first) == ' ') ++first;
  uint32_t last = length;
  while (last > first && ZnStringGetCharAtIndex(text, last - 1) == ' ') --last;
  if (first == last) return false;
  uint32_t value = 0;
  for (uint32_t i = first; i < last; ++i) {
    ZnChar unit = ZnStringGetCharAtIndex(text, i);
    if (unit < '0' || unit > '9') return false;
    value = value * 10 + (unit - '0');
    if (value > 65535) return false;
  }
  if (value == 0) return false;
  *r_line = static_cast<uint16_t>(value);
  return true;
}

// The empty string (retained) for none.
ZnStringRef TextOrEmpty(ZnStringRef text) {
  return static_cast<ZnStringRef>(ZnValueRetainInline(text != nullptr ? text : kZnEmptyString));
}

bool FinishList(ZnListRef list, ZnStringRef* r_text) {
  if (ZnListCopyAsStringAndRelease(list, r_text)) return true;
  ZnValueReleaseInline(list);
  return false;
}

}  // namespace

const ZnDebugBreakpoint* ZnDebugBreakpointAt(uint32_t index) { return g_breakpoints.At(index); }
const ZnDebugWatch* ZnDebugWatchAt(uint32_t index) { return g_watches.At(index); }
uint32_t ZnDebugBreakpointCount() { return g_breakpoints.Count(); }
uint32_t ZnDebugWatchCount() { return g_watches.Count(); }

bool ZnDebugGetBreakpoints(ZnStringRef* r_text) {
  ZnListRef list = nullptr;
  if (!ZnListCreateMutable('\n', &list)) return false;
  for (uint32_t i = 0; i < g_breakpoints.Count(); ++i) {
    const ZnDebugBreakpoint* breakpoint = g_breakpoints.At(i);
    ZnStringRef long_id = nullptr;
    if (!ZnScriptFormatObjectName(breakpoint->object.Get(), kZnObjectNameLongId, &long_id)) continue;
    bool ok = breakpoint->condition != nullptr && ZnStringGetLength(breakpoint->condition) > 0
                  ? ZnListAppendFormat(list, "%@,%u,%@", long_id, breakpoint->line, breakpoint->condition)
                  : ZnListAppendFormat(list, "%@,%u", long_id, breakpoint->line);
    ZnValueReleaseInline(long_id);
    if (!ok) {
      ZnValueReleaseInline(list);
      return false;
    }
  }
  return FinishList(list, r_text);
}

void ZnDebugSetBreakpoints(ZnExecContext& context, ZnStringRef text) {
  ZnDebugClearBreakpoints(nullptr);
  ForEachLine(text, [&](uint32_t start, uint32_t end) {
    uint32_t comma = CommaOutsideQuotes(text, start, end);
    if (comma == end) return true;
    ZnStringRef description = Piece(text, start, comma);
    ZnObjectBase* object = ZnScriptResolveObjectText(context, description);
    ZnValueReleaseInline(description);
    uint32_t second = Comma(text, comma + 1, end);
    ZnStringRef number = Piece(text, comma + 1, second);
    uint16_t line = 0;
    bool numbered = ParseLineNumber(number, &line);
    ZnValueReleaseInline(number);
    if (object == nullptr || !numbered) return true;
    ZnDebugBreakpoint* breakpoint = g_breakpoints.Append();
    // Out of memory ends the setting with the entries made so far.
    if (breakpoint == nullptr) return false;
    breakpoint->object.Set(object);
    breakpoint->line = line;
    if (second < end) breakpoint->condition = Piece(text, second + 1, end);
    return true;
  });
  ZnDebugRefreshActive();
}

void ZnDebugClearBreakpoints(ZnObjectBase* object) {
  if (object == nullptr) {
    g_breakpoints.Clear();
  } else {
    for (uint32_t i = 0; i < g_breakpoints.Count(); ++i) {
      ZnDebugBreakpoint* breakpoint = g_breakpoints.At(i);
      ZnObjectBase* owner = breakpoint->object.Get();
      if (owner != nullptr && owner != object) continue;
      breakpoint->object.Set(nullptr);
      breakpoint->line = 0;
      Table<ZnDebugBreakpoint>::Release(breakpoint);
    }
  }
  ZnDebugRefreshActive();
}

bool ZnDebugGetWatches(ZnStringRef* r_text) {
  ZnListRef list = nullptr;
  if (!ZnListCreateMutable('\n', &list)) return false;
  for (uint32_t i = 0; i < g_watches.Count(); ++i) {
    const ZnDebugWatch* watch = g_watches.At(i);
    ZnStringRef long_id = nullptr;
    if (!ZnScriptFormatObjectName(watch->object.Get(), kZnObjectNameLongId, &long_id)) long_id = TextOrEmpty(nullptr);
    ZnStringRef condition = TextOrEmpty(watch->condition);
    bool ok = ZnListAppendFormat(list, "%@,%@,%@,%@", long_id, watch->handler, watch->variable, condition);
    ZnValueReleaseInline(long_id);
    ZnValueReleaseInline(condition);
    if (!ok) {
      ZnValueReleaseInline(list);
      return false;
    }
  }
  return FinishList(list, r_text);
}

void ZnDebugSetWatches(ZnExecContext& context, ZnStringRef text) {
  ZnDebugClearWatches();
  ForEachLine(text, [&](uint32_t start, uint32_t end) {
    // The object's long id may hold a quoted comma (a stack file's path).
    uint32_t first = CommaOutsideQuotes(text, start, end);
    uint32_t second = first < end ? Comma(text, first + 1, end) : end;
    uint32_t third = second < end ? Comma(text, second + 1, end) : end;
    // The first line without three commas ends the list.
    if (third == end) return false;
    ZnStringRef description = Piece(text, start, first);
    ZnStringRef handler_text = Piece(text, first + 1, second);
    bool object_empty = description == nullptr || ZnStringGetLength(description) == 0;
    bool handler_empty = handler_text == nullptr || ZnStringGetLength(handler_text) == 0;
    ZnObjectBase* object = object_empty ? nullptr : ZnScriptResolveObjectText(context, description);
    ZnValueReleaseInline(description);
    bool accepted = (object_empty && handler_empty) || object != nullptr;
    ZnNameRef handler = nullptr;
    ZnNameRef variable = nullptr;
    ZnStringRef variable_text = Piece(text, second + 1, third);
    if (accepted && (variable_text == nullptr ||
                     !ZnNameCreate(handler_text != nullptr ? handler_text : kZnEmptyString, &handler) ||
                     !ZnNameCreate(variable_text, &variable))) {
      ZnExecDropPendingError();
      accepted = false;
    }
    ZnValueReleaseInline(variable_text);
    ZnValueReleaseInline(handler_text);
    ZnDebugWatch* watch = accepted ? g_watches.Append() : nullptr;
    if (watch == nullptr) {
      ZnValueReleaseInline(handler);
      ZnValueReleaseInline(variable);
      return !accepted;
    }
    watch->object.Set(object);
    watch->handler = handler;
    watch->variable = variable;
    watch->condition = Piece(text, third + 1, end);
    return true;
  });
  Zndebugwatching = g_watches.Count() > 0;
}

void ZnDebugClearWatches() {
  g_watches.Clear();
  Zndebugwatching = false;
}
