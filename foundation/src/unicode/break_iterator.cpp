// Break-iterator handles: text bound to a locale's shared ICU iterator of one
// kind, boundary navigation, and the search for the next true word.
#include <new>

#include <unicode/utext.h>

#include "foundation/error.h"
#include "foundation/string.h"
#include "locale_private.h"
#include "value/value_private.h"

namespace {

icu::BreakIterator* MakeIterator(const icu::Locale& locale, uint32_t kind, UErrorCode* x_status) {
  switch (kind) {
    case kZnBreakIteratorKindCharacter:
      return icu::BreakIterator::createCharacterInstance(locale, *x_status);
    case kZnBreakIteratorKindWord:
      return icu::BreakIterator::createWordInstance(locale, *x_status);
    case kZnBreakIteratorKindLine:
      return icu::BreakIterator::createLineInstance(locale, *x_status);
    case kZnBreakIteratorKindSentence:
      return icu::BreakIterator::createSentenceInstance(locale, *x_status);
    case kZnBreakIteratorKindTitle:
      return icu::BreakIterator::createTitleInstance(locale, *x_status);
    default:
      *x_status = U_ILLEGAL_ARGUMENT_ERROR;
      return nullptr;
  }
}

// ICU takes offsets as signed 32-bit values; larger ones lie past any text.
int32_t ToOffset(uint32_t offset) { return offset > INT32_MAX ? INT32_MAX : static_cast<int32_t>(offset); }

// A letter or a digit: what makes a segment between boundaries a word.
bool IsWordPart(ZnCodepoint cp) { return ZnUnicodeIsAlphabetic(cp) || ZnUnicodeIsDigit(cp); }

bool HoldsWordPart(ZnStringRef string, uint32_t start, uint32_t end) {
  uint32_t length = ZnStringGetLength(string);
  if (end > length) end = length;
  uint32_t i = start;
  while (i < end) {
    ZnCodepoint cp = ZnStringGetCodepointAtIndex(string, i);
    if (IsWordPart(cp)) return true;
    i += cp > 0xFFFF ? 2 : 1;
  }
  return false;
}

}  // namespace

void ZnBreakIteratorUnbind(icu::BreakIterator* iterator) {
  // An empty text of static storage: the iterator reads its text in place.
  static constexpr UChar kNoText[1] = {0};
  UErrorCode status = U_ZERO_ERROR;
  UText text = UTEXT_INITIALIZER;
  utext_openUChars(&text, kNoText, 0, &status);
  iterator->setText(&text, status);
  utext_close(&text);
}

bool ZnLocaleBreakIteratorCreate(ZnLocaleRef locale, uint32_t kind, ZnBreakIteratorRef* r_handle) {
  if (kind >= kZnBreakIteratorKindCount) return false;
  if (locale->iterators[kind] == nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    icu::BreakIterator* iterator = MakeIterator(*locale->locale, kind, &status);
    // ICU warnings (status below zero) are not failures.
    if (status > U_ZERO_ERROR || iterator == nullptr) {
      delete iterator;
      return false;
    }
    locale->iterators[kind] = iterator;
  }
  void* block;
  if (!ZnMemoryNew(sizeof(ZnBreakIterator), &block)) return false;
  ZnBreakIterator* handle = new (block) ZnBreakIterator{};
  handle->locale = ZnLocaleRetain(locale);
  handle->kind = kind;
  handle->iterator = locale->iterators[kind];
  *r_handle = handle;
  return true;
}

bool ZnBreakIteratorSetText(ZnBreakIteratorRef handle, ZnStringRef string) {
  // The units are copied straight from the string, native or not; the string
  // is not widened in place, since other holders of a shared native string
  // rely on its native buffer.
  uint32_t length = ZnStringGetLength(string);
  icu::UnicodeString* text = new icu::UnicodeString(static_cast<int32_t>(length), 0, 0);
  UChar* buffer = text == nullptr ? nullptr : text->getBuffer(static_cast<int32_t>(length));
  if (buffer == nullptr) {
    delete text;
    return ZnErrorThrowOutOfMemory();
  }
  ZnStringGetChars(string, 0, length, buffer);
  text->releaseBuffer(static_cast<int32_t>(length));
  // The iterator moves to the new text before the old one goes.
  handle->iterator->setText(*text);
  handle->locale->bound[handle->kind] = handle;
  delete handle->text;
  handle->text = text;
  return true;
}

void ZnBreakIteratorRelease(ZnBreakIteratorRef handle) {
  if (handle == nullptr) return;
  ZnLocale* locale = handle->locale;
  if (locale->bound[handle->kind] == handle) {
    ZnBreakIteratorUnbind(handle->iterator);
    locale->bound[handle->kind] = nullptr;
  }
  delete handle->text;
  handle->~ZnBreakIterator();
  ZnMemoryDeallocate(handle);
  ZnLocaleRelease(locale);
}

int32_t ZnBreakIteratorNext(ZnBreakIteratorRef handle) { return handle->iterator->next(); }

int32_t ZnBreakIteratorAdvance(ZnBreakIteratorRef handle, int32_t n) { return handle->iterator->next(n); }

bool ZnBreakIteratorIsBoundary(ZnBreakIteratorRef handle, uint32_t offset) {
  return handle->iterator->isBoundary(ToOffset(offset)) != 0;
}

int32_t ZnBreakIteratorPreceding(ZnBreakIteratorRef handle, uint32_t offset) {
  return handle->iterator->preceding(ToOffset(offset));
}

int32_t ZnBreakIteratorFollowing(ZnBreakIteratorRef handle, uint32_t offset) {
  return handle->iterator->following(ToOffset(offset));
}

bool ZnBreakIteratorNextTrueWord(ZnStringRef string, ZnBreakIteratorRef handle, ZnRange* x_range) {
  uint32_t from = x_range->count > UINT32_MAX - x_range->start ? UINT32_MAX : x_range->start + x_range->count;
  int32_t boundary = handle->iterator->following(ToOffset(from));
  while (boundary != icu::BreakIterator::DONE) {
    uint32_t end = static_cast<uint32_t>(boundary);
    if (HoldsWordPart(string, from, end)) {
      x_range->start = from;
      x_range->count = end - from;
      return true;
    }
    from = end;
    boundary = handle->iterator->next();
  }
  return false;
}
