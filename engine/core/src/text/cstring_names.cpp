// Names made from and compared with C strings, and the test of a quoted
// object name ("button \"OK\"").
#include <cstring>

#include "cstring_private.h"
#include "engine/cstring_utilities.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "foundation/value.h"

// The object types' type words, indexed by type number.
const char* const ZnObjectTypeNames[kZnObjectTypeNameCount] = {
    nullptr,        nullptr,     nullptr,     nullptr,       nullptr,   nullptr,  nullptr,     nullptr,
    nullptr,        nullptr,     nullptr,     nullptr,       nullptr,   nullptr,  nullptr,     nullptr,
    nullptr,        nullptr,     nullptr,     nullptr,       nullptr,   nullptr,  nullptr,     nullptr,
    nullptr,        nullptr,     nullptr,     nullptr,       nullptr,   nullptr,  nullptr,     nullptr,
    nullptr,        nullptr,     nullptr,     nullptr,       nullptr,   nullptr,  nullptr,     nullptr,
    nullptr,        "stack",     nullptr,     "audioclip",   "videoclip", "background", "card", nullptr,
    "group",        "control",   "button",    "menu",        "scrollbar", "player", "image",   "graphic",
    "eps",          "magnifier", "colorpalette", "widget",   "field",
};

bool ZnNameCreateWithCString(const char* s, ZnNameRef* r_name) {
  // Null gives the empty name: the pointer becomes "" and ZnCStringLength returns 0 for it, so the
  // two arguments agree.
  return ZnNameCreateWithNativeChars(s == nullptr ? "" : s, ZnCStringLength(s), r_name);
}

bool ZnNameCreateWithCStringRef(ZnCStringRef ref, ZnNameRef* r_name) {
  return ZnNameCreateWithNativeChars(ref.chars, ref.length, r_name);
}

ZnNameRef ZnNameLookupCString(const char* s) {
  ZnStringRef string;
  // The lookup needs a string value, so a temporary one is made and released again before
  // returning. Null comes back too when that string cannot be made.
  if (!ZnStringCreateWithNativeChars(s == nullptr ? "" : s, ZnCStringLength(s), &string)) return nullptr;
  ZnNameRef name = ZnNameLookup(string);
  ZnValueRelease(string);
  return name;
}

const char* ZnNameGetCString(ZnNameRef name) { return ZnStringGetCString(ZnNameGetString(name)); }

ZnNativeChar ZnNameGetNativeCharAtIndex(ZnNameRef name, uint32_t index) {
  ZnStringRef string = ZnNameGetString(name);
  // An index at or past the end reads as NUL, so callers may probe a position without asking for
  // the length first.
  if (index >= ZnStringGetLength(string)) return '\0';
  return ZnStringGetNativeCharAtIndex(string, index);
}

bool ZnNameIsEqualTo(ZnNameRef a, ZnNameRef b, uint32_t option) {
  if (a == b) return true;
  // Names are unique per exact text, so identity is exact equality; the
  // other options need the names' groups.
  return ZnNameIsEqualToWithSensitivity(a, b, (option & kZnStringOptionCaseless) == 0,
                                        (option & kZnStringOptionNormalized) == 0);
}

bool ZnNameIsEqualToCString(ZnNameRef name, const char* s, uint32_t option) {
  return ZnStringIsEqualToCString(ZnNameGetString(name), s == nullptr ? "" : s, option);
}

// Matches either the bare object name or the type word followed by the name in quotes, both
// without regard to case. For type 50 and object name OK, the name button "OK" has 11 characters:
// the word takes 6, the quote is at 7, the object's name starts at 8, and the 3 characters left
// hold OK and the closing quote.
bool ZnUtilNameMatchesQuoted(ZnNameRef name, uint32_t type, ZnNameRef object_name) {
  if (object_name == nullptr || ZnNameIsEmpty(object_name) || name == nullptr || ZnNameIsEmpty(name)) return false;
  if (ZnNameIsEqualToCaseless(name, object_name)) return true;
  // Types without a word can match only by the bare name tested above.
  if (type >= kZnObjectTypeNameCount || ZnObjectTypeNames[type] == nullptr) return false;

  uint32_t length;
  const ZnNativeChar* text = ZnStringGetNativeCharPtrAndLength(ZnNameGetString(name), &length);
  uint32_t object_length;
  const ZnNativeChar* object_text =
      ZnStringGetNativeCharPtrAndLength(ZnNameGetString(object_name), &object_length);
  if (text == nullptr || object_text == nullptr) return false;

  const char* word = ZnObjectTypeNames[type];
  uint32_t word_length = static_cast<uint32_t>(std::strlen(word));
  if (length < word_length || ZnCStringCompareCaselessFirstChars(text, word, word_length) != 0) return false;
  // The search is bounded by length, because the text is treated as counted characters and not as
  // a terminated string.
  const void* quote = std::memchr(text, '"', length);
  if (quote == nullptr) return false;
  uint32_t open = static_cast<uint32_t>(static_cast<const ZnNativeChar*>(quote) - text);
  if (open < word_length) return false;
  // The quote lies inside the text, so start is at most length and the unsigned subtraction below
  // cannot wrap.
  uint32_t start = open + 1;
  // The object's name, then the closing quote, must fit in what remains.
  if (length - start < object_length + 1) return false;
  if (ZnCStringCompareCaselessFirstChars(text + start, object_text, object_length) != 0) return false;
  // The length test above keeps this index within the text. Whatever follows the closing quote is
  // not examined.
  return text[start + object_length] == '"';
}
