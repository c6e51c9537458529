// The read command's readers over a stream handle: fixed-size reads of
// bytes and binary numbers, counted characters and code points, terminator
// and word reads over bytes (binary and native streams) and over code
// points (the Unicode encodings and the system's text), and the waiting for
// a child process.
#include "runtime/files_stream_reader.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/cstring_utilities.h"
#include "files/files_buffer.h"
#include "foundation/foundation.h"
#include "foundation/list.h"
#include "foundation/native_charset.h"
#include "foundation/string_convert.h"
#include "foundation/unicode.h"
#include "runtime/files_system_text.h"

namespace {

template <typename Element>
using Buffer = ZnFilesBuffer<Element>;

// Blocks taken from handles that can seek: the first small (a line is
// short), each one after it twice as large, up to the largest.
constexpr uint32_t kFirstBlockBytes = 256;
constexpr uint32_t kBlockBytes = 65536;
constexpr double kProcessWaitStep = 0.25;
constexpr ZnCodepoint kReplacement = 0xFFFD;

// What one step of taking bytes came to.
enum class Got { kByte, kShort, kError };

// The bytes of the handle: taken in blocks and given back when the handle
// can seek; otherwise one at a time, a byte put back through the handle.
class ByteSource {
 public:
  explicit ByteSource(const ZnFilesReadSource& source) : handle_(source.handle) {
    buffered_ = !source.device && handle_->Seek(0, kZnSeekFromCurrent);
  }
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;
  ~ByteSource() {
    // What was taken and not used goes back, so that the handle stands just
    // after what the read used.
    if (buffered_ && limit_ > position_) handle_->Seek(-static_cast<int64_t>(limit_ - position_), kZnSeekFromCurrent);
    ZnMemoryDeallocate(block_);
  }

  bool buffered() const { return buffered_; }
  // The last short step found the stream's end (not just nothing yet).
  bool at_end() const { return at_end_; }

  Got Next(uint8_t* r_byte) {
    if (position_ == limit_ && !Fill()) return failed_ ? Got::kError : Got::kShort;
    last_ = block_ != nullptr ? block_[position_] : single_;
    position_ += 1;
    *r_byte = last_;
    return Got::kByte;
  }
  // Gives back the byte just taken.
  void Unread() {
    if (buffered_) {
      position_ -= 1;
    } else if (handle_->PutBack(last_)) {
      position_ = limit_ = 0;
    }
  }
  // Gives back the last count bytes taken, when the handle can seek.
  bool Rewind(uint32_t count) {
    if (!buffered_) return false;
    if (count <= position_) {
      position_ -= count;
      return true;
    }
    // Some of them came in the block before this one.
    int64_t back = static_cast<int64_t>(limit_ - position_) + count;
    position_ = limit_ = 0;
    return handle_->Seek(-back, kZnSeekFromCurrent);
  }
  // Gives back the last count bytes taken, which were these: through the
  // handle's put-back when it cannot seek.
  bool GiveBack(const uint8_t* bytes, uint32_t count) {
    if (buffered_) return Rewind(count);
    for (uint32_t i = count; i > 0; --i) {
      if (!handle_->PutBack(bytes[i - 1])) return false;
    }
    position_ = limit_ = 0;
    return true;
  }
  // Up to count bytes at once (fixed-size reads).
  Got Take(uint8_t* out, uint32_t count, uint32_t* r_got) {
    *r_got = 0;
    if (position_ < limit_) {
      uint32_t held = limit_ - position_ < count ? limit_ - position_ : count;
      std::memcpy(out, (block_ != nullptr ? block_ : &single_) + position_, held);
      position_ += held;
      *r_got = held;
      return Got::kByte;
    }
    int32_t status = ZnSHandleRead(out, count, handle_, r_got);
    at_end_ = status == kZnSHandleStatusEnd;
    if (status == kZnSHandleStatusError) return Got::kError;
    return *r_got > 0 ? Got::kByte : Got::kShort;
  }

