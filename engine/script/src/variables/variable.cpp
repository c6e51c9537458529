// Script variables and the global chain.
#include "script/variable.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/exec_context_ops.h"
#include "script/variable_ref.h"

namespace {

// Newest first; globals live until engine shutdown.
ZnVariable* g_global_chain = nullptr;

// A missing name matches only another missing name; the comparison below is reached with two real
// names and ignores case.
bool NamesMatch(ZnNameRef left, ZnNameRef right) {
  if (left == nullptr || right == nullptr) return left == right;
  return ZnNameIsEqualToCaseless(left, right);
}

}  // namespace

bool ZnVariableCreate(ZnVariable** r_variable) {
  // *r_variable is written only on success, so callers can test the result and leave their pointer
  // alone on failure.
  ZnVariable* variable = new (std::nothrow) ZnVariable();
  if (variable == nullptr) {
    ZnErrorThrowOutOfMemory();
    return false;
  }
  *r_variable = variable;
  return true;
}

bool ZnVariable::CreateWithName(ZnNameRef name, ZnVariable** r_variable) {
  ZnVariable* variable = nullptr;
  if (!ZnVariableCreate(&variable)) return false;
  // The variable takes a reference of its own, so the caller keeps and still has to release the
  // one it passed in.
  if (name != nullptr) variable->name = static_cast<ZnNameRef>(ZnValueRetainInline(name));
  *r_variable = variable;
  return true;
}

ZnVariableRef* ZnVariable::CreateRef() { return new (std::nothrow) ZnVariableRef(this); }

// The result is borrowed: no reference is added for the caller, and CopyValue is the way to get
// one. The order of the tests matters, because an unquoted literal without a value of its own
// reads as its name and must be caught before the empty case.
ZnValueRef ZnVariable::GetValue() {
  if (HoldsOwnValue()) return value.valueref;
  if ((flags & kZnVariableFlagUnquotedLiteral) != 0 && name != nullptr) return name;
  if (value.type == kZnExecTypeNone) return kZnEmptyString;
  if (!ZnExecValueTypeIsValueRef(value.type)) {
    // Plain values become a foundation value once, so later reads share it.
    ZnExecContext context;
    // The conversion works on a copy of the record, and value is changed only once it has
    // succeeded. On failure the plain value stays and this read gives the empty string.
    ZnExecValue plain = value;
    ZnValueRef converted = nullptr;
    if (!ZnExecValueToValueRef(context, plain, &converted)) return kZnEmptyString;
    value.valueref = converted;
    value.type = kZnExecTypeValueRef;
  }
  return value.valueref;
}

bool ZnVariable::CopyValue(ZnValueRef* r_value) { return ZnValueCopy(GetValue(), r_value); }

bool ZnVariable::CopyValueKeepingPlain(ZnExecValue& r_value) {
  // Values that are references, empty, or literals standing for their name go through CopyValue,
  // which gives the caller a reference to own. What remains has no reference in it, so the record
  // can be assigned directly, and a plain number stays plain.
  if (((flags & kZnVariableFlagUnquotedLiteral) != 0 && name != nullptr) || value.type == kZnExecTypeNone ||
      ZnExecValueTypeIsValueRef(value.type)) {
    ZnValueRef copy = nullptr;
    if (!CopyValue(&copy)) return false;
    ZnExecValueSetValue(r_value, copy);
    return true;
  }
  r_value = value;
  return true;
}

bool ZnVariable::ReadyNumberOfValue(double* r_number) const {
  // The payload is read as a reference without a look at value.type, so the caller must already
  // know that the variable holds one. *r_number is meaningful only when the result is true.
  switch (ZnValueGetTypeCode(value.valueref)) {
    case kZnValueTypeCodeNumber:
      *r_number = ZnNumberFetchAsReal(value.numberref);
      return true;
    case kZnValueTypeCodeString:
      // The number a string carries is what every conversion of it gives;
      // the empty string carries none.
      return ZnStringGetNumericValue(value.stringref, r_number) && ZnStringGetLength(value.stringref) > 0;
    default:
      return false;
  }
}

