// What the object model and the other stacks look up in a stack: cards and
// controls by id (through the id cache), controls by name, objects across
// the stack family and the loaded stacks, stacks by name, and counts; and
// the walk of a stack's children.
#include "engine/cstring_utilities.h"
#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/card.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "objects/dispatch.h"

namespace {

// The type code of backgrounds in counts.
constexpr uint32_t kTypeBackground = 45;

bool HasType(const ZnObject* object, uint32_t type) { return ZnObjectTypeMatches(object->GetType(), type); }

// The first object of a tree that has the type and the id, or the name.
class Finder : public ZnObjectVisitor {
 public:
  // A name, when given, decides alone and the id is ignored; a null name means searching by id.
  Finder(uint32_t type, uint32_t id, ZnNameRef name) : type_(type), id_(id), name_(name) {}
  bool OnObject(ZnObject* object) override {
    // Returning true lets the visit go on, so an object of another type, such as a group around
    // the one sought, does not end the search.
    if (!HasType(object, type_)) return true;
    bool match = name_ != nullptr ? ZnUtilNameMatchesQuoted(name_, object->GetType(), object->GetName())
                                  : object->GetId() == id_;
    if (match) found = object;
    return !match;
  }
  ZnObject* found = nullptr;

 private:
  uint32_t type_;
  uint32_t id_;
  ZnNameRef name_;
};

// Each control, a group with its members when asked.
ZnObject* FindAmongControls(ZnObject* controls, uint32_t type, uint32_t id, ZnNameRef name, bool search_groups) {
  // One finder serves the entire ring. Its found member, not the result of Visit, tells the ring
  // walk when to stop.
  Finder finder(type, id, name);
  ZnRingFirst(controls, [&](ZnObject* control) {
    // Without search_groups a group is visited without its members, so only the group itself can
    // match.
    uint32_t flags = search_groups && control->GetType() == kZnObjectTypeGroup ? uint32_t{kZnVisitChildren} : 0;
    control->Visit(flags, 0, finder);
    return finder.found != nullptr;
  });
  return finder.found;
}

ZnObject* FindClipNamed(ZnObject* clips, ZnNameRef name) {
  return ZnRingFirst(clips, [&](ZnObject* clip) { return ZnUtilNameMatchesQuoted(name, clip->GetType(), clip->GetName()); });
}

// The object in each stack of the family of the stack (its main stack, then
// the main stack's substacks), then in every loaded stack and its
// substacks.
template <typename Find>
ZnObject* FindWidening(ZnStack* stack, Find find) {
  // The nearest match wins. For a substack B of main stack A the order is B, A, A's other
  // substacks, and then each other loaded stack followed by its substacks.
  ZnObject* found = find(stack);
  if (found != nullptr) return found;
  ZnStack* main_stack = stack->GetMainStack();
  auto in_family = [&](ZnStack* family) -> ZnObject* {
    // The starting stack was searched already and is skipped here and among the substacks, which
    // saves a second full walk of its controls.
    ZnObject* hit = family == stack ? nullptr : find(family);
    if (hit != nullptr) return hit;
    ZnRingFirst(family->GetSubstacks(), [&](ZnObject* substack) {
      if (substack != stack) hit = find(static_cast<ZnStack*>(substack));
      return hit != nullptr;
    });
    return hit;
  };
  found = in_family(main_stack);
  if (found != nullptr) return found;
  ZnDispatch* dispatch = ZnDispatch::Get();
  ZnRingFirst(dispatch == nullptr ? nullptr : dispatch->GetStacks(), [&](ZnObject* loaded) {
    // The stack's own family is done, so its main stack is passed over in the list of loaded
    // stacks.
    if (loaded != main_stack) found = in_family(static_cast<ZnStack*>(loaded));
    return found != nullptr;
  });
  return found;
}

bool NameAsNumber(ZnNameRef name, uint16_t* r_number) { return ZnUtilStringToUInt16(ZnNameGetString(name), r_number); }

}  // namespace

