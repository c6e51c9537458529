// Collation with ICU collators: strength, normalisation, numeric and
// alternate-handling options, comparison and sort keys.
#include <unicode/locid.h>
#include <unicode/ucol.h>

#include "foundation/locale.h"
#include "unicode_private.h"

namespace {

// Opens ICU collators for a locale, sets them up from a word of flags, and uses them to compare
// UTF-16 text or to build binary sort keys. ZnUnicodeCollate opens and closes a collator on every
// call, while sort keys are made with one the caller created and later destroys. Keys can be
// compared with each other only when they come from collators with the same locale and flags. The
// public handle is the ICU pointer under another type, so the casts below are the whole
// conversion.
constexpr const char kZnDefaultLocaleId[] = "en_US";

inline UCollator* ToICU(ZnUnicodeCollatorRef collator) { return reinterpret_cast<UCollator*>(collator); }
inline ZnUnicodeCollatorRef FromICU(UCollator* collator) { return reinterpret_cast<ZnUnicodeCollatorRef>(collator); }

// Returns null on failure. ICU warnings, such as falling back to root rules for a locale without
// its own, do not count as failures.
UCollator* OpenCollator(const char* locale_id) {
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open(locale_id, &status);
  if (U_FAILURE(status)) {
    if (collator != nullptr) ucol_close(collator);
    return nullptr;
  }
  return collator;
}

// Applies the flags; false when ICU refuses one of them.
bool ApplyFlags(UCollator* collator, uint32_t flags) {
  UErrorCode status = U_ZERO_ERROR;
  switch (flags & kZnUnicodeCollateStrengthMask) {
    case kZnUnicodeCollateStrengthPrimary:
      ucol_setStrength(collator, UCOL_PRIMARY);
      break;
    case kZnUnicodeCollateStrengthSecondary:
      ucol_setStrength(collator, UCOL_SECONDARY);
      break;
    case kZnUnicodeCollateStrengthTertiary:
      ucol_setStrength(collator, UCOL_TERTIARY);
      break;
    case kZnUnicodeCollateStrengthQuaternary:
      ucol_setStrength(collator, UCOL_QUATERNARY);
      break;
    case kZnUnicodeCollateStrengthIdentical:
      ucol_setStrength(collator, UCOL_IDENTICAL);
      break;
    // An unlisted strength leaves the one the locale's rules chose.
    default:
      break;
  }
  // One status serves all three calls: after a failure ICU ignores the later ones, so the final
  // test catches the first refusal.
  if ((flags & kZnUnicodeCollateNormalize) != 0) ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
  if ((flags & kZnUnicodeCollateNumeric) != 0) ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
  if ((flags & kZnUnicodeCollateAlternateShifted) != 0)
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
  return U_SUCCESS(status);
}

}  // namespace

// The ICU locale name of a locale value; no locale means the default one.
const char* ZnUnicodeLocaleId(ZnLocaleRef locale) {
  // The returned name belongs to the locale value and must not be used after that is released.
  const icu::Locale* icu_locale = locale != nullptr ? ZnLocaleGetICULocale(locale) : nullptr;
  return icu_locale != nullptr ? icu_locale->getName() : kZnDefaultLocaleId;
}

bool ZnUnicodeCreateCollator(ZnLocaleRef locale, uint32_t flags, ZnUnicodeCollatorRef* r_collator) {
  UCollator* collator = OpenCollator(ZnUnicodeLocaleId(locale));
  // The second try covers a locale whose collator cannot be opened at all; the flags are then
  // applied to the default's collator.
  if (collator == nullptr) collator = OpenCollator(kZnDefaultLocaleId);
  if (collator == nullptr) return false;
  if (!ApplyFlags(collator, flags)) {
    // The collator has not reached the caller yet, so it is closed here.
    ucol_close(collator);
    return false;
  }
  *r_collator = FromICU(collator);
  return true;
}

void ZnUnicodeDestroyCollator(ZnUnicodeCollatorRef collator) {
  if (collator != nullptr) ucol_close(ToICU(collator));
}

// Sets strength and normalization only; a caller who wants numeric or shifted collation has to add
// those flags.
uint32_t ZnUnicodeCollateOptionToFlags(uint32_t option) {
  switch (option) {
    case kZnStringOptionExact:
      return kZnUnicodeCollateStrengthIdentical;
    case kZnStringOptionNormalized:
      return kZnUnicodeCollateStrengthIdentical | kZnUnicodeCollateNormalize;
    case kZnStringOptionCaseless:
      return kZnUnicodeCollateStrengthTertiary;
    default:
      return kZnUnicodeCollateStrengthSecondary | kZnUnicodeCollateNormalize;
  }
}

int32_t ZnUnicodeCollate(ZnLocaleRef locale, uint32_t flags, const ZnChar* left, uint32_t left_count,
                         const ZnChar* right, uint32_t right_count) {
  // ICU takes signed lengths, and a negative one would mean zero-terminated text. Here and when no
  // collator can be made the result is 0, the same as for equal texts.
  if (left_count > static_cast<uint32_t>(INT32_MAX) || right_count > static_cast<uint32_t>(INT32_MAX)) return 0;
  ZnUnicodeCollatorRef collator;
  if (!ZnUnicodeCreateCollator(locale, flags, &collator)) return 0;
  // With a count of zero the caller's pointer is not used, so it may be null.
  static const ZnChar kEmpty[1] = {0};
  UCollationResult result =
      ucol_strcoll(ToICU(collator), left_count == 0 ? kEmpty : left, static_cast<int32_t>(left_count),
                   right_count == 0 ? kEmpty : right, static_cast<int32_t>(right_count));
  ZnUnicodeDestroyCollator(collator);
  if (result == UCOL_LESS) return -1;
  if (result == UCOL_GREATER) return 1;
  return 0;
}

bool ZnUnicodeCreateSortKey(ZnUnicodeCollatorRef collator, const ZnChar* chars, uint32_t count, uint8_t** r_key,
                            uint32_t* r_key_length) {
  if (count > static_cast<uint32_t>(INT32_MAX)) return false;
  static const ZnChar kEmpty[1] = {0};
  const ZnChar* source = count == 0 ? kEmpty : chars;
  // This call only measures. The size includes the key's terminating zero byte, so even empty text
  // needs at least one byte, and zero means failure.
  int32_t needed = ucol_getSortKey(ToICU(collator), source, static_cast<int32_t>(count), nullptr, 0);
  if (needed <= 0) return false;
  void* block;
  if (!ZnMemoryAllocate(static_cast<size_t>(needed), &block)) return false;
  uint8_t* key = static_cast<uint8_t*>(block);
  int32_t written = ucol_getSortKey(ToICU(collator), source, static_cast<int32_t>(count), key, needed);
  // A size beyond the buffer would mean the key was cut short, so it is discarded. On success the
  // caller owns the block, and the reported length counts the terminator.
  if (written <= 0 || written > needed) {
    ZnMemoryDeallocate(key);
    return false;
  }
  *r_key = key;
  *r_key_length = static_cast<uint32_t>(written);
  return true;
}