bool ZnVariable::EvalValue(ZnExecContext& context, ZnValueRef* r_value) {
  if (!CopyValue(r_value)) {
    context.status = kZnExecStatusError;
    return false;
  }
  return true;
}

ZnValueRef ZnVariable::GetValueOnPath(const ZnNameRef* keys, uint32_t count, bool case_sensitive) {
  ZnValueRef whole = GetValue();
  // No keys means the whole value, whatever its type. With keys, a value that is not an array and
  // a path that leads nowhere both read as empty, not as errors. The element is borrowed from the
  // array, as in GetValue.
  if (count == 0) return whole;
  if (ZnValueGetTypeCode(whole) != kZnValueTypeCodeArray) return kZnEmptyString;
  ZnValueRef element = nullptr;
  if (!ZnArrayFetchValueOnPath(static_cast<ZnArrayRef>(whole), case_sensitive, keys, count, &element))
    return kZnEmptyString;
  return element;
}

bool ZnVariable::CopyValueOnPath(const ZnNameRef* keys, uint32_t count, bool case_sensitive,
                                 ZnValueRef* r_value) {
  return ZnValueCopy(GetValueOnPath(keys, count, case_sensitive), r_value);
}

bool ZnVariable::EvalOnPath(ZnExecContext& context, const ZnNameRef* keys, uint32_t count,
                            ZnExecValue& r_value) {
  // Without keys the typed record is copied as it stands, so a plain value is not turned into a
  // reference. With keys the result is a reference.
  if (count == 0) {
    if (!ZnExecValueCopy(value, r_value)) {
      context.status = kZnExecStatusError;
      return false;
    }
    return true;
  }
  ZnValueRef element = nullptr;
  if (!CopyValueOnPath(keys, count, ZnExecContextIsCaseSensitive(context), &element)) {
    context.status = kZnExecStatusError;
    return false;
  }
  // r_value is overwritten without a release, so it must not hold a reference the caller still
  // needs to drop.
  r_value.valueref = element;
  r_value.type = kZnExecTypeValueRef;
  return true;
}

ZnValueRef ZnVariable::GetValueAtKey(const ZnElementKey& key, bool case_sensitive) {
  ZnValueRef whole = GetValue();
  // Reading never converts the variable: on a value that is not an array every kind of key gives
  // the empty string, the same as a missing element.
  if (ZnValueGetTypeCode(whole) != kZnValueTypeCodeArray) return kZnEmptyString;
  ZnArrayRef array = static_cast<ZnArrayRef>(whole);
  ZnValueRef element = nullptr;
  bool found = false;
  switch (key.kind) {
    case ZnElementKey::kIndex:
      found = ZnArrayFetchValueAtIndex(array, key.index, &element);
      break;
    case ZnElementKey::kName:
      found = ZnArrayFetchValue(array, case_sensitive, static_cast<ZnNameRef>(key.ref), &element);
      break;
    case ZnElementKey::kText:
      found = ZnArrayFetchValueWithText(array, case_sensitive, static_cast<ZnStringRef>(key.ref), &element);
      break;
    case ZnElementKey::kChars:
      found = ZnArrayFetchValueWithNativeChars(array, case_sensitive, key.chars, key.length, &element);
      break;
  }
  return found ? element : kZnEmptyString;
}

bool ZnVariable::EvalAtKey(ZnExecContext& context, const ZnElementKey& key, ZnExecValue& r_value) {
  ZnValueRef element = nullptr;
  if (!ZnValueCopy(GetValueAtKey(key, ZnExecContextIsCaseSensitive(context)), &element)) {
    context.status = kZnExecStatusError;
    return false;
  }
  r_value.valueref = element;
  r_value.type = kZnExecTypeValueRef;
  return true;
}

