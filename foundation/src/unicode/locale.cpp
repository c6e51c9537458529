// Locale values: an ICU locale with its cached name strings and its shared
// break iterators, the default locale, display names and orientations.
#include <new>

#include <unicode/uclean.h>
#include <unicode/uloc.h>

#include "foundation/error.h"
#include "foundation/string.h"
#include "locale_private.h"
#include "value/value_private.h"

// Wraps an ICU locale in a reference-counted record, hands out its name parts as strings cached on
// first use, and asks ICU for display names and text orientation. Creation from a name or a system
// id ends in NewLocale, which gives the caller the first reference. The record also owns the
// shared break iterators, which go with its last reference. ZnLocalesInitialize has to run before
// a display-name call that passes no display locale, since such calls fall back on the global
// default set there.
ZnLocaleRef kZnDefaultLocale = nullptr;

namespace {

constexpr char kZnDefaultLocaleName[] = "en_US";

// Takes ownership of icu_locale whether or not it succeeds: the record keeps it, or it is deleted
// here, so callers do not free it.
bool NewLocale(icu::Locale* icu_locale, ZnLocaleRef* r_locale) {
  // ICU's allocation operators return null instead of throwing.
  if (icu_locale == nullptr) return ZnErrorThrowOutOfMemory();
  void* block;
  if (!ZnMemoryNew(sizeof(ZnLocale), &block)) {
    delete icu_locale;
    return false;
  }
  // Value-initialization nulls the iterators and bound arrays. A null iterator slot means "not
  // made yet", and release can delete it as it is.
  ZnLocale* locale = new (block) ZnLocale{};
  locale->references = 1;
  locale->locale = icu_locale;
  // Each cache field holds its own reference to the empty string, so replacing or releasing a
  // field works the same whatever it holds.
  locale->name = ZnValueRetain(kZnEmptyString);
  locale->language = ZnValueRetain(kZnEmptyString);
  locale->country = ZnValueRetain(kZnEmptyString);
  locale->script = ZnValueRetain(kZnEmptyString);
  *r_locale = locale;
  return true;
}

// The cached string, made from the ICU text while it is still empty. A
// string that cannot be made leaves the empty one (the getters cannot fail).
ZnStringRef CachedString(ZnStringRef* x_cache, const char* text) {
  // A part that ICU leaves blank, such as the script of en_US, fails the text test and stays
  // empty. The result is borrowed from the record: callers who outlive the locale need their own
  // reference.
  if (ZnStringIsEmpty(*x_cache) && text != nullptr && text[0] != 0) {
    ZnStringRef made;
    if (ZnStringCreateWithCString(text, &made)) {
      ZnValueRelease(*x_cache);
      *x_cache = made;
    } else {
      // The getters report no failure, so the error is caught and dropped here. The field is still
      // empty, so the next call tries again.
      ZnErrorRef error;
      if (ZnErrorCatch(&error)) ZnValueRelease(error);
    }
  }
  return *x_cache;
}

using DisplayGetter = icu::UnicodeString& (icu::Locale::*)(const icu::Locale&, icu::UnicodeString&) const;

bool CopyDisplay(DisplayGetter getter, ZnLocaleRef locale, ZnLocaleRef display_locale, ZnStringRef* r_string) {
  if (display_locale == nullptr) display_locale = kZnDefaultLocale;
  icu::UnicodeString text;
  (locale->locale->*getter)(*display_locale->locale, text);
  // A bogus string has no buffer to copy from, so this test comes before getBuffer.
  if (text.isBogus()) return ZnErrorThrowOutOfMemory();
  return ZnStringCreateWithChars(text.getBuffer(), static_cast<uint32_t>(text.length()), r_string);
}

uint32_t LayoutOf(ULayoutType (*query)(const char*, UErrorCode*), ZnLocaleRef locale) {
  UErrorCode status = U_ZERO_ERROR;
  ULayoutType layout = query(locale->locale->getName(), &status);
  if (U_FAILURE(status)) return kZnLocaleLayoutUnknown;
  return static_cast<uint32_t>(layout);
}

}  // namespace

bool ZnLocaleCreate(ZnStringRef name, ZnLocaleRef* r_locale) {
  icu::Locale* icu_locale;
  if (ZnStringIsNative(name)) {
    const ZnNativeChar* chars = ZnStringGetNativeCharPtr(name);
    // No pointer means no locale; r_locale is left untouched.
    if (chars == nullptr) return false;
    icu_locale = new icu::Locale(chars);
  } else {
    // A UTF-16 name gives ICU's default locale.
    icu_locale = new icu::Locale(icu::Locale::getDefault());
  }
  return NewLocale(icu_locale, r_locale);
}

