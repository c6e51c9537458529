// Names: uniqued strings that compare by identity, grouped by a caseless and
// normalisation-insensitive search key.
#pragma once

#include "foundation/api.h"

// The empty name, "true" and "false"; made when the library starts.
ZN_API ZnNameRef kZnEmptyName;
ZN_API ZnNameRef kZnTrueName;
ZN_API ZnNameRef kZnFalseName;

// The name of the string's text, retained.
ZN_API bool ZnNameCreate(ZnStringRef string, ZnNameRef* r_name);
// As ZnNameCreate; on success the caller's reference to the string is consumed.
ZN_API bool ZnNameCreateAndRelease(ZnStringRef string, ZnNameRef* r_name);
ZN_API bool ZnNameCreateWithNativeChars(const ZnNativeChar* chars, uint32_t count, ZnNameRef* r_name);
ZN_API bool ZnNameCreateWithChars(const ZnChar* chars, uint32_t count, ZnNameRef* r_name);

// The name of a C string literal, kept for the whole run: the caller neither
// retains nor releases it.
ZN_API ZnNameRef ZnNAME(const char* literal);

// The key name of the string's caseless group (not retained), or null when no
// name of that text ignoring case and form exists.
ZN_API ZnNameRef ZnNameLookup(ZnStringRef string);
ZN_API ZnNameRef ZnNameGetCaselessSearchKey(ZnNameRef name);
// The name's immutable string (not retained).
ZN_API ZnStringRef ZnNameGetString(ZnNameRef name);
ZN_API bool ZnNameIsEmpty(ZnNameRef name);

// Internal: the same name or the same key.
bool ZnNameIsEqualToCaseless(ZnNameRef left, ZnNameRef right);
// Internal: equality of two names under the given sensitivities.
bool ZnNameIsEqualToWithSensitivity(ZnNameRef left, ZnNameRef right, bool case_sensitive,
                                    bool form_sensitive);
