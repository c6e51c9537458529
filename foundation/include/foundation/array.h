// Arrays: maps from name keys to values in an open-addressing table, with
// copy-on-write sharing between mutable arrays and their immutable copies.
#pragma once

#include "foundation/api.h"

// The empty immutable array; made when the library starts.
ZN_API ZnArrayRef kZnEmptyArray;

// An immutable array of the pairs, stored in order (a later duplicate key
// replaces an earlier value); a count of 0 gives kZnEmptyArray retained.
ZN_API bool ZnArrayCreate(bool case_sensitive, const ZnNameRef* keys, const ZnValueRef* values,
                          uint32_t count, ZnArrayRef* r_array);
ZN_API bool ZnArrayCreateWithOptions(bool case_sensitive, bool form_sensitive,
                                     const ZnNameRef* keys, const ZnValueRef* values,
                                     uint32_t count, ZnArrayRef* r_array);
ZN_API bool ZnArrayCreateMutable(ZnArrayRef* r_array);
ZN_API bool ZnArrayCreateMutableWithOptions(ZnArrayRef* r_array, bool case_sensitive,
                                            bool form_sensitive);

ZN_API bool ZnArrayIsMutable(ZnArrayRef array);
ZN_API bool ZnArrayIsCaseSensitive(ZnArrayRef array);
ZN_API bool ZnArrayIsFormSensitive(ZnArrayRef array);
ZN_API uint32_t ZnArrayGetCount(ZnArrayRef array);
ZN_API bool ZnArrayIsEmpty(ZnArrayRef array);

// Fetches give borrowed values and false with no error pending when absent.
ZN_API bool ZnArrayFetchValue(ZnArrayRef array, bool case_sensitive, ZnNameRef key,
                              ZnValueRef* r_value);
ZN_API bool ZnArrayFetchValueOnPath(ZnArrayRef array, bool case_sensitive, const ZnNameRef* path,
                                    uint32_t path_length, ZnValueRef* r_value);
// Stores and removes need a mutable array; the stored value is retained.
ZN_API bool ZnArrayStoreValue(ZnArrayRef array, bool case_sensitive, ZnNameRef key,
                              ZnValueRef value);
ZN_API bool ZnArrayStoreValueOnPath(ZnArrayRef array, bool case_sensitive, const ZnNameRef* path,
                                    uint32_t path_length, ZnValueRef value);
// True also when the key or path is absent.
ZN_API bool ZnArrayRemoveValue(ZnArrayRef array, bool case_sensitive, ZnNameRef key);
ZN_API bool ZnArrayRemoveValueOnPath(ZnArrayRef array, bool case_sensitive, const ZnNameRef* path,
                                     uint32_t path_length);

// Keyed by the name of the index in decimal, case-sensitively.
ZN_API bool ZnArrayFetchValueAtIndex(ZnArrayRef array, int32_t index, ZnValueRef* r_value);
ZN_API bool ZnArrayStoreValueAtIndex(ZnArrayRef array, int32_t index, ZnValueRef value);
ZN_API bool ZnArrayRemoveValueAtIndex(ZnArrayRef array, int32_t index);

// Internal: the index that a key text stands for, when the text is the
// plain decimal form of a signed 32-bit number ("0", "42", "-7"; no "+", no
// leading zeros, no "-0"). Such a text is the only one that equals itself
// under every case and form option, so the index fetches, stores and
// removals reach exactly the element of that name.
bool ZnArrayIndexOfText(ZnStringRef text, int32_t* r_index);
bool ZnArrayIndexOfNativeChars(const ZnNativeChar* chars, uint32_t count, int32_t* r_index);
// Internal: the fetch and store under the name of the text (a string key),
// reaching the same element as ZnArrayFetchValue and ZnArrayStoreValue with
// that name but without making the name: the store makes it only for a key
// that is new.
bool ZnArrayFetchValueWithText(ZnArrayRef array, bool case_sensitive, ZnStringRef text, ZnValueRef* r_value);
bool ZnArrayStoreValueWithText(ZnArrayRef array, bool case_sensitive, ZnStringRef text, ZnValueRef value);
// Internal: the same for a text given as native characters.
bool ZnArrayFetchValueWithNativeChars(ZnArrayRef array, bool case_sensitive, const ZnNativeChar* chars,
                                      uint32_t count, ZnValueRef* r_value);
bool ZnArrayStoreValueWithNativeChars(ZnArrayRef array, bool case_sensitive, const ZnNativeChar* chars,
                                      uint32_t count, ZnValueRef value);
// Internal: when the array is mutable, holds its own table and is not
// shared, and the element, a value just fetched from it, is a number that
// nothing else holds, the number becomes the real in place (true); false,
// changing nothing, otherwise. Storing a new number would give the same.
bool ZnArrayChangeNumberInPlace(ZnArrayRef array, ZnValueRef element, double real);
// Internal: true when every key is such a text and the indexes form one
// range from *r_lowest to *r_highest (false for an empty array).
bool ZnArrayGetIndexRange(ZnArrayRef array, int32_t* r_lowest, int32_t* r_highest);

// The next live entry at or after *x_position (start at 0); the position moves
// past it. Key and value are borrowed. False at the end, and also (with the
// out-of-memory error pending, the position left on the entry) when the name
// of a key held as its index cannot be made.
ZN_API bool ZnArrayIterate(ZnArrayRef array, uint32_t* x_position, ZnNameRef* r_key,
                           ZnValueRef* r_value);
typedef bool (*ZnArrayApplyCallback)(void* context, ZnArrayRef array, ZnNameRef key,
                                     ZnValueRef value);
// Calls the callback for each entry in table order; false as soon as it does.
ZN_API bool ZnArrayApply(ZnArrayRef array, ZnArrayApplyCallback callback, void* context);

ZN_API bool ZnArrayCopy(ZnArrayRef array, ZnArrayRef* r_copy);
ZN_API bool ZnArrayCopyAndRelease(ZnArrayRef array, ZnArrayRef* r_copy);
ZN_API bool ZnArrayMutableCopy(ZnArrayRef array, ZnArrayRef* r_copy);
ZN_API bool ZnArrayMutableCopyAndRelease(ZnArrayRef array, ZnArrayRef* r_copy);