 private:
  bool Fill() {
    position_ = limit_ = 0;
    uint8_t* target = &single_;
    uint32_t wanted = 1;
    if (buffered_) {
      uint32_t size = block_size_ == 0 ? kFirstBlockBytes : block_size_ < kBlockBytes ? block_size_ * 2 : kBlockBytes;
      if (size != block_size_) {
        void* block = block_;
        if (!ZnMemoryReallocate(block_, size, &block)) {
          failed_ = true;
          return false;
        }
        block_ = static_cast<uint8_t*>(block);
        block_size_ = size;
      }
      target = block_;
      wanted = block_size_;
    }
    uint32_t got = 0;
    int32_t status = ZnSHandleRead(target, wanted, handle_, &got);
    at_end_ = status == kZnSHandleStatusEnd;
    failed_ = status == kZnSHandleStatusError && got == 0;
    limit_ = got;
    return got > 0;
  }

  ZnSystemFileHandle* handle_;
  bool buffered_ = false;
  uint8_t* block_ = nullptr;
  uint32_t block_size_ = 0;
  uint8_t single_ = 0;
  uint8_t last_ = 0;
  uint32_t position_ = 0;
  uint32_t limit_ = 0;
  bool at_end_ = false;
  bool failed_ = false;
};

// The waiting of a read that came up short: a process that lives is
// waited for, in steps of 0.25 seconds until the time-out is spent; every
// other stream has ended.
class Starvation {
 public:
  Starvation(const ZnFilesReadSource& source, double timeout, bool byte_level)
      : source_(source), remaining_(timeout), byte_level_(byte_level) {}

  // True to try again; false with the status the read ends with.
  bool WaitMore(ZnFilesReadResult& x_result) {
    if (!source_.process || source_.alive == nullptr || !source_.alive(source_.context)) {
      x_result.status = kZnFilesReadEnd;
      return false;
    }
    remaining_ -= kProcessWaitStep;
    if (byte_level_ ? remaining_ <= 0 : remaining_ < 0) {
      x_result.status = kZnFilesReadTimedOut;
      return false;
    }
    if (source_.wait != nullptr && source_.wait(source_.context, kProcessWaitStep)) {
      x_result.status = kZnFilesReadError;
      x_result.interrupted = true;
      return false;
    }
    return true;
  }

  // After a step that gave nothing (short or failed): true to try again;
  // false with the status the read ends with. A read to the end never
  // waits.
  bool TryAgain(Got got, bool to_the_end, ZnFilesReadResult& x_result) {
    if (got == Got::kError) {
      x_result.status = kZnFilesReadError;
      return false;
    }
    if (to_the_end) {
      x_result.status = kZnFilesReadEnd;
      return false;
    }
    return WaitMore(x_result);
  }

 private:
  const ZnFilesReadSource& source_;
  double remaining_;
  bool byte_level_;
};

// The words of a word read: one more at each blank after other
// characters.
class WordCounter {
 public:
  void Step(bool blank, uint32_t* x_found) {
    if (!blank) {
      in_word_ = true;
    } else if (in_word_) {
      in_word_ = false;
      *x_found += 1;
    }
  }

 private:
  bool in_word_ = false;
};

// ---- Code points ------------------------------------------------------------------------

// Decodes code points one at a time in a Unicode file encoding (UTF-8,
// UTF-16, UTF-32 in their byte orders) or as the system's text. A short
// step keeps the bytes of a code point begun, so that a later step goes on
// with it.
class CodepointSource {
 public:
  CodepointSource(ByteSource& bytes, const ZnFilesReadSource& source)
      : bytes_(bytes),
        encoding_(source.encoding),
        system_text_(source.system_text),
        pending_(source.pending != nullptr ? *source.pending : -1) {}

  Got Next(ZnCodepoint* r_codepoint) {
    if (pending_ >= 0) {
      *r_codepoint = static_cast<ZnCodepoint>(pending_);
      pending_ = -1;
      last_bytes_ = 0;
      return Got::kByte;
    }
    for (;;) {
      uint8_t byte = 0;
      Got got = bytes_.Next(&byte);
      if (got != Got::kByte) return got;
      collected_[count_++] = byte;
      ZnCodepoint codepoint = 0;
      if (Complete(&codepoint)) {
        last_bytes_ = count_;
        count_ = 0;
        if (codepoint == kSkip) continue;
        *r_codepoint = codepoint;
        return Got::kByte;
      }
    }
  }
  // Gives the code point just taken back: its bytes when the stream can
  // give them back, else it waits here as the pending one.
  void Unget(ZnCodepoint codepoint) {
    if (last_bytes_ > 0 && bytes_.Rewind(last_bytes_)) return;
    pending_ = static_cast<int32_t>(codepoint);
  }
  int32_t pending() const { return pending_; }

