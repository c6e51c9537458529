// Text filters: native and UTF-16 sources, case folding and chunked
// canonical composition.
#include "text_filter.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include "foundation/native_charset.h"
#include "string_private.h"
#include "unicode/unicode_private.h"

namespace {

using zn_unicode::IsHighSurrogate;
using zn_unicode::IsLowSurrogate;
using zn_unicode::JoinSurrogates;
using zn_unicode::PutCodepoint;

// A chunk of the normalising filter ends before (forward) or after
// (reversed) one of these.
inline bool IsChunkBase(ZnCodepoint cp) {
  // White space is asked for separately because tabs and line breaks are control characters, which
  // Grapheme_Base leaves out. Combining marks have neither property, so they stay in the chunk of
  // their base.
  return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_GRAPHEME_BASE) ||
         u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_WHITE_SPACE);
}

}  // namespace

// ---------------------------------------------------------------------------
// Base.

void ZnTextFilter::Mark() {
  // A filter without a mark of its own passes the request down, so the folding filter reports its
  // source's position.
  if (source_ != nullptr) source_->Mark();
}

uint32_t ZnTextFilter::MarkedLength() { return source_ != nullptr ? source_->MarkedLength() : 0; }

// Both links are copied and cleared, and each neighbour's link back is cut before it is deleted.
// The deletion then runs outwards along the chain, and no filter is deleted twice.
ZnTextFilter::~ZnTextFilter() {
  ZnTextFilter* reader = reader_;
  ZnTextFilter* source = source_;
  reader_ = source_ = nullptr;
  if (reader != nullptr) {
    reader->source_ = nullptr;
    delete reader;
  }
  if (source != nullptr) {
    source->reader_ = nullptr;
    delete source;
  }
}

// Sets both directions itself without asking the reader's AttachSource. From here on, deleting
// either filter deletes the other too.
bool ZnTextFilter::AttachReader(ZnTextFilter* reader) {
  reader_ = reader;
  reader->source_ = this;
  return true;
}

bool ZnTextFilter::AttachSource(ZnTextFilter* source) {
  source_ = source;
  source->reader_ = this;
  return true;
}

// ---------------------------------------------------------------------------
// Sources.

ZnCodepoint ZnNativeTextFilter::Current() {
  if (position_ >= length_) return 0;
  // With 5 characters reversed, position 0 reads index 4 and position 4 reads index 0.
  uint32_t index = reversed_ ? length_ - position_ - 1 : position_;
  return ZnUnicodeNativeToUnit(static_cast<ZnNativeChar>(chars_[index]));
}

bool ZnNativeTextFilter::Advance() {
  if (position_ < length_) ++position_;
  return position_ < length_;
}

// Needs position_ < length_. An unpaired surrogate has width 1 and passes through as itself.
uint32_t ZnUnicodeTextFilter::Width() const {
  if (!reversed_) {
    return (IsHighSurrogate(chars_[position_]) && position_ + 1 < length_ &&
            IsLowSurrogate(chars_[position_ + 1]))
               ? 2
               : 1;
  }
  // Backwards, a pair is met at its low half. For the units A, high, low, position 0 gives index 2
  // and width 2; position 2 then gives index 0, the A.
  uint32_t index = length_ - position_ - 1;
  return (IsLowSurrogate(chars_[index]) && index > 0 && IsHighSurrogate(chars_[index - 1])) ? 2 : 1;
}

ZnCodepoint ZnUnicodeTextFilter::Current() {
  // The unit 0xFFFF can also stand in the text, so the end is told by HasMore(), not by this
  // value.
  if (position_ >= length_) return 0xFFFF;
  if (!reversed_) {
    ZnChar unit = chars_[position_];
    return Width() == 2 ? JoinSurrogates(unit, chars_[position_ + 1]) : unit;
  }
  uint32_t index = length_ - position_ - 1;
  ZnChar unit = chars_[index];
  return Width() == 2 ? JoinSurrogates(chars_[index - 1], unit) : unit;
}

bool ZnUnicodeTextFilter::Advance() {
  if (position_ < length_) position_ += Width();
  return position_ < length_;
}

// ---------------------------------------------------------------------------
// Folding.

ZnCodepoint ZnFoldTextFilter::Current() {
  // Simple folding gives one code point for one: U+00DF stays itself and does not become "ss".
  // That keeps this filter in step with its source.
  return static_cast<ZnCodepoint>(u_foldCase(static_cast<UChar32>(source_->Current()), U_FOLD_CASE_DEFAULT));
}