bool ZnVariable::StoreAtKey(const ZnElementKey& key, bool case_sensitive, ZnValueRef new_value) {
  ZnValueRef copy = nullptr;
  // Copied before the conversion, which may release the old value: new_value could be part of that
  // very value. Null is stored as the empty string.
  if (!ZnValueCopy(new_value != nullptr ? new_value : kZnEmptyString, &copy)) return false;
  bool stored = ConvertToMutableArray();
  if (stored) {
    switch (key.kind) {
      case ZnElementKey::kIndex:
        stored = ZnArrayStoreValueAtIndex(value.arrayref, key.index, copy);
        break;
      case ZnElementKey::kName:
        stored = ZnArrayStoreValue(value.arrayref, case_sensitive, static_cast<ZnNameRef>(key.ref), copy);
        break;
      case ZnElementKey::kText:
        stored = ZnArrayStoreValueWithText(value.arrayref, case_sensitive, static_cast<ZnStringRef>(key.ref), copy);
        break;
      case ZnElementKey::kChars:
        stored = ZnArrayStoreValueWithNativeChars(value.arrayref, case_sensitive, key.chars, key.length, copy);
        break;
    }
  }
  // Drops this function's own reference, whether or not the store went through.
  ZnValueReleaseInline(copy);
  return stored;
}

bool ZnVariable::SetValue(ZnValueRef new_value) {
  ZnValueRef copy = nullptr;
  // The copy comes before the release, so a variable can be set from its own value, and a failed
  // copy leaves the old value in place. Null skips the copy and is set as null.
  if (new_value != nullptr && !ZnValueCopy(new_value, &copy)) return false;
  ZnExecValueRelease(value);
  ZnExecValueSetValue(value, copy);
  return true;
}

bool ZnVariable::SetCString(const char* text) {
  ZnStringRef string = nullptr;
  if (!ZnStringCreateWithCString(text, &string)) {
    // Reported as success: the old value stays.
    ZnExecDropPendingError();
    return true;
  }
  ZnExecValueRelease(value);
  value.stringref = string;
  value.type = kZnExecTypeStringRef;
  return true;
}

bool ZnVariable::SetCStringChecked(const char* text) {
  ZnStringRef string = nullptr;
  // Unlike SetCString, a failure is passed on and its error stays pending; the old value is kept
  // here too. ZnGlobalVariableFindOrCreate relies on this to give up on a new variable.
  if (!ZnStringCreateWithCString(text, &string)) return false;
  ZnExecValueRelease(value);
  value.stringref = string;
  value.type = kZnExecTypeStringRef;
  return true;
}

void ZnVariable::Clear() { ZnExecValueRelease(value); }

bool ZnVariable::SetTyped(const ZnExecValue& new_value) {
  ZnExecValue copy = ZnExecValueMakeNone();
  // The copy goes to a separate record first, so new_value may be this variable's own value and a
  // failure changes nothing.
  if (!ZnExecValueCopy(new_value, copy)) return false;
  ZnExecValueRelease(value);
  value = copy;
  return true;
}

bool ZnVariable::SetTypedTaking(ZnExecValue& x_value) {
  // x_value is emptied at once, so the caller has nothing left to release on any path, even when
  // storing fails.
  ZnExecValue taken = x_value;
  x_value = ZnExecValueMakeNone();
  // A plain record (no reference in its payload) and a value that is its
  // own copy go in as they are; anything else as SetTyped copies it.
  const bool as_is = ZnExecValueTypeIsValueRef(taken.type) ? ZnExecValueIsItsOwnCopy(taken)
                                                           : taken.type != kZnExecTypeNone || taken.valueref == nullptr;
  if (!as_is) {
    // SetTyped makes a copy, so the reference that was taken over is still held here and must be
    // released, stored or not.
    const bool stored = SetTyped(taken);
    ZnExecValueRelease(taken);
    return stored;
  }
  ZnExecValueReleaseInline(value);
  value = taken;
  return true;
}

