// The locale record and the break-iterator handle, shared by the locale and
// break-iterator sources.
#pragma once

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "foundation/locale.h"

constexpr uint32_t kZnBreakIteratorKindCount = 5;

struct ZnLocale {
  uint32_t references;
  icu::Locale* locale;
  // kZnEmptyString until first asked for.
  ZnStringRef name;
  ZnStringRef language;
  ZnStringRef country;
  ZnStringRef script;
  // One shared iterator per kind, made on first use.
  icu::BreakIterator* iterators[kZnBreakIteratorKindCount];
  // The handle whose text each iterator reads (null: none). ICU iterators
  // read the bound text in place, so a handle that goes away while its text
  // is bound unbinds it first.
  ZnBreakIterator* bound[kZnBreakIteratorKindCount];
};

struct ZnBreakIterator {
  // Retained: the iterator lives as long as its locale.
  ZnLocale* locale;
  uint32_t kind;
  // Borrowed from the locale.
  icu::BreakIterator* iterator;
  // The copy of the text last bound through this handle (owned; may be null).
  icu::UnicodeString* text;
};

// Internal: true when the locale has made its iterator of the kind.
bool ZnLocaleHasBreakIterator(ZnLocaleRef locale, uint32_t kind);
// Internal: the handle's shared iterator reads no text afterwards.
void ZnBreakIteratorUnbind(icu::BreakIterator* iterator);
