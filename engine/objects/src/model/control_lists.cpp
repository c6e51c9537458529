/*
 * Builds text one line at a time in a single mutable string, which Add creates on first use and
 * Finish hands over. AddChildren feeds Add from a group's ring and recurses for nested groups. Any
 * failure in Add sets failed_ for good, so later calls to Add and Finish return false.
 */
#include "model/control_lists.h"

#include "objects/group.h"
#include "objects/object.h"
#include "model/rings.h"

ZnControlLines::~ZnControlLines() {
  if (text_ != nullptr) ZnValueRelease(text_);
}

bool ZnControlLines::Add(ZnObject* object) {
  if (failed_) return false;
  // The newline goes before every line but the first, so ids 5 and 9 give "5\n9" with no trailing
  // newline.
  const bool first = text_ == nullptr;
  if (first && !ZnStringCreateMutable(0, &text_)) return !(failed_ = true);
  bool ok = first || ZnStringAppendChar(text_, '\n');
  if (ok && ids_) {
    ZnStringRef id = nullptr;
    ok = ZnStringFormat(&id, "%d", static_cast<int32_t>(object->GetId())) && ZnStringAppend(text_, id);
    if (id != nullptr) ZnValueRelease(id);
  } else if (ok) {
    ZnStringRef name = nullptr;
    ok = object->FormatName(kZnPropertyShortName, &name) && ZnStringAppend(text_, name);
    if (name != nullptr) ZnValueRelease(name);
  }
  if (!ok) failed_ = true;
  return ok;
}

bool ZnControlLines::AddChildren(ZnObject* group_object, bool deep) {
  ZnGroup* group = ZnGroup::From(group_object);
  // A non-group simply has no children, so the deep recursion can pass every child here untested.
  if (group == nullptr) return !failed_;
  return ZnRingEach(static_cast<ZnObject*>(group->GetChildren()), [&](ZnObject* child) {
    if (!Add(child)) return false;
    return !deep || AddChildren(child, true);
  });
}

bool ZnControlLines::Finish(ZnStringRef* r_text) {
  if (failed_) return false;
  if (text_ == nullptr) {
    *r_text = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    return true;
  }
  // Clearing text_ before the hand-over keeps the destructor from releasing the string a second
  // time.
  ZnStringRef text = text_;
  text_ = nullptr;
  return ZnStringCopyAndRelease(text, r_text);
}