bool ZnVariable::ConvertToMutableArray() {
  // On success value holds a mutable array, which the callers then write through value.arrayref.
  // An array that is already mutable is kept and only its type tag changes; an immutable one is
  // replaced by a mutable copy.
  if (value.type == kZnExecTypeArrayRef ||
      (value.type == kZnExecTypeValueRef && ZnValueGetTypeCode(value.valueref) == kZnValueTypeCodeArray)) {
    ZnArrayRef array = static_cast<ZnArrayRef>(value.valueref);
    if (ZnArrayIsMutable(array)) {
      value.type = kZnExecTypeArrayRef;
      return true;
    }
    ZnArrayRef mutable_copy = nullptr;
    if (!ZnArrayMutableCopy(array, &mutable_copy)) return false;
    ZnExecValueRelease(value);
    value.arrayref = mutable_copy;
    value.type = kZnExecTypeArrayRef;
    return true;
  }
  // Any other value is thrown away: a variable holding "abc" that is stored into at index 1 ends
  // as an array with that one element. The new array is created first, so a failure keeps the old
  // value.
  ZnArrayRef fresh = nullptr;
  if (!ZnArrayCreateMutable(&fresh)) return false;
  ZnExecValueRelease(value);
  value.arrayref = fresh;
  value.type = kZnExecTypeArrayRef;
  return true;
}

bool ZnVariable::StoreOnPath(const ZnNameRef* keys, uint32_t count, bool case_sensitive,
                             ZnValueRef new_value) {
  if (count == 0) return SetValue(new_value);
  ZnValueRef copy = nullptr;
  // As in StoreAtKey, the copy protects a new_value that lives inside the array about to be
  // converted.
  if (!ZnValueCopy(new_value != nullptr ? new_value : kZnEmptyString, &copy)) return false;
  bool stored = ConvertToMutableArray() &&
                ZnArrayStoreValueOnPath(value.arrayref, case_sensitive, keys, count, copy);
  ZnValueReleaseInline(copy);
  return stored;
}

bool ZnVariable::RemoveOnPath(ZnExecContext& context, const ZnNameRef* keys, uint32_t count) {
  if (count == 0) {
    ZnExecValueRelease(value);
    RemoveFromEnvironment();
    return true;
  }
  // Nothing can be removed from a value that is not an array, and this counts as success. It must
  // be tested before the conversion, which would replace a text with an empty array.
  if (value.type != kZnExecTypeArrayRef &&
      !(value.type == kZnExecTypeValueRef && ZnValueGetTypeCode(value.valueref) == kZnValueTypeCodeArray))
    return true;
  if (!ConvertToMutableArray()) return false;
  return ZnArrayRemoveValueOnPath(value.arrayref, ZnExecContextIsCaseSensitive(context), keys, count);
}

void ZnVariable::RemoveFromEnvironment() {
  if ((flags & kZnVariableFlagEnvironment) == 0 || name == nullptr) return;
  char* text = nullptr;
  if (!ZnStringConvertToCString(ZnNameGetString(name), &text)) {
    ZnExecDropPendingError();
    return;
  }
  // "$0", "$1", ... and "$#" are the arguments, never environment variables.
  const unsigned char second = static_cast<unsigned char>(text[0] == '$' ? text[1] : '\0');
  // Traced: "$HOME" has 'H' as its second character and unsets HOME; "$1" and "$#" are skipped; a
  // lone "$" or a name without "$" gives '\0' and is skipped too.
  if (second != '\0' && second != '#' && !std::isdigit(second)) unsetenv(text + 1);
  ZnMemoryDeallocate(text);
}

// ---- Containers ---------------------------------------------------------------

void ZnValueArrayFree(ZnNameRef* keys, uint32_t count) {
  // keys must come from new[], and the array must own one reference for each of the count entries.
  if (keys == nullptr) return;
  for (uint32_t i = 0; i < count; ++i) ZnValueReleaseInline(keys[i]);
  delete[] keys;
}