  // At the end of a read, the bytes of a sequence begun in the system's
  // text: when the stream has ended they are characters of their own
  // (appended to the text), else they go back to the stream for the next
  // read. In the other encodings they are dropped.
  bool Finish(int32_t status, Buffer<ZnChar>& x_text) {
    if (!system_text_ || count_ == 0) return true;
    if (status != kZnFilesReadEnd && bytes_.GiveBack(collected_, count_)) {
      count_ = 0;
      return true;
    }
    for (uint32_t i = 0; i < count_; ++i) {
      if (!x_text.Push(ZnUnicodeNativeToUnit(static_cast<ZnNativeChar>(collected_[i])))) return false;
    }
    count_ = 0;
    return true;
  }

 private:
  static constexpr ZnCodepoint kSkip = 0xFFFFFFFFu;

  static ZnCodepoint Checked(uint32_t value) {
    return value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ? kReplacement : value;
  }

  // Whether the bytes collected make a code point (kSkip for bytes that are
  // skipped), or more bytes are needed.
  bool Complete(ZnCodepoint* r_codepoint) {
    if (system_text_) return CompleteSystemText(r_codepoint);
    switch (encoding_) {
      case kZnFileEncodingUTF8:
        return CompleteUTF8(r_codepoint);
      case kZnFileEncodingUTF16:
      case kZnFileEncodingUTF16LE:
      case kZnFileEncodingUTF16BE:
        return CompleteUTF16(r_codepoint);
      default:
        if (count_ < 4) return false;
        *r_codepoint = Checked(encoding_ == kZnFileEncodingUTF32BE ? uint32_t{collected_[0]} << 24 |
                                                                         uint32_t{collected_[1]} << 16 |
                                                                         uint32_t{collected_[2]} << 8 | collected_[3]
                                                                   : uint32_t{collected_[3]} << 24 |
                                                                         uint32_t{collected_[2]} << 16 |
                                                                         uint32_t{collected_[1]} << 8 | collected_[0]);
        return true;
    }
  }

  bool CompleteUTF8(ZnCodepoint* r_codepoint) {
    uint8_t lead = collected_[0];
    if (count_ == 1) {
      if (lead < 0x80) {
        *r_codepoint = lead;
        return true;
      }
      // A stray continuation byte and the two bytes that never lead.
      if (lead < 0xC0 || lead >= 0xFE) {
        *r_codepoint = kSkip;
        return true;
      }
      return false;
    }
    uint8_t byte = collected_[count_ - 1];
    if (byte < 0x80 || byte > 0xBF) {
      // Not a continuation: the sequence is broken, and this byte begins the
      // next one.
      bytes_.Unread();
      count_ -= 1;
      *r_codepoint = kReplacement;
      return true;
    }
    uint32_t length = lead <= 0xDF ? 2 : lead <= 0xEF ? 3 : lead <= 0xF7 ? 4 : lead <= 0xFB ? 5 : 6;
    if (count_ < length) return false;
    // Sequences longer than four bytes name nothing.
    if (length > 4) {
      *r_codepoint = kReplacement;
      return true;
    }
    uint32_t value = lead & (0x7F >> length);
    for (uint32_t i = 1; i < length; ++i) value = value << 6 | (collected_[i] & 0x3F);
    *r_codepoint = Checked(value);
    return true;
  }

  bool CompleteSystemText(ZnCodepoint* r_codepoint) {
    uint32_t length = 0;
    switch (ZnSystemTextDecodeStep(collected_, count_, &length, r_codepoint)) {
      case ZnSystemTextStep::kIncomplete:
        return false;
      case ZnSystemTextStep::kCodepoint:
        return true;
      case ZnSystemTextStep::kNative:
        break;
    }
    // The lead alone is a character; the bytes after it (three at most,
    // which every handle takes back) begin what comes next.
    if (count_ > 1) bytes_.GiveBack(collected_ + 1, count_ - 1);
    count_ = 1;
    return true;
  }

