// Script variables: the storage behind every name a handler reads or writes,
// the global chain, and reads and writes of whole variables or of array
// elements named by key paths.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "foundation/value.h"
#include "script/debugger.h"
#include "script/exec_value.h"

class ZnExecContext;
class ZnVariableRef;

// One key of an element in a form that reaches the element without a key
// path: an index key (a whole number, see ZnArrayIndexOfText), a name, or
// a text whose name is the key, as a string or as native characters (the
// name is made only when a store adds the key). Owns its name or text.
struct ZnElementKey {
  // kChars: a short native text in chars (a key joined by "&").
  enum Kind : uint8_t { kIndex, kName, kText, kChars };
  static constexpr uint32_t kCharsMaximum = 64;
  ZnElementKey() = default;
  ZnElementKey(const ZnElementKey&) = delete;
  ZnElementKey& operator=(const ZnElementKey&) = delete;
  ~ZnElementKey() {
    if (ref != nullptr) ZnValueReleaseInline(ref);
  }

  Kind kind = kIndex;
  int32_t index = 0;
  // The name (kName) or the text (kText).
  ZnValueRef ref = nullptr;
  uint32_t length = 0;
  ZnNativeChar chars[kCharsMaximum];
};

// Flag bits of a variable.
enum : uint8_t {
  // After each change its text is shown in the message box.
  kZnVariableFlagMessage = 0x01,
  // The name begins with "$"; changes are copied to the process environment.
  kZnVariableFlagEnvironment = 0x02,
  // The variable is in the global chain.
  kZnVariableFlagGlobal = 0x04,
  // Never given a value: reads as its own name.
  kZnVariableFlagUnquotedLiteral = 0x10,
};

// How a value goes into a variable or element.
enum : uint8_t {
  kZnVariableSetInto = 0,
  kZnVariableSetAfter = 1,
  kZnVariableSetBefore = 2,
};

class ZnVariable {
 public:
  // (Inline, as the destructor: every call makes and drops its parameters'
  // variables.)
  ZnVariable() : value(ZnExecValueMakeNone()) {}
  ZnVariable(const ZnVariable&) = delete;
  ZnVariable& operator=(const ZnVariable&) = delete;
  // Releases the name and the value.
  ~ZnVariable() {
    ZnValueReleaseInline(name);
    ZnExecValueRelease(value);
  }

  // A new variable holding a retained copy of the name (null for none).
  static bool CreateWithName(ZnNameRef name, ZnVariable** r_variable);

  // A new reference node bound to this variable (the caller owns it).
  ZnVariableRef* CreateRef();

  bool IsEmpty() const { return value.type == kZnExecTypeNone; }
  bool IsArray() const { return value.type == kZnExecTypeArrayRef; }

  // The value, not retained: the name for an unquoted literal, the empty
  // string when empty. A plain type is first converted in place to type 1.
  ZnValueRef GetValue();
  // GetValue is the foundation value held, as it is (no literal's name,
  // nothing empty or plain to convert first).
  bool HoldsOwnValue() const {
    return ZnExecValueTypeIsValueRef(value.type) && ((flags & kZnVariableFlagUnquotedLiteral) == 0 || name == nullptr);
  }
  // A retained copy of GetValue.
  bool CopyValue(ZnValueRef* r_value);
  // The same value as CopyValue gives, but a plain type stays plain (and the
  // variable is left as it is): the copy a handler's parameter takes.
  bool CopyValueKeepingPlain(ZnExecValue& r_value);
  // The number that a typed read of the whole value converts to at once,
  // when it is at hand: a plain double, a number, or a non-empty string that
  // carries its number. False for anything else.
  bool ReadyNumber(double* r_number) const {
    if (value.type == kZnExecTypeDouble) {
      *r_number = value.double_value;
      return true;
    }
    return ZnExecValueTypeIsValueRef(value.type) && ReadyNumberOfValue(r_number);
  }
  bool EvalValue(ZnExecContext& context, ZnValueRef* r_value);
  // The element on the path (the empty string when the value is not an
  // array or the element is missing); GetValue with no keys. Not retained.
  ZnValueRef GetValueOnPath(const ZnNameRef* keys, uint32_t count, bool case_sensitive);
  bool CopyValueOnPath(const ZnNameRef* keys, uint32_t count, bool case_sensitive, ZnValueRef* r_value);
  // No keys: a copy of the typed value (plain types stay plain). Keys: the
  // element as type 1. The case flag comes from the context.
  bool EvalOnPath(ZnExecContext& context, const ZnNameRef* keys, uint32_t count, ZnExecValue& r_value);

