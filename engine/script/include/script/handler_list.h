// An object's parsed script: handlers of the six kinds, script locals,
// globals and constants. It answers handler lookups for calls and variable
// lookups for the parsers, and lists its handlers.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "script/script_cursor.h"
#include "script/script_declarations.h"

class ZnExpression;
class ZnHandler;
class ZnObjectBase;
class ZnVariable;
class ZnVariableRef;

// Parse errors of a whole script.
enum : uint16_t {
  kZnParseErrorScriptLexical = 163,
  kZnParseErrorScriptEndsInLineEnd = 164,
  kZnParseErrorScriptHandler = 165,
  kZnParseErrorScriptDeclaration = 172,
};

// When set, parsing a script again keeps the values of the script locals
// that it declares again.
extern bool Znpreservevariables;

class ZnHandlerList {
 public:
  static constexpr uint32_t kKindCount = 6;

  ZnHandlerList() = default;
  ZnHandlerList(const ZnHandlerList&) = delete;
  ZnHandlerList& operator=(const ZnHandlerList&) = delete;
  ~ZnHandlerList();

  // Destroys the handlers, the script locals, the initial values, the
  // globals array and the constants.
  void Clear();
  // Parses the whole text; false after an error (the errors are in the parse
  // error list and the handlers parsed before it stay).
  bool Parse(ZnObjectBase* object, ZnStringRef text);

  // 1 when found, 11 when not (binary search of the sorted table).
  int32_t FindHandler(uint8_t kind, ZnNameRef name, ZnHandler** r_handler) const;
  // Linear search, usable before the tables are sorted.
  bool HasHandler(uint8_t kind, ZnNameRef name) const;

  // 1 with a new reference node, 4 when there is none.
  ZnParseStatus FindVariable(ZnNameRef name, bool skip_unassigned, ZnExpression** r_expression);
  // Appends a script local: 1 with a new reference to it. A declared local
  // ("local x" at script level, declare clear) takes up the variable parked
  // under its name, and starts empty without an initial value, so that every
  // handler sees it. A name a script uses without declaring it (declare set)
  // gets a fresh variable holding its own name, which handlers pass over.
  ZnParseStatus AddVariable(ZnNameRef name, ZnValueRef initial_value, ZnVariableRef** r_reference, bool declare);
  ZnParseStatus FindConstant(ZnNameRef name, ZnExpression** r_expression);
  bool LookupConstantValue(ZnNameRef name, ZnValueRef* r_value);
  bool AddConstant(ZnNameRef name, ZnValueRef value);
  bool AddGlobal(ZnNameRef name);
  // A script local or script constant of that name exists.
  bool IsDeclared(ZnNameRef name) const;

  // The script local at the index (chain order), or null.
  ZnVariable* GetScriptLocal(uint16_t index) const;
  uint16_t GetScriptLocalCount() const { return script_locals_count_; }
  // The value its declaration gives it (not retained), or null for none.
  ZnValueRef GetScriptLocalInitialValue(uint16_t index) const {
    return index < script_locals_count_ ? initial_values_[index] : nullptr;
  }
  ZnObjectBase* Object() const { return object_; }

  // A list of the script locals' names; of the declared globals' names.
  bool CopyVariableNames(ZnProperListRef* r_list) const;
  bool CopyGlobalNames(ZnProperListRef* r_list) const;
  const ZnGlobalDeclarations& Globals() const { return globals_; }
  // The script constants' names.
  bool CopyConstantNames(ZnProperListRef* r_list) const { return constants_.CopyNames(r_list); }
  // One line per handler ("%s%s %@ %d %d"), the six tables in kind order;
  // private handlers only when asked for. The caller frees the array and
  // releases its strings.
  bool EnumerateHandlers(ZnObjectBase* object, bool include_private, bool identify_object, ZnStringRef** r_lines,
                         uint32_t* r_count) const;

  uint32_t HandlerCount(uint8_t kind) const;
  ZnHandler* HandlerAt(uint8_t kind, uint32_t index) const;

 private:
  struct Table {
    uint32_t count = 0;
    uint32_t capacity = 0;
    ZnHandler** handlers = nullptr;
    // A bit for the search key of each handler's name: a message that this
    // script does not handle (most scripts on its path) is mostly turned
    // away without a search.
    uint64_t keys_seen = 0;
  };

  bool AppendHandler(ZnHandler* handler);
  void SortTables();

  Table tables_[kKindCount];
  ZnObjectBase* object_ = nullptr;
  ZnVariable* script_locals_ = nullptr;
  ZnGlobalDeclarations globals_;
  ZnConstantTable constants_;
  uint16_t script_locals_count_ = 0;
  ZnValueRef* initial_values_ = nullptr;
  // The script locals by index (the chain holds them in the same order).
  ZnVariable** script_local_index_ = nullptr;
  // While a parse runs with preserved variables: the old script locals.
  ZnVariable** parked_ = nullptr;
  uint16_t parked_count_ = 0;
};