  bool CompleteUTF16(ZnCodepoint* r_codepoint) {
    if (count_ % 2 != 0) return false;
    auto unit = [this](uint32_t at) -> uint32_t {
      return encoding_ == kZnFileEncodingUTF16BE ? uint32_t{collected_[at]} << 8 | collected_[at + 1]
                                                 : uint32_t{collected_[at + 1]} << 8 | collected_[at];
    };
    uint32_t first = unit(0);
    if (count_ == 2) {
      if (first >= 0xD800 && first <= 0xDBFF) return false;
      *r_codepoint = Checked(first);
      return true;
    }
    uint32_t second = unit(2);
    if (second >= 0xDC00 && second <= 0xDFFF) {
      *r_codepoint = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
      return true;
    }
    // A high surrogate without its partner: the second unit begins what
    // comes next, so its bytes go back.
    *r_codepoint = kReplacement;
    if (bytes_.GiveBack(collected_ + 2, 2)) {
      count_ = 2;
    } else {
      pending_ = static_cast<int32_t>(Checked(second));
    }
    return true;
  }

  ByteSource& bytes_;
  uint32_t encoding_;
  bool system_text_;
  int32_t pending_;
  uint8_t collected_[6] = {};
  uint32_t count_ = 0;
  uint32_t last_bytes_ = 0;
};

bool AppendCodepoint(Buffer<ZnChar>& text, ZnCodepoint codepoint) {
  if (codepoint < 0x10000) return text.Push(static_cast<ZnChar>(codepoint));
  codepoint -= 0x10000;
  return text.Push(static_cast<ZnChar>(0xD800 + (codepoint >> 10))) &&
         text.Push(static_cast<ZnChar>(0xDC00 + (codepoint & 0x3FF)));
}

// ---- Making the value -------------------------------------------------------------------

bool NormalizedString(ZnStringRef raw, ZnValueRef* r_value) {
  bool ok = ZnStringNormalizeLineEndings(raw, r_value);
  ZnValueRelease(raw);
  return ok;
}

// Bytes as data (binary) or as native text with its line endings made line
// feeds.
bool ValueOfBytes(Buffer<uint8_t>& bytes, bool binary, ZnValueRef* r_value) {
  if (binary) return ZnDataCreateWithBytes(bytes.data(), bytes.size(), r_value);
  ZnStringRef raw = nullptr;
  return ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(bytes.data()), bytes.size(), &raw) &&
         NormalizedString(raw, r_value);
}

bool ValueOfUnits(Buffer<ZnChar>& units, ZnValueRef* r_value) {
  ZnStringRef raw = nullptr;
  return ZnStringCreateWithChars(units.data(), units.size(), &raw) && NormalizedString(raw, r_value);
}

// ---- Fixed-size reads ---------------------------------------------------------------------

// The bytes one unit takes in binary reading; 0 for units that cannot be
// read so.
uint32_t BytesPerUnit(uint32_t unit) {
  switch (unit) {
    case kZnFilesUnitByte:
    case kZnFilesUnitChar:
    case kZnFilesUnitCodepoint:
    case kZnFilesUnitCodeunit:
    case kZnFilesUnitInt1:
    case kZnFilesUnitUInt1:
      return 1;
    case kZnFilesUnitInt2:
    case kZnFilesUnitUInt2:
      return 2;
    case kZnFilesUnitInt4:
    case kZnFilesUnitInt8:
    case kZnFilesUnitReal4:
    case kZnFilesUnitUInt4:
    case kZnFilesUnitUInt8:
      return 4;
    case kZnFilesUnitReal8:
      return 8;
    default:
      return 0;
  }
}

template <typename Number>
Number HostOrder(const uint8_t* bytes) {
  Number number;
  std::memcpy(&number, bytes, sizeof number);
  return number;
}

