// The stack-file records of paragraphs (tags 12 and 26) and of their runs
// (tags 13 and 27), written and read at every version: the text as a
// string value from 7000 on, before that as bytes (native, or big-endian
// UTF-16) with byte offsets in the runs; the fonts by logical font index.
//
// Reading never trusts what it reads: lengths are checked against the
// bytes that remain, and runs that do not cover the text in order give the
// paragraph one plain run. A paragraph whose text cannot be counted by the
// 16-bit length of older versions fails to save rather than being cut.
#include <cstring>
#include <new>
#include <vector>

#include "engine/mac_roman.h"
#include "files/owned_value.h"
#include "foundation/foundation.h"
#include "objects/byte_layer.h"
#include "objects/logical_font_table.h"
#include "objects/paragraph.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"
#include "text/field_values.h"

namespace {

// Each record comes in a plain and an extended form. Tag 26 says that attributes follow the
// paragraph's text, and tag 27 says that a byte count stands in front of the run's fields. The two
// Save methods choose the tag, and ZnParagraph::Load stops collecting runs at the first tag that
// is neither 13 nor 27.
enum : uint8_t {
  kTagParagraph = 12,
  kTagBlock = 13,
  kTagParagraphWithAttrs = 26,
  kTagBlockWithExtension = 27,
};

constexpr uint32_t kVersionAttrs = kZnStackFileVersion5500;
constexpr uint32_t kVersionUnicode = kZnStackFileVersionUnicode;
constexpr uint32_t kVersionWideOffsets = kZnStackFileVersionNewest;
constexpr uint32_t kVersionLogicalFonts = 1300;
// Below this version a name string follows every background colour; from it on, only one whose
// name bit is set.
constexpr uint32_t kVersionColorNames = 2000;
// The largest byte count below 7000, with its trailing zero byte.
constexpr uint32_t kMaxShortText = 65534;

// Must measure exactly what ZnIOWriteString puts out in ZnBlock::Save, with the same string form
// and the same 2, since the sum is written as the record's length before the strings themselves.
uint32_t EncodedSize(ZnStringRef string, uint32_t version) {
  return ZnIOStringWrittenSize(string, version >= kVersionUnicode, 2);
}

bool InMultiSegmentLine(const ZnBlock* block) {
  const ZnSegment* segment = block->GetSegment();
  const ZnLine* line = segment != nullptr ? segment->GetLine() : nullptr;
  return line != nullptr && line->GetFirstSegment() != line->GetLastSegment();
}

ZnFontAttrs FieldDefaults(const ZnBlock& block) {
  return zn_field_values::FontAttrs(block.GetParagraph() != nullptr ? block.GetParagraph()->GetOwner() : nullptr);
}

// Replaces the string read by its interned form, which makes equal strings one and the same
// pointer; LinkStart and LinkEnd compare link texts that way. *r_string is written only on
// success, so a failed read leaves the attribute as it was.
int32_t ReadInterned(ZnIOHandle* handle, bool unicode, ZnStringRef* r_string) {
  ZnOwnedValue text;
  int32_t status = ZnIOReadString(text.out(), handle, unicode, 2);
  if (status != kZnIOStatusOk) return status;
  ZnValueRef interned = nullptr;
  if (!ZnValueInter(text.get(), &interned)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  *r_string = static_cast<ZnStringRef>(interned);
  return kZnIOStatusOk;
}

}  // namespace

// ---- Runs -----------------------------------------------------------------------------------

uint32_t ZnBlock::GetVersionNeeded() const {
  // Both numbers are taken as UTF-16 byte counts, whatever the text's form, and doubled in 64 bits
  // so that they cannot overflow. A start of 32767 gives 65534 and fits the 16-bit fields; 32768
  // gives 65536 and needs the wide ones.
  return int64_t{start_} * 2 > 65535 || int64_t{length_} * 2 > 65535 ? kVersionWideOffsets : 2400;
}

namespace {

// The flag word a run's record carries at the version: the metadata bit
// only in an extended record, never the flagged and visited bits, the
// Unicode bit after the text's form below 7000 and always from 7000 on, the
// several-segments mark below 7000, and the three font bits inverted behind
// the font-index bit.
uint32_t WrittenFlags(const ZnBlock& block, uint32_t version, bool extended) {
  const ZnParagraph* paragraph = block.GetParagraph();
  const bool native = paragraph == nullptr || paragraph->IsNative();
  uint32_t word = block.GetFlags();
  if (!extended) word &= ~kZnBlockFlagMetadata;
  word &= ~(kZnBlockFlagFlagged | kZnBlockFlagVisited);
  if (version < kVersionUnicode && native) {
    word &= ~kZnBlockFlagUnicode;
  } else {
    word |= kZnBlockFlagUnicode;
  }
  if (version < kVersionUnicode && InMultiSegmentLine(&block)) word |= kZnBlockFlagMultipleSegments;
  // After the flip a set font bit means that the run lacks that attribute of its own.
  // ZnBlock::Load tests the bits in this sense and flips them back near its end, so both sides
  // have to change together.
  if ((word & 0x27000000) != 0) word = (word | kZnBlockFlagFontIndex) ^ kZnBlockFlagFontAttrs;
  return word;
}

}  // namespace

// Counts from the flag word to the last string: 4 bytes for the flags, 2 for a font index, 6 for
// each colour, 2 for the shift. A run with a text colour and a shift but no font comes to 4 + 6 +
// 2 = 12. The start and length are left out because they follow the counted part, and
// ZnBlock::Load reads them after it has moved to its end.
uint32_t ZnBlock::SaveSize(uint32_t version, bool extended) const {
  uint32_t size = 4;
  if ((WrittenFlags(*this, version, extended) & kZnBlockFlagFontIndex) != 0) size += 2;
  if ((flags_ & kZnBlockFlagTextColor) != 0) size += 6;
  if ((flags_ & kZnBlockFlagBackColor) != 0) size += 6;
  if ((flags_ & kZnBlockFlagShift) != 0) size += 2;
  if (GetLinkText() != nullptr) size += EncodedSize(GetLinkText(), version);
  if (GetImageSource() != nullptr) size += EncodedSize(GetImageSource(), version);
  if (extended) size += EncodedSize(GetMetadata(), version);
  return size;
}

int32_t ZnBlock::Save(ZnIOHandle* handle, uint32_t version) const {
  const bool extended = version >= kVersionAttrs && (flags_ & kZnBlockFlagMetadata) != 0;
  const bool unicode_strings = version >= kVersionUnicode;
  const uint32_t word = WrittenFlags(*this, version, extended);
  int32_t status = ZnIOWriteUInt8(extended ? kTagBlockWithExtension : kTagBlock, handle);
  if (status == kZnIOStatusOk && extended) status = ZnIOWriteCompactLength(SaveSize(version, true), handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(word, handle);
  if (status == kZnIOStatusOk && (word & kZnBlockFlagFontIndex) != 0) {
    // The font table is searched for a complete font, with the field's values standing in for what
    // the run does not set. The flipped font bits in the word tell the loader which of the three
    // parts were the run's own.
    const ZnLogicalFontKey key = ZnLogicalFontKeyOfBlock(this, FieldDefaults(*this));
    status = ZnIOWriteUInt16(ZnLogicalFontTableFind(key.name, key.style, key.size, key.unicode), handle);
  }
  ZnRunColor color = {0, 0, 0};
  if (status == kZnIOStatusOk && GetTextColor(&color))
    status = ZnIOWriteColor({color.red, color.green, color.blue, 0}, handle);
  if (status == kZnIOStatusOk && GetBackColor(&color))
    status = ZnIOWriteColor({color.red, color.green, color.blue, 0}, handle);
  int16_t shift = 0;
  if (status == kZnIOStatusOk && GetShift(&shift)) status = ZnIOWriteInt16(shift, handle);
  if (status == kZnIOStatusOk && GetLinkText() != nullptr)
    status = ZnIOWriteString(GetLinkText(), handle, unicode_strings, 2);
  if (status == kZnIOStatusOk && GetImageSource() != nullptr)
    status = ZnIOWriteString(GetImageSource(), handle, unicode_strings, 2);
  if (status == kZnIOStatusOk && extended) status = ZnIOWriteString(GetMetadata(), handle, unicode_strings, 2);
  // The range is stored in bytes of the text's stored form. In a UTF-16 paragraph a run at 10 with
  // 5 characters is written as 20 and 10. From 7000 on the Unicode bit is always set, so the
  // factor is 2 even for native text, and ZnParagraph::Load halves the numbers again.
  const uint32_t scale = (word & kZnBlockFlagUnicode) != 0 ? 2 : 1;
  const uint64_t start = uint64_t{static_cast<uint32_t>(start_)} * scale;
  const uint64_t length = uint64_t{static_cast<uint32_t>(length_)} * scale;
  if (version >= kVersionWideOffsets) {
    if (start > UINT32_MAX || length > UINT32_MAX) return kZnIOStatusError;
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(static_cast<uint32_t>(start), handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(static_cast<uint32_t>(length), handle);
  } else {
    if (start > 65535 || length > 65535) return kZnIOStatusError;
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(static_cast<uint16_t>(start), handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(static_cast<uint16_t>(length), handle);
  }
  return status;
}

int32_t ZnBlock::Load(ZnIOHandle* handle, uint32_t version, bool extended) {
  const bool unicode_strings = version >= kVersionUnicode;
  int64_t end = -1;
  int32_t status = kZnIOStatusOk;
  if (extended) {
    uint32_t length = 0;
    status = ZnIOReadCompactLength(&length, handle);
    if (status != kZnIOStatusOk) return status;
    if (length > ZnIOGetRemaining(handle)) return kZnIOStatusError;
    end = ZnSHandleTell(handle) + length;
  }
  uint32_t word = 0;
  status = ZnIOReadUInt32(&word, handle);
  if (status != kZnIOStatusOk) return status;
  // Metadata exists from 5500 on: an older file's extended record keeps
  // none (its writer would drop it), and the seek to the record's end
  // skips its text.
  if (!extended || version < kVersionAttrs) word &= ~kZnBlockFlagMetadata;
  // The flagged and visited bits belong to a session, and a writer never
  // stores them.
  word &= ~(kZnBlockFlagFlagged | kZnBlockFlagVisited);
  // The fields below are read straight into attrs_, so it has to exist first; FreeAttrsIfEmpty
  // gives it up again if nothing was stored. flags_ is set only near the end, so after an early
  // error return the run is half filled, and ZnParagraph::Load deletes it.
  ClearAttrs();
  if (!EnsureAttrs()) return kZnIOStatusError;
  bool legacy_font = false;
  if ((word & kZnBlockFlagFontIndex) != 0) {
    if (version > kVersionLogicalFonts) {
      uint16_t index = 0;
      status = ZnIOReadUInt16(&index, handle);
      if (status != kZnIOStatusOk) return status;
      ZnNameRef name = nullptr;
      uint16_t style = 0;
      uint16_t size = 0;
      bool unicode = false;
      ZnLogicalFontTableGet(index, &name, &style, &size, &unicode);
      // The font bits are still flipped here: a clear bit means the run has this attribute itself.
      // The name is retained because attrs_ releases it later.
      if ((word & kZnBlockFlagFontName) == 0) attrs_->font_name = static_cast<ZnNameRef>(ZnValueRetain(name));
      if ((word & kZnBlockFlagTextSize) == 0) attrs_->text_size = size;
      if ((word & kZnBlockFlagTextStyle) == 0) attrs_->text_style = style;
    } else {
      // The old form always holds all three parts, so legacy_font later sets every font bit,
      // whatever the word said about them.
      ZnOwnedValue name_text;
      status = ZnIOReadString(name_text.out(), handle, false, 2);
      if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&attrs_->text_size, handle);
      if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&attrs_->text_style, handle);
      if (status != kZnIOStatusOk) return status;
      ZnNameRef name = nullptr;
      if (!ZnNameCreate(name_text.get(), &name)) {
        ZnExecDropPendingError();
        return kZnIOStatusError;
      }
      attrs_->font_name = name;
      legacy_font = true;
    }
  }
  if ((word & kZnBlockFlagTextColor) != 0) {
    ZnColor color;
    status = ZnIOReadColor(&color, handle);
    if (status != kZnIOStatusOk) return status;
    attrs_->text_color = new (std::nothrow) ZnRunColor{color.red, color.green, color.blue};
    if (attrs_->text_color == nullptr) return kZnIOStatusError;
    if ((word & kZnBlockFlagTextColorName) != 0) {
      ZnOwnedValue dropped;
      status = ZnIOReadString(dropped.out(), handle, false, 2);
      if (status != kZnIOStatusOk) return status;
      word &= ~kZnBlockFlagTextColorName;
    }
  }
  if ((word & kZnBlockFlagBackColor) != 0) {
    ZnColor color;
    status = ZnIOReadColor(&color, handle);
    if (status != kZnIOStatusOk) return status;
    attrs_->back_color = new (std::nothrow) ZnRunColor{color.red, color.green, color.blue};
    if (attrs_->back_color == nullptr) return kZnIOStatusError;
    if (version < kVersionColorNames || (word & kZnBlockFlagBackColorName) != 0) {
      ZnOwnedValue dropped;
      status = ZnIOReadString(dropped.out(), handle, false, 2);
      if (status != kZnIOStatusOk) return status;
      word &= ~kZnBlockFlagBackColorName;
    }
  }
  if ((word & kZnBlockFlagShift) != 0) {
    status = ZnIOReadInt16(&attrs_->text_shift, handle);
    if (status != kZnIOStatusOk) return status;
  }
  // Link text, image source and metadata have to be read in the order in which Save writes them.
  // After a failure the remaining reads are skipped, and the status is returned once for all
  // three.
  if ((word & kZnBlockFlagLinkText) != 0) status = ReadInterned(handle, unicode_strings, &attrs_->link_text);
  if (status == kZnIOStatusOk && (word & kZnBlockFlagImageSource) != 0)
    status = ReadInterned(handle, unicode_strings, &attrs_->image_source);
  if (status == kZnIOStatusOk && (word & kZnBlockFlagMetadata) != 0)
    status = ReadInterned(handle, unicode_strings, &attrs_->metadata);
  if (status != kZnIOStatusOk) return status;
  // Puts the position at the start and length whether the fields above took fewer or more bytes
  // than the record's length said.
  if (extended && ZnSHandleSeekAbsolute(handle, end) != 0) return kZnIOStatusError;
  uint32_t start = 0;
  uint32_t length = 0;
  if (version < kVersionWideOffsets) {
    uint16_t short_start = 0;
    uint16_t short_length = 0;
    status = ZnIOReadUInt16(&short_start, handle);
    if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&short_length, handle);
    start = short_start;
    length = short_length;
  } else {
    status = ZnIOReadUInt32(&start, handle);
    if (status == kZnIOStatusOk) status = ZnIOReadUInt32(&length, handle);
  }
  if (status != kZnIOStatusOk) return status;
  // Larger values are held at INT32_MAX, so neither number can turn negative. Once
  // ZnParagraph::Load has halved them each is at most 1073741823, and their sum still fits in 32
  // signed bits.
  start_ = start > INT32_MAX ? INT32_MAX : static_cast<int32_t>(start);
  length_ = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
  // With a font index the bits return to their meaning in memory, where set means present. Without
  // one no font was read, so all three are cleared.
  if ((word & kZnBlockFlagFontIndex) != 0) {
    word = (word & ~kZnBlockFlagFontIndex) ^ kZnBlockFlagFontAttrs;
  } else {
    word &= ~kZnBlockFlagFontAttrs;
  }
  if (legacy_font) word |= kZnBlockFlagFontAttrs;
  flags_ = word;
  // What the record says is absent is not kept.
  if ((flags_ & kZnBlockFlagFontName) == 0 && attrs_->font_name != nullptr) {
    ZnValueRelease(attrs_->font_name);
    attrs_->font_name = nullptr;
  }
  FreeAttrsIfEmpty();
  return kZnIOStatusOk;
}

// ---- Paragraphs ---------------------------------------------------------------------------------

int32_t ZnParagraph::Save(ZnIOHandle* handle, uint32_t version) {
  // Saving changes the paragraph: neighbouring like runs are joined and a missing run list is
  // made. The loop over the runs below depends on there being at least one.
  MergeLikeBlocks();
  if (EnsureBlocks() == nullptr) return kZnIOStatusError;
  const bool extended = version >= kVersionAttrs && attrs_ != nullptr;
  int32_t status = ZnIOWriteUInt8(extended ? kTagParagraphWithAttrs : kTagParagraph, handle);
  if (status != kZnIOStatusOk) return status;
  const int32_t length = GetLength();
  if (version >= kVersionUnicode) {
    status = ZnIOWriteString(text_, handle, true, 2);
  } else if (IsNative()) {
    // The 16-bit count includes the closing zero byte, so 65534 bytes of text give 65535, the
    // largest count it can hold.
    if (static_cast<uint32_t>(length) > kMaxShortText) return kZnIOStatusError;
    const ZnNativeChar* chars = ZnStringGetNativeCharPtr(text_);
    status = ZnIOWriteCString(chars != nullptr ? chars : "", static_cast<uint32_t>(length), handle, 2, true);
  } else {
    // Doubled in 64 bits, so the test itself cannot overflow. 32767 characters make 65534 bytes
    // and pass; 32768 make 65536 and fail.
    if (uint64_t{static_cast<uint32_t>(length)} * 2 > kMaxShortText) return kZnIOStatusError;
    std::vector<char> bytes(static_cast<size_t>(length) * 2);
    for (int32_t i = 0; i < length; ++i) {
      const ZnChar unit = ZnStringGetCharAtIndex(text_, static_cast<uint32_t>(i));
      bytes[static_cast<size_t>(i) * 2] = static_cast<char>(unit >> 8);
      bytes[static_cast<size_t>(i) * 2 + 1] = static_cast<char>(unit & 0xFF);
    }
    status = ZnIOWriteCString(bytes.data(), static_cast<uint32_t>(bytes.size()), handle, 2, true);
  }
  if (status != kZnIOStatusOk) return status;
  if (extended && attrs_->Save(handle, version) != kZnIOStatusOk) return kZnIOStatusError;
  ZnBlock* block = blocks_;
  do {
    status = block->Save(handle, version);
    block = block->NextBlock();
  } while (status == kZnIOStatusOk && block != blocks_);
  return status;
}

namespace {

// The runs cover the text in order, without gaps or overlaps.
bool CoversText(const ZnBlock* blocks, int32_t length) {
  // For a text of 10, runs 0 to 4 and 4 to 10 pass, while 0 to 4 and 5 to 10 fail at the second,
  // whose start is 5 where 4 is due. Empty runs are accepted, so an empty text is covered by one
  // run of length zero.
  if (blocks == nullptr) return false;
  int32_t at = 0;
  const ZnBlock* block = blocks;
  do {
    if (block->GetStart() != at || block->GetLength() < 0 || block->GetEnd() > length) return false;
    at = block->GetEnd();
    block = block->NextBlock();
  } while (block != blocks);
  return at == length;
}

}  // namespace

int32_t ZnParagraph::Load(ZnIOHandle* handle, uint32_t version, bool extended) {
  DiscardLines();
  DeleteBlocks();
  ClearAttrs();
  int32_t status = kZnIOStatusOk;
  std::vector<ZnChar> units;
  char* bytes = nullptr;
  uint32_t byte_count = 0;
  if (version >= kVersionUnicode) {
    ZnOwnedValue text;
    status = ZnIOReadString(text.out(), handle, true, 2);
    if (status != kZnIOStatusOk) return status;
    ZnStringRef mutable_text = nullptr;
    if (!ZnStringMutableCopy(text.get(), &mutable_text)) {
      ZnExecDropPendingError();
      return kZnIOStatusError;
    }
    ZnValueRelease(text_);
    text_ = mutable_text;
    if (extended) {
      status = ZnParagraphAttrsLoad(handle, version, &attrs_);
      if (status != kZnIOStatusOk) return status;
    }
  } else {
    // Once the read has succeeded, bytes belongs to this function, and each way out has to free
    // it. The runs' offsets point into it, so it lives until the last run has been read.
    status = ZnIOReadCStringBlock(&bytes, &byte_count, handle, 2, true, false);
    if (status != kZnIOStatusOk) return status;
    ZnStringRef empty = nullptr;
    if (!ZnStringCreateMutable(0, &empty)) {
      ZnExecDropPendingError();
      ZnMemoryDeallocate(bytes);
      return kZnIOStatusError;
    }
    ZnValueRelease(text_);
    text_ = empty;
    if (extended && ZnParagraphAttrsLoad(handle, version, &attrs_) != kZnIOStatusOk) {
      ZnMemoryDeallocate(bytes);
      return kZnIOStatusError;
    }
  }
  bool any_block = false;
  int32_t last_end = 0;
  for (;;) {
    uint8_t tag = 0;
    status = ZnIOReadUInt8(&tag, handle);
    if (status != kZnIOStatusOk) break;
    if (tag != kTagBlock && tag != kTagBlockWithExtension) {
      // The tag belongs to the next record, so it goes back for whoever reads that. This is the
      // normal end of the run list.
      status = ZnSHandlePutBack(tag, handle);
      break;
    }
    auto* block = new (std::nothrow) ZnBlock;
    if (block == nullptr) {
      status = kZnIOStatusError;
      break;
    }
    block->SetParagraph(this);
    status = block->Load(handle, version, tag == kTagBlockWithExtension);
    if (status != kZnIOStatusOk) {
      delete block;
      if (version < kVersionUnicode) status = kZnIOStatusError;
      break;
    }
    if (version >= kVersionUnicode) {
      block->SetRange(block->GetStart() / 2, block->GetLength() / 2);
    } else {
      const uint32_t start = static_cast<uint32_t>(block->GetStart());
      // A start beyond the text's bytes is an error, but a length that runs over is cut: with 10
      // bytes, a run at 8 of length 5 keeps 2.
      if (start > byte_count) {
        delete block;
        status = kZnIOStatusError;
        break;
      }
      uint32_t run = static_cast<uint32_t>(block->GetLength());
      if (run > byte_count - start) run = byte_count - start;
      const int32_t before = GetLength();
      bool appended = true;
      if (block->HasFlag(kZnBlockFlagUnicode)) {
        units.clear();
        for (uint32_t i = 0; i + 1 < run; i += 2)
          units.push_back(static_cast<ZnChar>((static_cast<uint8_t>(bytes[start + i]) << 8) |
                                              static_cast<uint8_t>(bytes[start + i + 1])));
        if ((run & 1) != 0) units.push_back(static_cast<ZnChar>(static_cast<int16_t>(static_cast<int8_t>(bytes[start + run - 1]))));
        appended = units.empty() || ZnStringAppendChars(text_, units.data(), static_cast<uint32_t>(units.size()));
      } else {
        if (Znforeigncharset) ZnMacRomanToNativeInPlace(bytes + start, run);
        appended = run == 0 || ZnStringAppendNativeChars(text_, bytes + start, run);
      }
      if (!appended) {
        ZnExecDropPendingError();
        delete block;
        status = kZnIOStatusError;
        break;
      }
      // The range comes from what was appended, not from the record: 6 bytes of UTF-16 make a run
      // of 3 characters. That also closes gaps between the byte ranges.
      block->SetRange(before, GetLength() - before);
      last_end = static_cast<int32_t>(start + run);
    }
    block->AppendTo(blocks_);
    any_block = true;
  }
  if (version < kVersionUnicode) {
    // Without runs, or when the last one ended at byte 0, the whole block becomes native text. The
    // runs then do not cover the text, and ResetBlocks below gives it one plain run.
    if (status == kZnIOStatusOk && (!any_block || last_end == 0) && byte_count > 0) {
      if (!any_block && Znforeigncharset) ZnMacRomanToNativeInPlace(bytes, byte_count);
      if (!ZnStringAppendNativeChars(text_, bytes, byte_count)) {
        ZnExecDropPendingError();
        status = kZnIOStatusError;
      }
    }
    ZnMemoryDeallocate(bytes);
  }
  if (status != kZnIOStatusOk) return status;
  // Which form a run's bytes had only matters while reading them; in memory
  // every run carries the Unicode bit, as a new one does, so that runs alike
  // in all else merge whatever form they were stored in.
  if (blocks_ != nullptr) {
    ZnBlock* block = blocks_;
    do {
      block->SetFlags(block->GetFlags() | kZnBlockFlagUnicode);
      block = block->NextBlock();
    } while (block != blocks_);
  }
  if (!CoversText(blocks_, GetLength())) ResetBlocks();
  layout_needed_ = 1;
  return kZnIOStatusOk;
}