bool ZnLocaleCreateWithSystemId(uint32_t system_id, ZnLocaleRef* r_locale) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = uloc_getLocaleForLCID(system_id, nullptr, 0, &status);
  // With no buffer, this first call only measures, so the overflow status is the expected outcome
  // and not an error.
  if ((U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) || length < 0) return false;
  void* block;
  if (!ZnMemoryNew(size_t(length) + 1, &block)) return false;
  char* id = static_cast<char*>(block);
  // ICU functions return at once when handed a failing status, so the overflow has to be cleared
  // before the second call.
  status = U_ZERO_ERROR;
  uloc_getLocaleForLCID(system_id, id, length + 1, &status);
  if (U_FAILURE(status)) {
    ZnMemoryDeallocate(id);
    return false;
  }
  ZnStringRef name;
  // On success the string owns the buffer; on failure it is still ours to free. The length leaves
  // out the terminator and the capacity includes it: en_US gives 5 and 6.
  bool made = ZnStringCreateWithNativeCharBufferAndRelease(id, static_cast<uint32_t>(length),
                                                          static_cast<uint32_t>(length) + 1, &name);
  if (!made) {
    ZnMemoryDeallocate(id);
    return false;
  }
  made = ZnLocaleCreate(name, r_locale);
  ZnValueRelease(name);
  return made;
}

ZnLocaleRef ZnLocaleRetain(ZnLocaleRef locale) {
  ++locale->references;
  return locale;
}

void ZnLocaleRelease(ZnLocaleRef locale) {
  // Each break-iterator handle retains its locale, so at zero no handle is left that could still
  // use the iterators deleted below.
  if (locale == nullptr || --locale->references != 0) return;
  delete locale->locale;
  ZnValueRelease(locale->name);
  ZnValueRelease(locale->language);
  ZnValueRelease(locale->country);
  ZnValueRelease(locale->script);
  for (icu::BreakIterator* iterator : locale->iterators) delete iterator;
  locale->~ZnLocale();
  ZnMemoryDeallocate(locale);
}

const icu::Locale* ZnLocaleGetICULocale(ZnLocaleRef locale) { return locale->locale; }

ZnStringRef ZnLocaleGetName(ZnLocaleRef locale) { return CachedString(&locale->name, locale->locale->getName()); }

ZnStringRef ZnLocaleGetLanguage(ZnLocaleRef locale) {
  return CachedString(&locale->language, locale->locale->getLanguage());
}

ZnStringRef ZnLocaleGetCountry(ZnLocaleRef locale) {
  return CachedString(&locale->country, locale->locale->getCountry());
}

ZnStringRef ZnLocaleGetScript(ZnLocaleRef locale) {
  return CachedString(&locale->script, locale->locale->getScript());
}

bool ZnLocaleCopyDisplayName(ZnLocaleRef locale, ZnLocaleRef display_locale, ZnStringRef* r_string) {
  return CopyDisplay(&icu::Locale::getDisplayName, locale, display_locale, r_string);
}

bool ZnLocaleCopyDisplayLanguage(ZnLocaleRef locale, ZnLocaleRef display_locale, ZnStringRef* r_string) {
  return CopyDisplay(&icu::Locale::getDisplayLanguage, locale, display_locale, r_string);
}

bool ZnLocaleCopyDisplayCountry(ZnLocaleRef locale, ZnLocaleRef display_locale, ZnStringRef* r_string) {
  return CopyDisplay(&icu::Locale::getDisplayCountry, locale, display_locale, r_string);
}

bool ZnLocaleCopyDisplayScript(ZnLocaleRef locale, ZnLocaleRef display_locale, ZnStringRef* r_string) {
  return CopyDisplay(&icu::Locale::getDisplayScript, locale, display_locale, r_string);
}

uint32_t ZnLocaleGetLineOrientation(ZnLocaleRef locale) { return LayoutOf(uloc_getLineOrientation, locale); }

uint32_t ZnLocaleGetCharacterOrientation(ZnLocaleRef locale) {
  return LayoutOf(uloc_getCharacterOrientation, locale);
}

// The range test comes first because kind indexes the array. This only looks and does not make an
// iterator.
bool ZnLocaleHasBreakIterator(ZnLocaleRef locale, uint32_t kind) {
  return kind < kZnBreakIteratorKindCount && locale->iterators[kind] != nullptr;
}

// ---------------------------------------------------------------------------
// Library start and stop.

bool ZnLocalesInitialize() {
  UErrorCode status = U_ZERO_ERROR;
  u_init(&status);
  if (U_FAILURE(status)) return false;
  ZnStringRef name = ZnSTR(kZnDefaultLocaleName);
  if (name == nullptr) return false;
  return ZnLocaleCreate(name, &kZnDefaultLocale);
}

void ZnLocalesFinalize() {
  // Only the global's own reference is dropped; a default locale retained elsewhere lives on.
  ZnLocaleRelease(kZnDefaultLocale);
  kZnDefaultLocale = nullptr;
}