// The numbers of the bytes, in host order, as a comma-separated list.
bool NumberList(Buffer<uint8_t>& bytes, uint32_t unit, uint32_t size, ZnValueRef* r_value) {
  ZnListRef list = nullptr;
  if (!ZnListCreateMutable(',', &list)) return false;
  bool ok = true;
  for (uint32_t at = 0; ok && at + size <= bytes.size(); at += size) {
    const uint8_t* p = bytes.data() + at;
    switch (unit) {
      case kZnFilesUnitInt1:
        ok = ZnListAppendFormat(list, "%d", int{static_cast<int8_t>(p[0])});
        break;
      case kZnFilesUnitInt2:
        ok = ZnListAppendFormat(list, "%d", int{HostOrder<int16_t>(p)});
        break;
      case kZnFilesUnitInt4:
      case kZnFilesUnitInt8:
      case kZnFilesUnitUInt4:
      case kZnFilesUnitUInt8:
        // The 32-bit forms all read as signed: 4294967295 reads as -1.
        ok = ZnListAppendFormat(list, "%d", HostOrder<int32_t>(p));
        break;
      case kZnFilesUnitUInt1:
        ok = ZnListAppendFormat(list, "%u", unsigned{p[0]});
        break;
      case kZnFilesUnitUInt2:
        ok = ZnListAppendFormat(list, "%u", unsigned{HostOrder<uint16_t>(p)});
        break;
      case kZnFilesUnitReal4:
        ok = ZnListAppendFormat(list, "%f", double{HostOrder<float>(p)});
        break;
      default:
        ok = ZnListAppendFormat(list, "%lf", HostOrder<double>(p));
        break;
    }
  }
  ZnStringRef text = nullptr;
  ok = ok && ZnListCopyAsString(list, &text);
  ZnValueRelease(list);
  if (ok) *r_value = text;
  return ok;
}

bool ReadFixedSize(ZnFilesReadSource& source, uint32_t count, uint32_t unit, double timeout,
                   ZnFilesReadResult* r_result) {
  uint32_t size = BytesPerUnit(unit);
  if (size == 0) {
    r_result->status = kZnFilesReadError;
    return true;
  }
  uint64_t wanted = uint64_t{count} * size;
  if (wanted > UINT32_MAX) wanted = UINT32_MAX / size * size;
  ByteSource bytes(source);
  Starvation starvation(source, timeout, false);
  Buffer<uint8_t> read;
  // The buffer grows with what comes, never to the count asked up front.
  while (read.size() < wanted) {
    uint64_t room = wanted - read.size();
    uint32_t step = room < kBlockBytes ? static_cast<uint32_t>(room) : kBlockBytes;
    if (!read.Reserve(read.size() + step)) return false;
    uint32_t got = 0;
    Got outcome = bytes.Take(read.data() + read.size(), step, &got);
    read.set_size(read.size() + got);
    if (outcome == Got::kError) {
      r_result->status = kZnFilesReadError;
      break;
    }
    if (got == 0 && !starvation.WaitMore(*r_result)) break;
  }
  bool binary = source.encoding == kZnFileEncodingBinary;
  if (size > 1 || unit == kZnFilesUnitInt1 || unit == kZnFilesUnitUInt1) {
    return NumberList(read, unit, size, &r_result->value);
  }
  return ValueOfBytes(read, binary, &r_result->value);
}

// ---- Counted characters on Unicode streams --------------------------------------------------

bool ReadCodepoints(ZnFilesReadSource& source, uint32_t count, bool characters, double timeout,
                    ZnFilesReadResult* r_result) {
  ByteSource bytes(source);
  CodepointSource codepoints(bytes, source);
  Starvation starvation(source, timeout, false);
  Buffer<ZnChar> text;
  uint32_t done = 0;
  bool in_character = false;
  ZnCodepoint last = 0;
  while (done < count) {
    ZnCodepoint codepoint = 0;
    Got got = codepoints.Next(&codepoint);
    if (got != Got::kByte) {
      if (starvation.TryAgain(got, false, *r_result)) continue;
      // The character begun counts once the stream has ended.
      break;
    }
    if (characters && in_character && ZnUnicodeIsGraphemeBreak(last, codepoint)) {
      done += 1;
      if (done == count) {
        // It began the next character: it stays for the next read.
        codepoints.Unget(codepoint);
        break;
      }
    }
    if (!AppendCodepoint(text, codepoint)) return false;
    last = codepoint;
    in_character = true;
    if (!characters) done += 1;
  }
  if (!codepoints.Finish(r_result->status, text)) return false;
  if (source.pending != nullptr) *source.pending = codepoints.pending();
  return ValueOfUnits(text, &r_result->value);
}