// An ordinary visit sees each card by itself and then the controls with what they contain. A visit
// for saving goes into the cards as well and continues with the substacks.
bool ZnStack::VisitChildren(uint32_t flags, uint32_t extra, ZnObjectVisitor& visitor) {
  auto visit = [&](ZnObject* child) { return child->Visit(flags, extra, visitor); };
  if ((flags & kZnVisitForSaving) == 0)
    return ZnRingEach(cards_, [&](ZnObject* card) { return card->VisitSelf(visitor); }) && ZnRingEach(controls_, visit);
  return ZnRingEach(cards_, visit) &&
         ZnRingEach(controls_, [&](ZnObject* control) { return control->GetParent() != this || visit(control); }) &&
         ZnRingEach(substacks_, visit);
}

// The current card is tried first and may also match by its alternative id. The other cards match
// by their own id only.
ZnObject* ZnStack::FindCardById(uint32_t id) {
  if (current_card_ != nullptr && (current_card_->GetId() == id || current_card_->HasAltId(id)))
    return current_card_;
  return ZnRingFirst(cards_, [id](ZnObject* card) { return card->GetId() == id; });
}

ZnObject* ZnStack::FindControlById(uint32_t type, uint32_t id, bool search_groups) {
  if (controls_ == nullptr) return nullptr;
  ZnObject* cached = FindCachedObject(id);
  // The cache is asked by id alone, so the type has to be checked here. On a mismatch the controls
  // are searched as if nothing had been cached.
  if (cached != nullptr && HasType(cached, type)) return cached;
  ZnObject* found = FindAmongControls(controls_, type, id, nullptr, search_groups);
  if (found != nullptr) CacheObject(found);
  return found;
}

// The name must not be null, as the finder would then look for the id 0 passed here.
ZnObject* ZnStack::FindControlByName(uint32_t type, ZnNameRef name) {
  return FindAmongControls(controls_, type, 0, name, true);
}

ZnObject* ZnStack::FindObjectById(uint32_t type, uint32_t id) {
  if (id == 0) return nullptr;
  return FindWidening(this, [type, id](ZnStack* stack) -> ZnObject* {
    // Clips are kept in rings of their own, apart from the controls, so they need a separate
    // lookup in each stack.
    if (type == kZnObjectTypeAudioClip || type == kZnObjectTypeVideoClip) return stack->FindClipById(type, id);
    return stack->FindControlById(type, id, true);
  });
}

ZnObject* ZnStack::FindObjectByName(uint32_t type, ZnNameRef name) {
  int32_t number = 0;
  // A name that reads as a positive number is tried as an id first, across all stacks: "12" finds
  // the object with id 12 before one named "12". "0" and "-3" are looked up as names straight
  // away.
  if (ZnUtilStringToInt32(ZnNameGetString(name), &number) && number > 0) {
    ZnObject* found = FindObjectById(type, static_cast<uint32_t>(number));
    if (found != nullptr) return found;
  }
  return FindWidening(this, [type, name](ZnStack* stack) -> ZnObject* {
    if (type == kZnObjectTypeAudioClip) return FindClipNamed(stack->GetAudioClips(), name);
    if (type == kZnObjectTypeVideoClip) return FindClipNamed(stack->GetVideoClips(), name);
    return stack->FindControlByName(type, name);
  });
}

bool ZnStack::MatchesStackName(ZnNameRef name) {
  if (name == nullptr) return false;
  if (ZnUtilNameMatchesQuoted(name, kZnObjectTypeStack, GetName())) return true;
  // A stack also answers to its file name, which lets callers find a loaded stack by its path.
  if (file_name_ == nullptr || ZnStringIsEmpty(file_name_)) return false;
  ZnNameRef file = nullptr;
  if (!ZnNameCreate(file_name_, &file)) return false;
  bool matches = ZnUtilNameMatchesQuoted(name, kZnObjectTypeStack, file);
  ZnValueRelease(file);
  return matches;
}

