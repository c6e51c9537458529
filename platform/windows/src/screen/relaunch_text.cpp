// The parts of the single-instance hand-over that are only bytes and text:
// the instance record, the lock file names, the text a start hands over, the
// words the receiving instance makes of it and the reading of a request.
#include <cstdio>
#include <cstring>

#include "engine/digest.h"
#include "windows/relaunch.h"

namespace {

// Packs the instance record, lock file names, command text and requests into bytes and text, and
// unpacks them. ZnInstanceRecordMake fills the identity and key digest; the lock file prefix is
// spelled from those two, the file name adds a process id, and the socket name is made from the
// file name. ZnRelaunchCommandText joins arguments in the form that ZnRelaunchSplitWords takes
// apart. Binary words go lowest byte first through PutWord and GetWord, whatever the machine's own
// byte order. The functions share no state.
void PutWord(uint8_t* at, uint32_t word) {
  at[0] = static_cast<uint8_t>(word);
  at[1] = static_cast<uint8_t>(word >> 8);
  at[2] = static_cast<uint8_t>(word >> 16);
  at[3] = static_cast<uint8_t>(word >> 24);
}

uint32_t GetWord(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

void DigestWords(const void* bytes, size_t length, uint32_t r_words[4]) {
  uint8_t digest[kZnMD5DigestSize];
  ZnMD5Context context;
  ZnMD5Init(&context);
  // The digest takes 32-bit counts: a longer text goes in parts.
  const uint8_t* at = static_cast<const uint8_t*>(bytes);
  while (length > 0) {
    // A part is at most 1 GiB, so a text of 2.5 GiB goes in as 1, 1 and 0.5 GiB, and the digest is
    // the same as for one piece.
    uint32_t part = length > 0x40000000u ? 0x40000000u : static_cast<uint32_t>(length);
    ZnMD5Update(&context, at, part);
    at += part;
    length -= part;
  }
  ZnMD5Final(&context, digest);
  for (int i = 0; i < 4; ++i) r_words[i] = GetWord(digest + 4 * i);
}

bool IsWhite(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// UTF-8 to UTF-16; a byte that starts no whole sequence stands for itself.
void AppendUtf8(const std::string& text, std::u16string* r_out) {
  size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms and 0xF5 upward would pass
    // U+10FFFF, so all of these get no extra bytes.
    size_t extra = byte >= 0xF0 && byte < 0xF5 ? 3 : byte >= 0xE0 && byte < 0xF0 ? 2 : byte >= 0xC2 && byte < 0xE0 ? 1 : 0;
    uint32_t code = extra == 3 ? byte & 0x07u : extra == 2 ? byte & 0x0Fu : byte & 0x1Fu;
    bool whole = extra > 0 && extra < text.size() - i;
    for (size_t k = 1; whole && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) whole = false;
      code = code << 6 | (next & 0x3Fu);
    }
    // ASCII takes this path too, since extra is 0 for it. After a broken sequence only one byte is
    // consumed, so its other bytes are examined afresh: a lone 0xE9 becomes U+00E9.
    if (!whole || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
      r_out->push_back(static_cast<char16_t>(byte));
      i += 1;
      continue;
    }
    if (code >= 0x10000) {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
      code -= 0x10000;
      r_out->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      r_out->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      r_out->push_back(static_cast<char16_t>(code));
    }
    i += extra + 1;
  }
}

}  // namespace

void ZnInstanceRecordEncode(const ZnInstanceRecord& record, uint8_t r_bytes[kZnInstanceRecordSize]) {
  for (int i = 0; i < 4; ++i) PutWord(r_bytes + 4 * i, record.identity[i]);
  for (int i = 0; i < 4; ++i) PutWord(r_bytes + 16 + 4 * i, record.key_digest[i]);
  PutWord(r_bytes + 32, record.start_time);
  PutWord(r_bytes + 36, record.process_id);
  PutWord(r_bytes + 40, record.window);
  // The last word is written as zero whatever record.reserved holds.
  PutWord(r_bytes + 44, 0);
}

bool ZnInstanceRecordDecode(const uint8_t* bytes, size_t count, ZnInstanceRecord* r_record) {
  // Just the exact size is accepted, and r_record stays untouched on failure.
  if (bytes == nullptr || count != kZnInstanceRecordSize) return false;
  ZnInstanceRecord record;
  for (int i = 0; i < 4; ++i) record.identity[i] = GetWord(bytes + 4 * i);
  for (int i = 0; i < 4; ++i) record.key_digest[i] = GetWord(bytes + 16 + 4 * i);
  record.start_time = GetWord(bytes + 32);
  record.process_id = GetWord(bytes + 36);
  record.window = GetWord(bytes + 40);
  record.reserved = GetWord(bytes + 44);
  *r_record = record;
  return true;
}