// ---- Terminator and word reads over bytes -----------------------------------------------------

bool IsBlankByte(uint8_t byte, bool binary) {
  if (binary) return std::isspace(byte) != 0;
  return ZnUnicodeIsWhitespace(ZnUnicodeNativeToUnit(static_cast<ZnNativeChar>(byte)));
}

// A terminator given in native characters (binary and native streams).
struct ByteTerminator {
  const uint8_t* bytes;
  uint32_t length;
  bool word_mode;
  // A terminator that the stream's characters cannot hold: never found.
  bool unmatchable;
};

bool ReadBytesUntil(ZnFilesReadSource& source, const ByteTerminator& terminator, uint32_t count, double timeout,
                    ZnFilesReadResult* r_result) {
  bool binary = source.encoding == kZnFileEncodingBinary;
  // The line rules of text: a return before the line feed of a terminator
  // counts as that line feed.
  bool line_rules = !binary && terminator.length > 0 && terminator.bytes[0] == '\n';
  bool to_the_end = terminator.length == 0 && !terminator.word_mode && !terminator.unmatchable;
  ByteSource bytes(source);
  Starvation starvation(source, timeout, binary);
  Buffer<uint8_t> read;
  uint32_t found = 0;
  WordCounter words;
  while (to_the_end || found < count) {
    uint8_t byte = 0;
    Got got = bytes.Next(&byte);
    if (got != Got::kByte) {
      if (starvation.TryAgain(got, to_the_end, *r_result)) continue;
      break;
    }
    if (!read.Push(byte)) return false;
    if (terminator.word_mode) {
      words.Step(IsBlankByte(byte, binary), &found);
      continue;
    }
    if (to_the_end || terminator.unmatchable) continue;
    const uint8_t* rest = terminator.bytes + 1;
    uint32_t rest_length = terminator.length - 1;
    bool matched = byte == terminator.bytes[terminator.length - 1] && read.EndsWith(terminator.bytes, terminator.length);
    // A return at the match point stands for the line feed.
    bool return_for_feed = line_rules && !matched &&
                           (rest_length == 0 ? byte == '\r'
                                             : byte == rest[rest_length - 1] && read.EndsWith(rest, rest_length) &&
                                                   read.size() > rest_length &&
                                                   read.data()[read.size() - rest_length - 1] == '\r');
    if (!matched && !return_for_feed) continue;
    if (return_for_feed && rest_length == 0) {
      // A return and a line feed are one line end.
      uint8_t after = 0;
      if (bytes.Next(&after) == Got::kByte) {
        if (after == '\n') {
          read.back() = '\n';
        } else {
          bytes.Unread();
        }
      }
    }
    found += 1;
  }
  return ValueOfBytes(read, binary, &r_result->value);
}

// ---- Terminator and word reads over code points ------------------------------------------------

// The terminator in NFC as UTF-16 units.
struct UnitTerminator {
  Buffer<ZnChar> units;
  bool ascii = true;
};

bool MakeUnitTerminator(ZnStringRef terminator, UnitTerminator* r_terminator) {
  ZnStringRef normalized = nullptr;
  ZnChar* units = nullptr;
  uint32_t count = 0;
  bool ok = ZnStringNormalizedCopyNFC(terminator, &normalized) && ZnStringConvertToUnicode(normalized, &units, &count);
  for (uint32_t i = 0; ok && i < count; ++i) {
    ok = r_terminator->units.Push(units[i]);
    if (units[i] >= 0x80) r_terminator->ascii = false;
  }
  ZnMemoryDeallocate(units);
  ZnValueRelease(normalized);
  return ok;
}

