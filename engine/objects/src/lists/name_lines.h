// A text of one line per object, each the object's name in a name form:
// what the stack and card lists and the dispatcher answer when asked for
// the names of what they hold.
#pragma once

#include <cstdint>

#include "foundation/foundation.h"
#include "objects/object.h"

class ZnNameLines {
 public:
  ZnNameLines() = default;
  ~ZnNameLines() {
    if (text_ != nullptr) ZnValueRelease(text_);
  }
  ZnNameLines(const ZnNameLines&) = delete;
  ZnNameLines& operator=(const ZnNameLines&) = delete;

  // Appends the object's name form as a line; false when memory runs out.
  bool Add(ZnObject* object, uint32_t form) {
    if (text_ == nullptr && !ZnStringCreateMutable(0, &text_)) return false;
    ZnStringRef name = nullptr;
    bool added = object->FormatName(form, &name) && (!has_lines_ || ZnStringAppendChar(text_, '\n')) &&
                 ZnStringAppend(text_, name);
    if (name != nullptr) ZnValueRelease(name);
    has_lines_ = true;
    return added;
  }
  // The lines (empty for none).
  bool Finish(ZnStringRef* r_text) {
    if (text_ == nullptr) {
      *r_text = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
      return true;
    }
    ZnStringRef text = text_;
    text_ = nullptr;
    return ZnStringCopyAndRelease(text, r_text);
  }

 private:
  ZnStringRef text_ = nullptr;
  bool has_lines_ = false;
};