// The stack itself is tried first, then its main stack, then the main stack's substacks. A number
// instead selects by position among this stack's own substacks, starting at 1.
ZnStack* ZnStack::FindSubstackByName(ZnNameRef name) {
  if (name == nullptr) return nullptr;
  if (MatchesStackName(name)) return this;
  uint16_t number = 0;
  bool by_number = NameAsNumber(name, &number);
  ZnStack* main_stack = this;
  // For a number the search stays with this stack and does not move up to the main stack.
  if (IsSubstack() && !by_number) {
    main_stack = GetMainStack();
    if (main_stack->MatchesStackName(name)) return main_stack;
  }
  if (by_number && number == 0) return nullptr;
  uint16_t index = 0;
  return From(ZnRingFirst(main_stack->substacks_, [&](ZnObject* substack) {
    // The index advances once per substack: for "2" the first gives 1 and is passed over, the
    // second gives 2 and is returned.
    return by_number ? ++index == number : static_cast<ZnStack*>(substack)->MatchesStackName(name);
  }));
}

// The stack's own family comes before the dispatcher's search, so a substack wins over a loaded
// stack of the same name elsewhere.
ZnStack* ZnStack::FindStackByName(ZnNameRef name) {
  ZnStack* found = FindSubstackByName(name);
  if (found != nullptr) return found;
  ZnDispatch* dispatch = ZnDispatch::Get();
  return dispatch == nullptr ? nullptr : dispatch->FindStackByName(name);
}

ZnStack* ZnStack::FindStackByString(ZnStringRef text) {
  ZnNameRef name = nullptr;
  if (text == nullptr || !ZnNameCreate(text, &name)) return nullptr;
  ZnStack* found = FindStackByName(name);
  ZnValueRelease(name);
  return found;
}

// Id 0 never matches, which keeps stacks without an id from being found by it.
ZnStack* ZnStack::FindSubstackById(uint32_t id) {
  if (id == 0) return nullptr;
  if (HasAltId(id)) return this;
  return From(ZnRingFirst(GetMainStack()->substacks_, [id](ZnObject* substack) { return substack->HasAltId(id); }));
}

ZnStack* ZnStack::FindStackById(uint32_t id) {
  ZnStack* found = FindSubstackById(id);
  if (found != nullptr) return found;
  ZnDispatch* dispatch = ZnDispatch::Get();
  ZnRingFirst(dispatch == nullptr ? nullptr : dispatch->GetStacks(), [&](ZnObject* loaded) {
    // Each loaded stack tests itself and its substacks. The variable is overwritten on every round
    // and so ends as null when no stack matches.
    found = static_cast<ZnStack*>(loaded)->FindSubstackById(id);
    return found != nullptr;
  });
  return found;
}

// With an object given, the result is its position, counted from 1; with null it is the total. For
// cards A, B and C that all pass the filter, B gives 2 and null gives 3.
uint32_t ZnStack::CountObjects(uint32_t type, ZnObject* object) {
  uint32_t count = 0;
  auto up_to = [&](ZnObject* ring, auto counts) {
    ZnRingFirst(ring, [&](ZnObject* node) {
      if (counts(node)) count += 1;
      // The test follows the count, so the object itself is included if it qualifies.
      return node == object;
    });
  };
  switch (type) {
    case kZnObjectTypeStack:
      up_to(substacks_, [](ZnObject*) { return true; });
      return count;
    case kZnObjectTypeAudioClip:
    case kZnObjectTypeVideoClip:
      // Clips ignore the object: the callback returns false each time, so the result is the full
      // number of clips.
      ZnRingFirst(type == kZnObjectTypeAudioClip ? audio_clips_ : video_clips_, [&](ZnObject*) {
        count += 1;
        return false;
      });
      return count;
    case kZnObjectTypeCard:
      up_to(cards_, [this](ZnObject* card) { return CardPassesFilter(card); });
      return count;
    case kTypeBackground:
      up_to(controls_, [](ZnObject* control) { return control->GetType() == kZnObjectTypeGroup; });
      return count;
    default:
      break;
  }
  // Other types are counted on the current card, and without a current card the count is 0.
  ZnCard* card = ZnCard::From(current_card_);
  uint16_t on_card = 0;
  if (card != nullptr) card->CountControls(type, kZnLayerNone, object, &on_card, false);
  return on_card;
}