// Whether the text ends with the terminator once both are in NFC; the text
// is normalised over a short window at its end only.
bool EndsWithNormalized(Buffer<ZnChar>& text, const UnitTerminator& terminator, uint32_t skip_last_units) {
  uint32_t length = terminator.units.size();
  uint32_t size = text.size() - skip_last_units;
  if (terminator.ascii) {
    if (size < length) return false;
    return std::memcmp(text.data() + size - length, terminator.units.data(),
                       length * sizeof(ZnChar)) == 0;
  }
  uint32_t window = length + 8 < size ? length + 8 : size;
  ZnStringRef tail = nullptr;
  ZnStringRef normalized = nullptr;
  ZnChar* units = nullptr;
  uint32_t count = 0;
  bool ends = false;
  if (ZnStringCreateWithChars(text.data() + size - window, window, &tail) &&
      ZnStringNormalizedCopyNFC(tail, &normalized) && ZnStringConvertToUnicode(normalized, &units, &count))
    ends = count >= length && std::memcmp(units + count - length, terminator.units.data(),
                                          length * sizeof(ZnChar)) == 0;
  ZnMemoryDeallocate(units);
  ZnValueRelease(normalized);
  ZnValueRelease(tail);
  return ends;
}

bool ReadCodepointsUntil(ZnFilesReadSource& source, ZnStringRef terminator, bool word_mode, uint32_t count,
                         double timeout, ZnFilesReadResult* r_result) {
  UnitTerminator wanted;
  if (!word_mode && !MakeUnitTerminator(terminator, &wanted)) return false;
  uint32_t length = wanted.units.size();
  bool to_the_end = length == 0 && !word_mode;
  bool line_rules = length > 0 && wanted.units.data()[0] == '\n';
  ByteSource bytes(source);
  CodepointSource codepoints(bytes, source);
  Starvation starvation(source, timeout, false);
  Buffer<ZnChar> text;
  uint32_t found = 0;
  WordCounter words;
  while (to_the_end || found < count) {
    ZnCodepoint codepoint = 0;
    Got got = codepoints.Next(&codepoint);
    if (got != Got::kByte) {
      if (starvation.TryAgain(got, to_the_end, *r_result)) continue;
      break;
    }
    if (!AppendCodepoint(text, codepoint)) return false;
    if (word_mode) {
      words.Step(ZnUnicodeIsWhitespace(codepoint), &found);
      continue;
    }
    if (to_the_end) continue;
    bool matched = EndsWithNormalized(text, wanted, 0);
    bool return_for_feed = false;
    if (!matched && line_rules) {
      if (length == 1) {
        return_for_feed = codepoint == '\r';
      } else {
        // The text after the return must end like the rest of the
        // terminator.
        uint32_t rest = length - 1;
        uint32_t size = text.size();
        return_for_feed = size > rest && text.data()[size - rest - 1] == '\r' &&
                          std::memcmp(text.data() + size - rest, wanted.units.data() + 1, rest * sizeof(ZnChar)) == 0;
      }
    }
    if (!matched && !return_for_feed) continue;
    if (return_for_feed && length == 1) {
      ZnCodepoint after = 0;
      if (codepoints.Next(&after) == Got::kByte) {
        if (after == '\n') {
          text.back() = '\n';
        } else {
          codepoints.Unget(after);
        }
      }
    }
    found += 1;
  }
  if (!codepoints.Finish(r_result->status, text)) return false;
  if (source.pending != nullptr) *source.pending = codepoints.pending();
  return ValueOfUnits(text, &r_result->value);
}

// Everything from the position to the end, in one go: data on binary
// streams, else decoded in the stream's encoding.
bool ReadToTheEnd(ZnFilesReadSource& source, ZnFilesReadResult* r_result) {
  ByteSource bytes(source);
  Buffer<uint8_t> read;
  for (;;) {
    if (!read.Reserve(read.size() + kBlockBytes)) return false;
    uint32_t got = 0;
    Got outcome = bytes.Take(read.data() + read.size(), kBlockBytes, &got);
    read.set_size(read.size() + got);
    if (outcome == Got::kError) {
      r_result->status = kZnFilesReadError;
      break;
    }
    if (got == 0) break;
  }
  if (r_result->status == kZnFilesReadOk) r_result->status = kZnFilesReadEnd;
  if (source.encoding == kZnFileEncodingBinary || source.encoding == kZnFileEncodingNative)
    return ValueOfBytes(read, source.encoding == kZnFileEncodingBinary, &r_result->value);
  ZnStringRef raw = nullptr;
  if (!ZnStringCreateWithBytes(read.data(), read.size(), ZnFileEncodingToStringEncoding(source.encoding), false, &raw))
    return false;
  return NormalizedString(raw, &r_result->value);
}