  // The element under one key, as the one-key path of the key's name gives
  // it: GetValueOnPath, EvalOnPath and StoreOnPath.
  ZnValueRef GetValueAtKey(const ZnElementKey& key, bool case_sensitive);
  bool EvalAtKey(ZnExecContext& context, const ZnElementKey& key, ZnExecValue& r_value);
  bool StoreAtKey(const ZnElementKey& key, bool case_sensitive, ZnValueRef new_value);

  // Stores a retained copy (null stores nothing: type 0). No synchronising.
  bool SetValue(ZnValueRef new_value);
  // Type 3. Succeeds also when the string cannot be made (the old value stays).
  bool SetCString(const char* text);
  // The same, but false (error pending) when the string cannot be made.
  bool SetCStringChecked(const char* text);
  // Type 11: kept as a plain double.
  void SetNumber(double number) {
    ZnExecValueRelease(value);
    value.double_value = number;
    value.type = kZnExecTypeDouble;
  }
  // Type 0.
  void Clear();
  // Stores a copy of the typed value unchanged (plain types stay plain).
  bool SetTyped(const ZnExecValue& new_value);
  // Stores what SetTyped stores, taking the record's reference over (the
  // record is left cleared, also on failure): a value that is its own copy
  // goes in as it is, without a copy made and the record's reference then
  // dropped.
  bool SetTypedTaking(ZnExecValue& x_value);
  // Takes the typed value over (the record is left cleared).
  void TakeTyped(ZnExecValue& x_value) {
    ZnExecValueRelease(value);
    value = x_value;
    x_value = ZnExecValueMakeNone();
  }

  // Makes the value a mutable array: an array becomes mutable in place, any
  // other value is discarded for an empty mutable array.
  bool ConvertToMutableArray();
  // No keys: replaces the whole value. Keys: makes the value a mutable
  // array and stores a copy at the path (missing levels are created, levels
  // that are not arrays replaced).
  bool StoreOnPath(const ZnNameRef* keys, uint32_t count, bool case_sensitive, ZnValueRef new_value);
  // No keys: empties the variable. Keys: removes the element when the value
  // is an array.
  bool RemoveOnPath(ZnExecContext& context, const ZnNameRef* keys, uint32_t count);

  // Removes an environment variable's process environment entry.
  void RemoveFromEnvironment();

  // ---- Edits made through a context ----------------------------------------
  // Each returns false on failure (the variable keeps a valid value) and ends
  // with Synchronize when it changed something. Modes: kZnVariableSetInto,
  // kZnVariableSetAfter, kZnVariableSetBefore.

