// The registry of the classes a stack holds.
#include "objects/stack_children.h"

#include "objects/control.h"
#include "objects/stack_file.h"

namespace {

// Ties a tag in the stack file to the ring of the stack that objects with that tag belong to.
struct ChildTag {
  uint8_t tag;
  ZnStackChildList list;
};

// The position of a tag here is also its slot in g_classes. A new kind of child needs a row here
// before its class can be registered.
constexpr ChildTag kChildTags[] = {
    {kZnStackFileTagCard, kZnStackChildCards},           {kZnStackFileTagGroup, kZnStackChildControls},
    {kZnStackFileTagButton, kZnStackChildControls},      {kZnStackFileTagField, kZnStackChildControls},
    {kZnStackFileTagImage, kZnStackChildControls},       {kZnStackFileTagScrollbar, kZnStackChildControls},
    {kZnStackFileTagMagnifier, kZnStackChildControls},   {kZnStackFileTagColorPalette, kZnStackChildControls},
    {kZnStackFileTagGraphic, kZnStackChildControls},     {kZnStackFileTagEps, kZnStackChildControls},
    {kZnStackFileTagAudioClip, kZnStackChildAudioClips}, {kZnStackFileTagVideoClip, kZnStackChildVideoClips},
    {kZnStackFileTagPlayer, kZnStackChildControls},      {kZnStackFileTagWidget, kZnStackChildControls},
};
constexpr uint32_t kChildTagCount = sizeof(kChildTags) / sizeof(kChildTags[0]);

// One registration per child tag, in the order of the table.
const ZnStackChildClass* g_classes[kChildTagCount] = {};

// Gives -1 for a tag that is not in the table, so callers have to test the result before using it
// as an index.
int32_t SlotOf(uint8_t tag) {
  for (uint32_t i = 0; i < kChildTagCount; ++i) {
    if (kChildTags[i].tag == tag) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

ZnStackChildList ZnStackChildListForTag(uint8_t tag) {
  int32_t slot = SlotOf(tag);
  return slot < 0 ? kZnStackChildNone : kChildTags[slot].list;
}

// Only the pointer is kept, so the class must outlive its registration. A second class for the
// same tag replaces the first, and an unknown tag is ignored.
void ZnStackRegisterChildClass(const ZnStackChildClass* child_class) {
  int32_t slot = SlotOf(child_class->tag);
  if (slot >= 0) g_classes[slot] = child_class;
}

void ZnStackUnregisterChildClass(const ZnStackChildClass* child_class) {
  int32_t slot = SlotOf(child_class->tag);
  // The slot is cleared only if it still holds this very class, so a late call cannot remove its
  // replacement.
  if (slot >= 0 && g_classes[slot] == child_class) g_classes[slot] = nullptr;
}

const ZnStackChildClass* ZnStackFindChildClassByTag(uint8_t tag) {
  int32_t slot = SlotOf(tag);
  return slot < 0 ? nullptr : g_classes[slot];
}

const ZnStackChildClass* ZnStackFindChildClassByType(uint32_t type) {
  // Unregistered slots are null and skipped. If two classes shared a type, the one earlier in the
  // table would be found.
  for (const ZnStackChildClass* child_class : g_classes) {
    if (child_class != nullptr && child_class->type == type) return child_class;
  }
  return nullptr;
}

// The new control is in no ring and has no parent set here; the caller owns it.
ZnControl* ZnStackCreateControl(uint8_t tag) {
  const bool is_control = ZnStackChildListForTag(tag) == kZnStackChildControls;
  const ZnStackChildClass* child_class = is_control ? ZnStackFindChildClassByTag(tag) : nullptr;
  ZnObject* made = child_class == nullptr ? nullptr : child_class->create();
  ZnControl* control = ZnControl::From(made);
  // An object that turns out not to be a control is deleted here, as the caller gets null and
  // could not free it.
  if (control == nullptr) delete made;
  return control;
}