// With a file, the identity is its device and inode; without one it is the digest of the path,
// which must then not be null. Start time, process id and window are not filled in here.
void ZnInstanceRecordMake(const ZnInstanceFile* file, const char* executable_path, const uint8_t* key,
                          size_t key_length, ZnInstanceRecord* r_record) {
  ZnInstanceRecord record;
  if (file != nullptr) {
    record.identity[0] = static_cast<uint32_t>(file->device);
    record.identity[1] = static_cast<uint32_t>(file->inode >> 32);
    record.identity[2] = static_cast<uint32_t>(file->inode);
    record.identity[3] = 0;
  } else {
    DigestWords(executable_path, std::strlen(executable_path), record.identity);
  }
  DigestWords(key, key_length, record.key_digest);
  *r_record = record;
}

std::string ZnRelaunchLockFilePrefix(const ZnInstanceRecord& record) {
  // Room for "._", eight words of eight hex digits, the closing "_" and the terminating zero.
  char name[2 + 8 * 8 + 2];
  std::snprintf(name, sizeof name, "._%08x%08x%08x%08x%08x%08x%08x%08x_", record.identity[0], record.identity[1],
                record.identity[2], record.identity[3], record.key_digest[0], record.key_digest[1],
                record.key_digest[2], record.key_digest[3]);
  return name;
}

std::string ZnRelaunchLockFileName(const ZnInstanceRecord& record, uint32_t process_id) {
  char number[16];
  std::snprintf(number, sizeof number, "%08x.pid", process_id);
  return ZnRelaunchLockFilePrefix(record) + number;
}

std::string ZnRelaunchSocketName(const std::string& lock_file_name) {
  std::string name = lock_file_name;
  // A name without the ".pid" ending keeps all its characters and just gains ".sock".
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".pid") == 0) name.resize(name.size() - 4);
  return name + ".sock";
}

bool ZnRelaunchIsLockFileOf(const std::string& name, const std::string& prefix) {
  // The size test comes first, so the compare from size - 4 cannot start before the text. The
  // eight characters between prefix and ending are not examined.
  return name.size() == prefix.size() + 8 + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - 4, 4, ".pid") == 0;
}

std::u16string ZnRelaunchCommandText(const std::vector<std::string>& arguments) {
  std::u16string text;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) text.push_back(u' ');
    std::u16string word;
    AppendUtf8(arguments[i], &word);
    // An empty argument is written as a pair of quotes, and one with white space is quoted: C:\a b
    // becomes "C:/a b".
    bool quote = word.empty();
    for (char16_t& c : word) {
      if (c == u'\\') c = u'/';
      if (IsWhite(c)) quote = true;
    }
    if (quote) text.push_back(u'"');
    text += word;
    if (quote) text.push_back(u'"');
  }
  return text;
}

// Quotes count just at the start of a word, and an unclosed one runs to the end of the text. For
// example, a "b c"d gives the words a, b c and d.
std::vector<std::u16string> ZnRelaunchSplitWords(const char16_t* text, size_t length) {
  std::vector<std::u16string> words;
  size_t i = 0;
  auto at = [&](size_t k) { return text[k] == u'\\' ? u'/' : text[k]; };
  while (i < length) {
    while (i < length && IsWhite(at(i))) ++i;
    if (i >= length) break;
    std::u16string word;
    if (at(i) == u'"') {
      ++i;
      while (i < length && at(i) != u'"') word.push_back(at(i++));
      // The closing quote goes; what follows starts the next word.
      if (i < length) ++i;
    } else {
      while (i < length && !IsWhite(at(i))) word.push_back(at(i++));
    }
    // Empty quotes add no word.
    if (!word.empty()) words.push_back(std::move(word));
  }
  return words;
}

// Returns 1 for a whole request, 0 while bytes are still to come and -1 for a length that cannot
// be right. The outputs are written just for 1.
int ZnRelaunchReadRequest(const uint8_t* bytes, size_t count, uint32_t* r_code, std::u16string* r_text) {
  if (count < 8) return 0;
  uint32_t code = GetWord(bytes);
  uint32_t byte_count = GetWord(bytes + 4);
  if (byte_count % 2 != 0 || byte_count > kZnRelaunchMaximumText) return -1;
  // Subtracting from count, known to be at least 8 here, avoids a sum that could overflow.
  if (count - 8 < byte_count) return 0;
  // Bytes beyond the request are no part of it.
  std::u16string text(byte_count / 2, u'\0');
  for (size_t k = 0; k < text.size(); ++k)
    text[k] = static_cast<char16_t>(bytes[8 + 2 * k] | bytes[8 + 2 * k + 1] << 8);
  *r_code = code;
  *r_text = std::move(text);
  return 1;
}