  // Into stores a copy; after and before append or prepend (Modify).
  bool Set(ZnExecContext& context, ZnValueRef value, uint8_t mode);
  bool SetOnPath(ZnExecContext& context, ZnValueRef value, const ZnNameRef* keys, uint32_t count, uint8_t mode);
  // Into the whole variable a copy of the typed value (plain types stay
  // plain); into an element the value as type 1; after and before through
  // ModifyTyped.
  bool SetTyped(ZnExecContext& context, const ZnExecValue& value, uint8_t mode);
  bool SetTypedOnPath(ZnExecContext& context, const ZnExecValue& value, const ZnNameRef* keys, uint32_t count,
                      uint8_t mode);
  // SetOnPath and SetTypedOnPath into the element under one key.
  bool SetAtKey(ZnExecContext& context, ZnValueRef value, const ZnElementKey& key);
  bool SetTypedAtKey(ZnExecContext& context, const ZnExecValue& value, const ZnElementKey& key);
  // A real into the element under one key that GetValueAtKey has just given
  // as a number: the number changes in place when the variable's array and
  // the number are its own, else SetTypedAtKey stores a new one.
  bool SetRealAtKey(ZnExecContext& context, double real, const ZnElementKey& key, ZnValueRef number);
  // Data goes in as bytes when the target can hold them, anything else as
  // text.
  bool Modify(ZnExecContext& context, ZnValueRef value, const ZnNameRef* keys, uint32_t count, uint8_t mode);
  bool ModifyTyped(ZnExecContext& context, const ZnExecValue& value, const ZnNameRef* keys, uint32_t count,
                   uint8_t mode);
  // Mode after appends, before prepends, any other mode fails.
  bool AppendData(ZnExecContext& context, ZnDataRef data, const ZnNameRef* keys, uint32_t count, uint8_t mode);
  bool AppendString(ZnExecContext& context, ZnStringRef string, const ZnNameRef* keys, uint32_t count,
                    uint8_t mode);
  // The target (element or whole variable) is data, a plain type or any
  // value but a string or name; a string or name only when every character
  // is native.
  // Appends the pieces in order to the whole variable's text as one change
  // (one after-change step). A piece is a plain double, written under the
  // context's number format, or a string; the pieces are consumed.
  bool AppendTextPieces(ZnExecContext& context, ZnExecValue* pieces, uint32_t count);
  bool CanHoldBytes(ZnExecContext& context, const ZnNameRef* keys, uint32_t count);
  // The value in place as a mutable string or mutable data (nothing and a
  // failed conversion give an empty one). False only when memory runs out.
  bool ConvertToMutableString(ZnExecContext& context);
  bool ConvertToMutableData(ZnExecContext& context);
  // Replaces the zero-based range [start, start + count) of the variable or
  // element: bytes when the value is data and the target can hold bytes,
  // else characters.
  bool ReplaceRange(ZnExecContext& context, ZnValueRef value, uint32_t start, uint32_t count,
                    const ZnNameRef* keys, uint32_t key_count);
  bool ReplaceDataRange(ZnExecContext& context, ZnDataRef data, uint32_t start, uint32_t count,
                        const ZnNameRef* keys, uint32_t key_count);
  bool ReplaceStringRange(ZnExecContext& context, ZnStringRef string, uint32_t start, uint32_t count,
                          const ZnNameRef* keys, uint32_t key_count);
  // Replaces the range by empty data when the target holds data, else by
  // the empty string.
  bool DeleteRange(ZnExecContext& context, uint32_t start, uint32_t count);
  bool DeleteRangeOnPath(ZnExecContext& context, uint32_t start, uint32_t count, const ZnNameRef* keys,
                         uint32_t key_count);
  // The after-change step: an environment variable is copied to the process
  // environment (not the argument globals "$0", "$1", ... and "$#"); else
  // the message variable's text is shown in the message box. Then, when
  // asked and a watch is set, the debugger's watches see the change.
  [[gnu::always_inline]] void Synchronize(ZnExecContext& context, bool notify_watches) {
    if ((flags & (kZnVariableFlagEnvironment | kZnVariableFlagMessage)) != 0) SynchronizeOutside(context);
    if (notify_watches && Zndebugwatching) ZnDebugCheckWatches(context, *this);
  }

  // Compared caselessly; may be null.
  ZnNameRef name = nullptr;
  ZnExecValue value;
  ZnVariable* next = nullptr;
  uint8_t flags = 0;

 private:
  // The after-change step of an environment or message variable.
  void SynchronizeOutside(ZnExecContext& context);
  bool ReadyNumberOfValue(double* r_number) const;
};

// Names a variable or one element of it. Owns its keys.
struct ZnContainer {
  ZnContainer() = default;
  ZnContainer(const ZnContainer&) = delete;
  ZnContainer& operator=(const ZnContainer&) = delete;
  ~ZnContainer() {
    if (keys != nullptr) ReleaseKeys();
  }
  // Releases the keys and frees the record.
  static void Delete(ZnContainer* container) { delete container; }

  // Appends a key (the container takes over the reference); false when
  // memory runs out (the key is then released).
  bool AppendKey(ZnNameRef key);
  // Releases the keys; the path is empty again.
  void ReleaseKeys();

  ZnVariable* variable = nullptr;
  // The path: the one key of a one-key path is held in single_key.
  ZnNameRef* keys = nullptr;
  uint32_t key_count = 0;
  uint8_t case_sensitive = 0;
  ZnNameRef single_key = nullptr;
};

// Releases count values and frees the array (null is fine).
void ZnValueArrayFree(ZnNameRef* keys, uint32_t count);

// An empty variable (no name, type 0, flags 0); false when memory runs out.
bool ZnVariableCreate(ZnVariable** r_variable);

// The first global whose name equals the given one caselessly, or null.
ZnVariable* ZnGlobalVariableFind(ZnNameRef name);
// Looks the name up first; null when no such name exists. Never creates.
ZnVariable* ZnGlobalVariableFindByCString(const char* text);
// The existing global, or a new one pushed at the head of the chain. A name
// beginning with "$" is an environment variable, initialised from the
// process environment when it is set there.
bool ZnGlobalVariableFindOrCreate(ZnNameRef name, ZnVariable** r_variable);
// The head of the global chain (newest first).
ZnVariable* ZnGlobalVariableGetChain();
// Deletes every global (engine shutdown, and between tests).
void ZnGlobalVariablesFinalize();