// ---------------------------------------------------------------------------
// Normalising.

uint32_t ZnNormalizeTextFilter::Position() const {
  // Example: e and U+0301 (2 units) compose to one unit. Before it is read the result is
  // chunk_start_, afterwards chunk_start_ + 2. U+0958 goes the other way, from one unit to two:
  // after the first of them the result is still chunk_start_, since inside is 0.
  if (read_ >= count_) return chunk_start_ + chunk_length_;
  // Inside a chunk: never report the whole chunk as read while part of its
  // normalised form is still ahead.
  uint32_t inside = chunk_length_ > 0 ? chunk_length_ - 1 : 0;
  return chunk_start_ + (read_ < inside ? read_ : inside);
}

// Call only when the buffer is used up, as its contents are overwritten. With the source at its
// end, count_ becomes 0, which the callers take as the end of the text.
void ZnNormalizeTextFilter::Refill() {
  source_->Mark();
  // MarkedLength() counts one more than the units before the mark; the subtraction undoes that.
  chunk_start_ = source_->MarkedLength() - 1;

  // Collect one chunk in reading order.
  ZnCodepoint collected[kChunkCapacity + 2];
  uint32_t collected_count = 0;
  uint32_t units = 0;
  // The limit is tested before each code point, so a pair taken at 255 units makes 257; the two
  // spare places in the arrays cover this. A longer run of marks is cut here and composed in
  // pieces.
  while (source_->HasMore() && units < kChunkCapacity) {
    ZnCodepoint cp = source_->Current();
    bool base = IsChunkBase(cp);
    // Leaves before Advance(), so the base stays in the source and opens the next chunk.
    if (!reversed_ && base && collected_count > 0) break;
    collected[collected_count++] = cp;
    units += cp >= 0x10000 && cp <= 0x10FFFF ? 2 : 1;
    source_->Advance();
    // Backwards, the marks come before their base, so the base is taken in and closes the chunk.
    // For e, U+0301, x the chunks are x, then U+0301 with e, which is turned round below so that
    // the mark can compose with the e before it.
    if (reversed_ && base) break;
  }
  chunk_length_ = units;

  // Units in text order.
  ZnChar input[kChunkCapacity + 2];
  uint32_t input_count = 0;
  for (uint32_t i = 0; i < collected_count; ++i) {
    ZnCodepoint cp = collected[reversed_ ? collected_count - 1 - i : i];
    input_count += PutCodepoint(input, input_count, cp);
  }

  UErrorCode status = U_ZERO_ERROR;
  // ICU owns this shared instance; it must not be closed.
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  int32_t length = 0;
  if (U_SUCCESS(status)) {
    length = unorm2_normalize(nfc, input, static_cast<int32_t>(input_count), buffer_,
                              static_cast<int32_t>(kOutputCapacity), &status);
  }
  // Too small a buffer also shows up as a failed status. The fallback fits, because the input has
  // at most 258 units and the buffer holds 774.
  if (U_FAILURE(status) || length < 0 || static_cast<uint32_t>(length) > kOutputCapacity) {
    // Compare the chunk as it stands rather than lose it.
    for (uint32_t i = 0; i < input_count; ++i) buffer_[i] = input[i];
    length = static_cast<int32_t>(input_count);
  }
  count_ = static_cast<uint32_t>(length);
  read_ = 0;
}

ZnCodepoint ZnNormalizeTextFilter::Current() {
  if (read_ >= count_) {
    // This moves the source to the end of the new chunk, ahead of what the reader has seen, which
    // is why marks are taken from Position() and not from the source.
    Refill();
    if (count_ == 0) return 0xFFFF;
  }
  if (!reversed_) {
    ZnChar unit = buffer_[read_];
    if (IsHighSurrogate(unit) && read_ + 1 < count_ && IsLowSurrogate(buffer_[read_ + 1]))
      return JoinSurrogates(unit, buffer_[read_ + 1]);
    return unit;
  }
  // The buffer is in text order in both directions, so a reversed filter reads it from the end.
  uint32_t index = count_ - 1 - read_;
  ZnChar unit = buffer_[index];
  if (IsLowSurrogate(unit) && index > 0 && IsHighSurrogate(buffer_[index - 1]))
    return JoinSurrogates(buffer_[index - 1], unit);
  return unit;
}

