// Locales and break iterators. A locale wraps an ICU locale: it names the
// language rules of locale-sensitive case mapping and collation and owns the
// ICU break iterators (one per kind, made on first use) that find
// characters, words, lines, sentences and title boundaries. A break-iterator
// handle binds text to the locale's shared iterator of its kind.
#pragma once

#include <unicode/uversion.h>

#include "foundation/api.h"
#include "foundation/unicode.h"

U_NAMESPACE_BEGIN
class Locale;
U_NAMESPACE_END

// A handle on a locale's shared break iterator of one kind, with the text
// bound through it.
struct ZnBreakIterator;
typedef struct ZnBreakIterator* ZnBreakIteratorRef;

// Break iterator kinds (ICU's numbering).
enum : uint32_t {
  kZnBreakIteratorKindCharacter = 0,
  kZnBreakIteratorKindWord = 1,
  kZnBreakIteratorKindLine = 2,
  kZnBreakIteratorKindSentence = 3,
  kZnBreakIteratorKindTitle = 4,
};

// Layout types of the orientation queries.
enum : uint32_t {
  kZnLocaleLayoutLeftToRight = 0,
  kZnLocaleLayoutRightToLeft = 1,
  kZnLocaleLayoutTopToBottom = 2,
  kZnLocaleLayoutBottomToTop = 3,
  kZnLocaleLayoutUnknown = 4,
};

// The boundary value meaning "none" (ICU's end of text).
constexpr int32_t kZnBreakIteratorDone = -1;

// The "en_US" locale, made when the foundation starts.
ZN_API ZnLocaleRef kZnDefaultLocale;

// A locale of the ICU locale with the (native) name; a UTF-16 name gives
// ICU's default locale. The count starts at 1.
ZN_API bool ZnLocaleCreate(ZnStringRef name, ZnLocaleRef* r_locale);
// The locale of a Windows locale identifier (0x0409 gives en_US); false with
// nothing pending when ICU knows no locale for it.
ZN_API bool ZnLocaleCreateWithSystemId(uint32_t system_id, ZnLocaleRef* r_locale);
ZN_API ZnLocaleRef ZnLocaleRetain(ZnLocaleRef locale);
ZN_API void ZnLocaleRelease(ZnLocaleRef locale);

ZN_API const icu::Locale* ZnLocaleGetICULocale(ZnLocaleRef locale);
// The full name, language, country and script codes, made on first request
// and kept by the locale (the caller does not own them).
ZN_API ZnStringRef ZnLocaleGetName(ZnLocaleRef locale);
ZN_API ZnStringRef ZnLocaleGetLanguage(ZnLocaleRef locale);
ZN_API ZnStringRef ZnLocaleGetCountry(ZnLocaleRef locale);
ZN_API ZnStringRef ZnLocaleGetScript(ZnLocaleRef locale);
// Display names in the display locale's language (null: the default locale).
ZN_API bool ZnLocaleCopyDisplayName(ZnLocaleRef locale, ZnLocaleRef display_locale, ZnStringRef* r_string);
ZN_API bool ZnLocaleCopyDisplayLanguage(ZnLocaleRef locale, ZnLocaleRef display_locale, ZnStringRef* r_string);
ZN_API bool ZnLocaleCopyDisplayCountry(ZnLocaleRef locale, ZnLocaleRef display_locale, ZnStringRef* r_string);
ZN_API bool ZnLocaleCopyDisplayScript(ZnLocaleRef locale, ZnLocaleRef display_locale, ZnStringRef* r_string);
// One of the layout types.
ZN_API uint32_t ZnLocaleGetLineOrientation(ZnLocaleRef locale);
ZN_API uint32_t ZnLocaleGetCharacterOrientation(ZnLocaleRef locale);

// A new handle on the locale's iterator of the kind (made when absent; false
// with nothing pending when ICU cannot make it), with no text bound. The
// handle keeps the locale alive.
ZN_API bool ZnLocaleBreakIteratorCreate(ZnLocaleRef locale, uint32_t kind, ZnBreakIteratorRef* r_handle);
// Binds a copy of the string's text. Every handle of the same locale and
// kind then navigates this text.
ZN_API bool ZnBreakIteratorSetText(ZnBreakIteratorRef handle, ZnStringRef string);
// Null is allowed. The iterator stays with the locale.
ZN_API void ZnBreakIteratorRelease(ZnBreakIteratorRef handle);
// Boundaries, or kZnBreakIteratorDone.
ZN_API int32_t ZnBreakIteratorNext(ZnBreakIteratorRef handle);
ZN_API int32_t ZnBreakIteratorAdvance(ZnBreakIteratorRef handle, int32_t n);
ZN_API bool ZnBreakIteratorIsBoundary(ZnBreakIteratorRef handle, uint32_t offset);
ZN_API int32_t ZnBreakIteratorPreceding(ZnBreakIteratorRef handle, uint32_t offset);
ZN_API int32_t ZnBreakIteratorFollowing(ZnBreakIteratorRef handle, uint32_t offset);
// The next word (a segment holding a letter or digit) after the range: from
// its end, boundaries are taken until a segment holds one; its range is
// written back. False with nothing pending when the boundaries run out.
ZN_API bool ZnBreakIteratorNextTrueWord(ZnStringRef string, ZnBreakIteratorRef handle, ZnRange* x_range);
