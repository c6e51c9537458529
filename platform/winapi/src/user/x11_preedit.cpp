// The composed text of each window as characters, with the caret among
// them; the window's input context gets it as UTF-16.
#include "user/x11_preedit.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>

#include "winapi/imm.h"

namespace {

// Turns the input method's editing steps into a composition string per window and tells the window
// about them. The callbacks lead to the start, draw, caret and done functions, which change the
// window's entry in one shared map and bring its input context up to date before they post a
// message, so that a handler reads the new state. Committed text takes a separate path, which
// empties the composed text and posts a result. Text and caret are counted in whole characters and
// become UTF-16 only on the way out. The map has no lock, so calls must not overlap across
// threads.
struct Preedit {
  bool composing = false;
  std::u32string text;
  size_t caret = 0;
};

// Bounds both the text held for a window and one committed string. It counts characters, so the
// UTF-16 form can reach 8192 units when each needs a surrogate pair.
constexpr size_t kMaximumCharacters = 4096;

std::map<HWND, Preedit>& Preedits() {
  static std::map<HWND, Preedit> preedits;
  return preedits;
}

// At most `limit` characters of UTF-8, a bad byte standing for U+FFFD.
std::u32string DecodeUtf8(const char* bytes, size_t length, size_t limit) {
  std::u32string characters;
  size_t at = 0;
  while (at < length && characters.size() < limit) {
    const unsigned char lead = static_cast<unsigned char>(bytes[at]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14, so
    // three; 0xF0 >> 3 is 30, so four. A stray continuation byte such as 0x82 gives 0 and counts
    // as bad.
    size_t count = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    char32_t value = count == 1 ? lead : count == 2 ? lead & 0x1F : count == 3 ? lead & 0x0F : lead & 0x07;
    // Checked before the loop, so that a sequence cut off at the end is never read past the
    // buffer. For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
    bool good = count != 0 && at + count <= length;
    for (size_t i = 1; good && i < count; ++i) {
      const unsigned char next = static_cast<unsigned char>(bytes[at + i]);
      good = (next & 0xC0) == 0x80;
      value = (value << 6) | (next & 0x3F);
    }
    if (!good || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      // Only one byte is skipped, so that a good character right after a broken lead survives: E2
      // 41 gives U+FFFD and then "A".
      characters += U'\uFFFD';
      ++at;
      continue;
    }
    characters += value;
    at += count;
  }
  return characters;
}

// The caret has to be converted as well as the text: with U+1F600 followed by "a" and the caret at
// 1, the cursor is 2, because the first character takes two units.
void Publish(HWND window, const Preedit& preedit) {
  std::u16string units;
  uint32_t cursor = 0;
  for (size_t i = 0; i < preedit.text.size(); ++i) {
    if (i == preedit.caret) cursor = static_cast<uint32_t>(units.size());
    const char32_t c = preedit.text[i];
    if (c >= 0x10000) {
      // For U+1F600 the rest is 0xF600: its upper ten bits 0x3D give 0xD83D, its lower ten 0x200
      // give 0xDE00.
      units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      units += static_cast<char16_t>(c);
    }
  }
  // The loop stops before the end position, so a caret behind the last character, or in an empty
  // text, is set here.
  if (preedit.caret >= preedit.text.size()) cursor = static_cast<uint32_t>(units.size());
  ZnImmSetComposition(window, units.data(), units.size(), cursor);
}

}  // namespace

int ZnX11PreeditStart(HWND window) {
  Preedit& preedit = Preedits()[window];
  preedit = Preedit{};
  preedit.composing = true;
  ZnImmClearComposition(window);
  PostMessageW(window, WM_IME_STARTCOMPOSITION, 0, 0);
  return -1;
}

void ZnX11PreeditDraw(HWND window, const XIMPreeditDrawCallbackStruct* draw) {
  if (draw == nullptr) return;
  Preedit& preedit = Preedits()[window];
  // Set here too, so that a draw without a start before it still counts as composing.
  preedit.composing = true;
  std::u32string replacement;
  if (draw->text != nullptr) {
    const XIMText* text = draw->text;
    if (text->encoding_is_wchar) {
      for (size_t i = 0; text->string.wide_char != nullptr && i < text->length; ++i)
        replacement += static_cast<char32_t>(text->string.wide_char[i]);
    } else if (text->string.multi_byte != nullptr) {
      const char* bytes = text->string.multi_byte;
      // The length of an XIMText counts characters, so the byte length is found from the
      // terminating zero and the count serves as the limit.
      replacement = DecodeUtf8(bytes, std::char_traits<char>::length(bytes), text->length);
    }
  }
  const size_t size = preedit.text.size();
  // Both ends are clamped because replace throws when the start is beyond the text. With 5
  // characters, a change at 4 of length 3 replaces just the last one.
  const size_t first = std::min<size_t>(draw->chg_first < 0 ? 0 : static_cast<size_t>(draw->chg_first), size);
  const size_t count = std::min<size_t>(draw->chg_length < 0 ? 0 : static_cast<size_t>(draw->chg_length), size - first);
  preedit.text.replace(first, count, replacement);
  // Cut before the caret is clamped, so that the caret cannot point behind the shortened text.
  if (preedit.text.size() > kMaximumCharacters) preedit.text.resize(kMaximumCharacters);
  preedit.caret = std::min<size_t>(draw->caret < 0 ? 0 : static_cast<size_t>(draw->caret), preedit.text.size());
  Publish(window, preedit);
  PostMessageW(window, WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_CURSORPOS);
}

void ZnX11PreeditCaret(HWND window, XIMPreeditCaretCallbackStruct* caret) {
  if (caret == nullptr) return;
  Preedit& preedit = Preedits()[window];
  const size_t size = preedit.text.size();
  size_t position = std::min(preedit.caret, size);
  switch (caret->direction) {
    case XIMForwardChar:
      position = std::min(position + 1, size);
      break;
    case XIMBackwardChar:
      position = position > 0 ? position - 1 : 0;
      break;
    case XIMLineStart:
      position = 0;
      break;
    case XIMLineEnd:
      position = size;
      break;
    case XIMAbsolutePosition:
      position = std::min<size_t>(caret->position < 0 ? 0 : static_cast<size_t>(caret->position), size);
      break;
    // Other directions leave the caret where it is, but the position is still answered and
    // published.
    default:
      break;
  }
  preedit.caret = position;
  caret->position = static_cast<int>(position);
  Publish(window, preedit);
  PostMessageW(window, WM_IME_COMPOSITION, 0, GCS_CURSORPOS);
}

void ZnX11PreeditDone(HWND window) {
  Preedit& preedit = Preedits()[window];
  // Read before the reset below. When a commit has already emptied the text, no further change
  // message is needed, only the end.
  const bool had_text = !preedit.text.empty();
  preedit = Preedit{};
  ZnImmClearComposition(window);
  if (had_text) PostMessageW(window, WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_CURSORPOS);
  PostMessageW(window, WM_IME_ENDCOMPOSITION, 0, 0);
}

bool ZnX11PreeditComposing(HWND window) {
  // Uses find, since indexing would add an entry for each window that is merely asked about.
  auto found = Preedits().find(window);
  return found != Preedits().end() && found->second.composing;
}

bool ZnX11PreeditCommit(HWND window, const char* utf8, size_t length) {
  if (!ZnX11PreeditComposing(window)) return false;
  return ZnX11PreeditPostResult(window, utf8, length);
}

bool ZnX11PreeditPostResult(HWND window, const char* utf8, size_t length) {
  if (window == nullptr || utf8 == nullptr || length == 0) return false;
  auto found = Preedits().find(window);
  if (found != Preedits().end()) {
    // The composing flag stays as it was: the end of the composition is still reported by
    // ZnX11PreeditDone.
    found->second.text.clear();
    found->second.caret = 0;
  }
  const std::u32string characters = DecodeUtf8(utf8, length, kMaximumCharacters);
  std::u16string units;
  for (char32_t c : characters) {
    if (c >= 0x10000) {
      units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      units += static_cast<char16_t>(c);
    }
  }
  ZnImmClearComposition(window);
  // Both changes to the input context come before the message, so the handler finds the result and
  // no old composition.
  ZnImmSetResult(window, units.data(), units.size());
  PostMessageW(window, WM_IME_COMPOSITION, 0, GCS_RESULTSTR | GCS_COMPSTR | GCS_CURSORPOS);
  return true;
}

// For a window that goes away; otherwise a later window with the same handle value would inherit
// its entry.
void ZnX11PreeditForget(HWND window) { Preedits().erase(window); }

// The client pointer is the window handle itself, not the address of one, so nothing has to be
// kept alive for the callbacks.
int ZnX11PreeditStartCallback(XIC, XPointer client, XPointer) {
  return ZnX11PreeditStart(reinterpret_cast<HWND>(client));
}
int ZnX11PreeditDoneCallback(XIC, XPointer client, XPointer) {
  ZnX11PreeditDone(reinterpret_cast<HWND>(client));
  return 0;
}
int ZnX11PreeditDrawCallback(XIC, XPointer client, XPointer call) {
  ZnX11PreeditDraw(reinterpret_cast<HWND>(client), reinterpret_cast<const XIMPreeditDrawCallbackStruct*>(call));
  return 0;
}
int ZnX11PreeditCaretCallback(XIC, XPointer client, XPointer call) {
  ZnX11PreeditCaret(reinterpret_cast<HWND>(client), reinterpret_cast<XIMPreeditCaretCallbackStruct*>(call));
  return 0;
}
