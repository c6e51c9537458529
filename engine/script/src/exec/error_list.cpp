// Script error lists.
#include "script/error_list.h"

#include <new>

#include "engine/engine_globals.h"
#include "script/script_cursor.h"

ZnErrorList* Znparseerrors = nullptr;
ZnErrorList* Znexecerrors = nullptr;
int32_t Znerrorsuppression = 0;

ZnErrorList::~ZnErrorList() { ZnValueReleaseInline(text_); }

void ZnErrorList::Add(uint16_t number, uint16_t line, uint16_t column, ZnStringRef hint) {
  if (Znerrorsuppression > 0 || Znerrorsuppressdepth > 0 || locked_) return;
  // The first position is kept even when the list is full.
  if (line != 0 && first_line_ == 0) {
    first_line_ = line;
    first_column_ = column;
  }
  if (count_ >= kMaximumLines) return;

  ZnStringRef text;
  bool made;
  uint32_t hint_length = hint == nullptr ? 0 : ZnStringGetLength(hint);
  if (hint_length == 0) {
    made = ZnStringFormat(&text, "%d,%d,%d", number, line, column);
  } else {
    uint32_t cut = 0;
    while (cut < hint_length && ZnStringGetCharAtIndex(hint, cut) != '\n') ++cut;
    ZnRange range = {0, cut};
    made = ZnStringFormat(&text, "%d,%d,%d,%*@", number, line, column, &range, hint);
  }
  if (!made) {
    // Nothing can be reported about a list that cannot grow.
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueReleaseInline(error);
    return;
  }
  if (AppendLine(text)) count_ += 1;
  ZnValueReleaseInline(text);
}

bool ZnErrorList::AppendLine(ZnStringRef line) {
  if (text_ == nullptr && !ZnStringCreateMutable(0, &text_)) return false;
  if (ZnStringGetLength(text_) != 0 && !ZnStringAppendNativeChar(text_, '\n')) return false;
  return ZnStringAppend(text_, line);
}

void ZnErrorList::AddWithCString(uint16_t number, uint16_t line, uint16_t column, const char* hint) {
  ZnStringRef text = nullptr;
  if (hint != nullptr && !ZnStringCreateWithCString(hint, &text)) text = nullptr;
  Add(number, line, column, text);
  ZnValueReleaseInline(text);
}

void ZnErrorList::AddWithNumber(uint16_t number, uint16_t line, uint16_t column, uint32_t hint) {
  ZnStringRef text = nullptr;
  if (!ZnStringFormat(&text, "%u", hint)) text = nullptr;
  Add(number, line, column, text);
  ZnValueReleaseInline(text);
}

void ZnErrorList::AddAtScriptCursor(uint16_t number, ZnScriptCursor& cursor) {
  uint32_t column = cursor.Column();
  uint32_t length = cursor.TokenLength();
  uint16_t at = static_cast<uint16_t>(length < column ? column - length : 1);
  Add(number, cursor.Line(), at, cursor.GetTokenString());
}

void ZnErrorList::SetText(ZnStringRef text, bool lock) {
  ZnStringRef copy;
  if (!ZnStringMutableCopy(text, &copy)) return;
  ZnValueReleaseInline(text_);
  text_ = copy;
  locked_ = lock;
}

bool ZnErrorList::CopyText(ZnStringRef* r_text) const {
  if (text_ == nullptr) {
    *r_text = ZnValueRetainInline(kZnEmptyString);
    return true;
  }
  return ZnStringCopy(text_, r_text);
}

void ZnErrorList::GetLineAndColumn(uint16_t* r_line, uint16_t* r_column) const {
  *r_line = first_line_;
  *r_column = first_column_;
}

void ZnErrorList::Clear() {
  ZnValueReleaseInline(text_);
  text_ = nullptr;
  first_line_ = first_column_ = count_ = 0;
  locked_ = false;
}

ZnErrorList::Snapshot ZnErrorList::Save() const {
  Snapshot snapshot;
  snapshot.length = text_ != nullptr ? ZnStringGetLength(text_) : 0;
  snapshot.count = count_;
  snapshot.first_line = first_line_;
  snapshot.first_column = first_column_;
  return snapshot;
}

void ZnErrorList::Restore(const Snapshot& snapshot) {
  uint32_t length = text_ != nullptr ? ZnStringGetLength(text_) : 0;
  // A list cleared or replaced in the meantime has nothing of the trial
  // left to drop.
  if (length <= snapshot.length || count_ < snapshot.count) return;
  if (!ZnStringRemove(text_, ZnRange{snapshot.length, length - snapshot.length})) {
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueReleaseInline(error);
    return;
  }
  count_ = snapshot.count;
  first_line_ = snapshot.first_line;
  first_column_ = snapshot.first_column;
}

bool ZnErrorListsInitialize() {
  Znparseerrors = new (std::nothrow) ZnErrorList();
  Znexecerrors = new (std::nothrow) ZnErrorList();
  Znerrorsuppression = 0;
  if (Znparseerrors != nullptr && Znexecerrors != nullptr) return true;
  ZnErrorListsFinalize();
  return ZnErrorThrowOutOfMemory();
}

void ZnErrorListsFinalize() {
  delete Znparseerrors;
  delete Znexecerrors;
  Znparseerrors = Znexecerrors = nullptr;
}
