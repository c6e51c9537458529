// The templates: one default object per type, made at engine start-up and
// made again by the template reset.
#include "editing/templates.h"

#include <new>

#include "engine/engine_globals.h"
#include "objects/audio_clip.h"
#include "objects/button.h"
#include "objects/eps.h"
#include "objects/player.h"
#include "objects/video_clip.h"
#include "objects/dispatch.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/graphic.h"
#include "objects/group.h"
#include "objects/image.h"
#include "objects/object.h"
#include "objects/scrollbar.h"
#include "objects/stack.h"

namespace {

// Null means an unknown slot or a failed creation. The caller stores the result in the slot, which
// ZnObjectsResetTemplateSlot later deletes.
ZnObject* MakeTemplate(int32_t slot) {
  ZnObject* made = nullptr;
  switch (slot) {
    case kZnTemplateStack: {
      ZnStack* stack = nullptr;
      if (ZnModeCreateStack(&stack)) made = stack;
      break;
    }
    case kZnTemplateGroup: made = new (std::nothrow) ZnGroup; break;
    case kZnTemplateCard: made = new (std::nothrow) ZnCard; break;
    case kZnTemplateButton: made = new (std::nothrow) ZnButton; break;
    case kZnTemplateScrollbar: made = new (std::nothrow) ZnScrollbar; break;
    case kZnTemplateField: made = new (std::nothrow) ZnField; break;
    case kZnTemplateAudioClip: made = new (std::nothrow) ZnAudioClip; break;
    case kZnTemplateVideoClip: made = new (std::nothrow) ZnVideoClip; break;
    case kZnTemplatePlayer: made = new (std::nothrow) ZnPlayer; break;
    case kZnTemplateEps: made = new (std::nothrow) ZnEps; break;
    case kZnTemplateImage: made = new (std::nothrow) ZnImage; break;
    case kZnTemplateGraphic: made = new (std::nothrow) ZnGraphic; break;
    default: break;
  }
  // A template belongs to no stack: its copies take the default stack.
  if (made != nullptr) made->SetParent(nullptr);
  return made;
}

}  // namespace

// Only a missing stack or card template stops the work. Another type that cannot be made leaves
// its slot null, and ZnObjectsTemplate then returns null for it. Since filled slots are skipped, a
// repeated call makes only what is still missing.
bool ZnObjectsCreateTemplates() {
  for (int32_t slot = 0; slot < static_cast<int32_t>(kZnTemplateCount); ++slot) {
    if (Zntemplates[slot] != nullptr) continue;
    Zntemplates[slot] = MakeTemplate(slot);
    if (Zntemplates[slot] == nullptr && (slot == kZnTemplateStack || slot == kZnTemplateCard)) return false;
  }
  return true;
}

// The table must stay in code order, since the index is the code less 4: code 8 reads entry 4, the
// field.
int32_t ZnObjectsTemplateSlotOfResetCode(uint32_t code) {
  static constexpr int32_t kSlots[] = {kZnTemplateAudioClip, kZnTemplateButton,  kZnTemplateCard,
                                       kZnTemplateEps,       kZnTemplateField,   kZnTemplateGraphic,
                                       kZnTemplateGroup,     kZnTemplateImage,   kZnTemplatePlayer,
                                       kZnTemplateScrollbar, kZnTemplateStack,   kZnTemplateVideoClip};
  // The range is tested before the subtraction, because an unsigned code below 4 would wrap to a
  // huge index.
  return code >= 4 && code <= 15 ? kSlots[code - 4] : -1;
}

// This numbering has its own order and is not interchangeable with the reset codes: source 8 reads
// entry 1, the card, while reset code 8 is the field.
int32_t ZnObjectsTemplateSlotOfChunkSource(uint32_t source) {
  static constexpr int32_t kSlots[] = {kZnTemplateButton,    kZnTemplateCard,      kZnTemplateField,
                                       kZnTemplateGroup,     kZnTemplateImage,     kZnTemplateGraphic,
                                       kZnTemplateEps,       kZnTemplateScrollbar, kZnTemplateAudioClip,
                                       kZnTemplateVideoClip, kZnTemplatePlayer,    kZnTemplateStack};
  return source >= 7 && source <= 18 ? kSlots[source - 7] : -1;
}

// Several types can share one template, as 50 and 51 do with the button. Cards, stacks and clips
// have no case here and are reached through the other two lookups.
int32_t ZnObjectsTemplateSlotOfType(uint32_t type) {
  switch (type) {
    case 45:
    case kZnObjectTypeGroup: return kZnTemplateGroup;
    case 50:
    case 51: return kZnTemplateButton;
    case 52: return kZnTemplateScrollbar;
    case 53: return kZnTemplatePlayer;
    case 54: return kZnTemplateImage;
    case 55: return kZnTemplateGraphic;
    case 56: return kZnTemplateEps;
    case 60: return kZnTemplateField;
    default: return -1;
  }
}

// Pointers obtained earlier from ZnObjectsTemplate for this slot are invalid afterwards. An empty
// slot is fine, since deleting null does nothing.
void ZnObjectsResetTemplateSlot(int32_t slot) {
  if (slot < 0 || slot >= static_cast<int32_t>(kZnTemplateCount)) return;
  delete Zntemplates[slot];
  Zntemplates[slot] = MakeTemplate(slot);
}

// Accepts the -1 of the slot lookups, so their result can be passed on unchecked.
ZnObject* ZnObjectsTemplate(int32_t slot) {
  if (slot < 0 || slot >= static_cast<int32_t>(kZnTemplateCount)) return nullptr;
  return ZnObject::From(Zntemplates[slot]);
}