// Takes over the caller's reference to key in every case: on failure it is released here, so the
// caller must not release it again.
bool ZnContainer::AppendKey(ZnNameRef key) {
  if (key_count == 0) {
    single_key = key;
    // The first key needs no allocation. keys then points into this object itself, so a memberwise
    // copy of a container with one key would point into the original.
    keys = &single_key;
    key_count = 1;
    return true;
  }
  // Arrays of a power-of-two size from 4 on: a count that is one, or a
  // power of two of 4 or more, is full.
  bool full = key_count == 1 || (key_count >= 4 && (key_count & (key_count - 1)) == 0);
  // Traced: the second key finds a count of 1 and moves to an array of 4; the third and fourth
  // fit; the fifth finds 4, where 4 & 3 is 0, and moves to 8.
  if (full) {
    uint32_t capacity = key_count == 1 ? 4 : key_count * 2;
    ZnNameRef* grown = new (std::nothrow) ZnNameRef[capacity];
    if (grown == nullptr) {
      ZnValueReleaseInline(key);
      ZnErrorThrowOutOfMemory();
      return false;
    }
    for (uint32_t i = 0; i < key_count; ++i) grown[i] = keys[i];
    // single_key is a member and must not be deleted. Its reference now belongs to the array, and
    // the old pointer left in it is no longer used.
    if (keys != &single_key) delete[] keys;
    keys = grown;
  }
  keys[key_count++] = key;
  return true;
}

void ZnContainer::ReleaseKeys() {
  // Where keys points decides who holds the references. The reset afterwards makes a second call
  // harmless and lets AppendKey start again from the first key.
  if (keys == &single_key) {
    ZnValueReleaseInline(single_key);
  } else {
    ZnValueArrayFree(keys, key_count);
  }
  keys = nullptr;
  key_count = 0;
  single_key = nullptr;
}

// ---- The global chain ------------------------------------------------------------

ZnVariable* ZnGlobalVariableFind(ZnNameRef name) {
  for (ZnVariable* variable = g_global_chain; variable != nullptr; variable = variable->next)
    if (NamesMatch(variable->name, name)) return variable;
  return nullptr;
}

ZnVariable* ZnGlobalVariableFindByCString(const char* text) {
  ZnStringRef string = nullptr;
  if (!ZnStringCreateWithCString(text, &string)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  // A lookup does not create the name. If no such name exists, no variable can carry it, and the
  // chain need not be walked.
  ZnNameRef name = ZnNameLookup(string);
  ZnValueReleaseInline(string);
  return name != nullptr ? ZnGlobalVariableFind(name) : nullptr;
}

bool ZnGlobalVariableFindOrCreate(ZnNameRef name, ZnVariable** r_variable) {
  ZnVariable* found = ZnGlobalVariableFind(name);
  if (found != nullptr) {
    *r_variable = found;
    return true;
  }
  ZnVariable* variable = nullptr;
  if (!ZnVariable::CreateWithName(name, &variable)) return false;
  char* text = nullptr;
  if (name != nullptr && !ZnStringConvertToCString(ZnNameGetString(name), &text)) {
    delete variable;
    return false;
  }
  if (text != nullptr) {
    // "$PATH" starts with the value of PATH. When the environment has no such variable, the new
    // one stays empty but still gets the flag, and so does an argument such as "$1", which is why
    // RemoveFromEnvironment has to tell them apart.
    if (text[0] == '$') {
      const char* environment = std::getenv(text + 1);
      if (environment != nullptr && !variable->SetCStringChecked(environment)) {
        ZnMemoryDeallocate(text);
        delete variable;
        return false;
      }
      variable->flags |= kZnVariableFlagEnvironment;
    }
    ZnMemoryDeallocate(text);
  }
  // Linked in only after every step that can fail, so a variable deleted above was never reachable
  // from the chain.
  variable->flags |= kZnVariableFlagGlobal;
  variable->next = g_global_chain;
  g_global_chain = variable;
  *r_variable = variable;
  return true;
}

ZnVariable* ZnGlobalVariableGetChain() { return g_global_chain; }

void ZnGlobalVariablesFinalize() {
  while (g_global_chain != nullptr) {
    ZnVariable* variable = g_global_chain;
    // The head moves on before the delete, so the chain never points at a freed variable. Pointers
    // handed out earlier by the find functions are invalid afterwards.
    g_global_chain = variable->next;
    delete variable;
  }
}