bool IsUnicodeEncoding(uint32_t encoding) {
  return encoding >= kZnFileEncodingUTF8 && encoding <= kZnFileEncodingUTF32BE;
}

// Terminators, words and characters come as code points.
bool IsCodepointStream(const ZnFilesReadSource& source) {
  return source.system_text || IsUnicodeEncoding(source.encoding);
}

// The terminator in native characters, when it has them all.
bool NativeTerminator(ZnStringRef terminator, Buffer<uint8_t>* r_bytes) {
  uint32_t length = ZnStringGetLength(terminator);
  for (uint32_t i = 0; i < length; ++i) {
    ZnNativeChar native = 0;
    if (!ZnUnicodeUnitToNative(ZnStringGetCharAtIndex(terminator, i), &native)) return false;
    if (!r_bytes->Push(static_cast<uint8_t>(native))) return false;
  }
  return true;
}

bool ReadUntil(ZnFilesReadSource& source, ZnStringRef terminator, uint32_t count, double timeout,
               ZnFilesReadResult* r_result);

bool ReadFor(ZnFilesReadSource& source, uint32_t count, uint32_t unit, double timeout, ZnFilesReadResult* r_result) {
  if (unit == kZnFilesUnitItem || unit == kZnFilesUnitLine || unit == kZnFilesUnitWord) {
    if (unit == kZnFilesUnitWord) {
      if (IsCodepointStream(source)) return ReadCodepointsUntil(source, nullptr, true, count, timeout, r_result);
      ByteTerminator words = {nullptr, 0, true, false};
      return ReadBytesUntil(source, words, count, timeout, r_result);
    }
    return ReadUntil(source, unit == kZnFilesUnitItem ? ZnSTR(",") : kZnLineEndString, count, timeout, r_result);
  }
  bool counted_characters = unit == kZnFilesUnitChar || unit == kZnFilesUnitCodepoint;
  if (source.system_text && counted_characters)
    return ReadCodepoints(source, count, unit == kZnFilesUnitChar, timeout, r_result);
  if (!IsUnicodeEncoding(source.encoding)) return ReadFixedSize(source, count, unit, timeout, r_result);
  if (!counted_characters) {
    r_result->status = kZnFilesReadError;
    return true;
  }
  return ReadCodepoints(source, count, unit == kZnFilesUnitChar, timeout, r_result);
}

bool ReadUntil(ZnFilesReadSource& source, ZnStringRef terminator, uint32_t count, double timeout,
               ZnFilesReadResult* r_result) {
  bool binary = source.encoding == kZnFileEncodingBinary;
  bool eof_character = ZnStringGetLength(terminator) == 1 && ZnStringGetCharAtIndex(terminator, 0) == 4;
  if (eof_character && !source.process && !source.standard_input) return ReadToTheEnd(source, r_result);
  if (eof_character && binary) terminator = kZnEmptyString;
  if (IsCodepointStream(source)) return ReadCodepointsUntil(source, terminator, false, count, timeout, r_result);
  Buffer<uint8_t> native;
  bool representable = NativeTerminator(terminator, &native);
  if (!representable && ZnErrorIsPending()) return false;
  ByteTerminator bytes = {native.data(), native.size(), false, !representable};
  return ReadBytesUntil(source, bytes, count, timeout, r_result);
}

// Every read delivers a value: the empty text when it read nothing.
bool Delivered(bool ok, ZnFilesReadResult* r_result) {
  if (ok && r_result->value == nullptr) r_result->value = ZnValueRetain(kZnEmptyString);
  return ok;
}

}  // namespace

bool ZnFilesReadFor(ZnFilesReadSource& source, uint32_t count, uint32_t unit, double timeout,
                    ZnFilesReadResult* r_result) {
  *r_result = ZnFilesReadResult{};
  return Delivered(ReadFor(source, count, unit, timeout, r_result), r_result);
}

bool ZnFilesReadUntil(ZnFilesReadSource& source, ZnStringRef terminator, uint32_t count, double timeout,
                      ZnFilesReadResult* r_result) {
  *r_result = ZnFilesReadResult{};
  return Delivered(ReadUntil(source, terminator, count, timeout, r_result), r_result);
}