bool ZnNormalizeTextFilter::Advance() {
  // Advance() may come without a Current() before it, so it fills the buffer itself.
  if (read_ >= count_) {
    Refill();
    if (count_ == 0) return false;
  }
  // The pair test must match the one in Current(), or a step would land in the middle of a pair.
  uint32_t width = 1;
  if (!reversed_) {
    if (IsHighSurrogate(buffer_[read_]) && read_ + 1 < count_ && IsLowSurrogate(buffer_[read_ + 1])) width = 2;
  } else {
    uint32_t index = count_ - 1 - read_;
    if (IsLowSurrogate(buffer_[index]) && index > 0 && IsHighSurrogate(buffer_[index - 1])) width = 2;
  }
  read_ += width;
  return HasMore();
}

// The source can be exhausted while composed units still wait in the buffer.
bool ZnNormalizeTextFilter::HasMore() { return read_ < count_ || source_->HasMore(); }

// ---------------------------------------------------------------------------
// Chains.

ZnTextChain::ZnTextChain(const void* chars, uint32_t length, bool native, uint32_t option, bool reversed) {
  if (native) {
    base_ = new (&source_.native) ZnNativeTextFilter(static_cast<const ZnNativeChar*>(chars), length, reversed);
  } else {
    base_ = new (&source_.unicode) ZnUnicodeTextFilter(static_cast<const ZnChar*>(chars), length, reversed);
  }
  top_ = base_;
  // Folding goes below normalising, so that composition works on the folded code points.
  if (option == kZnStringOptionCaseless || option == kZnStringOptionCaselessNormalized) {
    ZnFoldTextFilter* fold = new (&fold_.filter) ZnFoldTextFilter();
    has_fold_ = true;
    top_->AttachReader(fold);
    top_ = fold;
  }
  if (!native && (option == kZnStringOptionNormalized || option == kZnStringOptionCaselessNormalized)) {
    ZnNormalizeTextFilter* normalize = new (&normalize_.filter) ZnNormalizeTextFilter(reversed);
    has_normalize_ = true;
    top_->AttachReader(normalize);
    top_ = normalize;
  }
}

// The filters live inside this object, and the base destructor deletes whatever is still linked.
// All links must therefore be cleared before the first destructor runs. The flags tell which union
// members were constructed.
ZnTextChain::~ZnTextChain() {
  base_->Unlink();
  if (has_fold_) fold_.filter.Unlink();
  if (has_normalize_) normalize_.filter.Unlink();
  if (has_normalize_) normalize_.filter.~ZnNormalizeTextFilter();
  if (has_fold_) fold_.filter.~ZnFoldTextFilter();
  base_->~ZnTextFilter();
}

// The chain keeps the pointer and copies no text, so the characters must outlive it.
ZnTextFilter* ZnTextFilterCreate(const void* chars, uint32_t length, bool native, uint32_t option, bool reversed) {
  ZnTextFilter* top;
  if (native) {
    top = new (std::nothrow) ZnNativeTextFilter(static_cast<const ZnNativeChar*>(chars), length, reversed);
  } else {
    top = new (std::nothrow) ZnUnicodeTextFilter(static_cast<const ZnChar*>(chars), length, reversed);
  }
  if (top == nullptr) return nullptr;
  if (option == kZnStringOptionCaseless || option == kZnStringOptionCaselessNormalized) {
    ZnTextFilter* fold = new (std::nothrow) ZnFoldTextFilter();
    if (fold == nullptr) {
      delete top;
      return nullptr;
    }
    top->AttachReader(fold);
    top = fold;
  }
  if (!native && (option == kZnStringOptionNormalized || option == kZnStringOptionCaselessNormalized)) {
    ZnTextFilter* normalize = new (std::nothrow) ZnNormalizeTextFilter(reversed);
    if (normalize == nullptr) {
      // Deleting the top also frees the filters already linked below it.
      delete top;
      return nullptr;
    }
    top->AttachReader(normalize);
    top = normalize;
  }
  return top;
}

// Takes no reference to the string; the caller must keep it alive while the chain is in use.
ZnTextFilter* ZnTextFilterCreateWithString(ZnStringRef string, uint32_t option, bool reversed) {
  const ZnStringCell* cell = ZnStringResolved(string);
  return ZnTextFilterCreate(cell->buffer, cell->length, ZnStringCellIsNative(cell), option, reversed);
}
