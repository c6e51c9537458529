// Waits for the card object.
#include "stacks/card_standin.h"

#include <new>

#include "foundation/foundation.h"
#include "objects/byte_layer.h"
#include "objects/io_handle_standin.h"
#include "objects/object_record.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

namespace {

ZnObject* CreateCard() { return new (std::nothrow) ZnCardStandIn; }

ZnObject* CopyCard(const ZnObject& source) {
  // The cast is unchecked, so the source must really be a ZnCardStandIn. The copy constructor
  // carries its id over too.
  return new (std::nothrow) ZnCardStandIn(static_cast<const ZnCardStandIn&>(source));
}

// Register and Unregister both pass the address of this one object, which has static storage and
// so outlives any registration.
const ZnStackChildClass kCardClass = {kZnStackFileTagCard, kZnObjectTypeCard, CreateCard, CopyCard};

constexpr uint32_t kLayerBackground = 45;
constexpr uint32_t kLayerCard = 46;

// Counts the card's controls in the order the card visits them.
class ControlCounter : public ZnObjectVisitor {
 public:
  // With a null object the counter gives a total. With an object it gives that object's place
  // among the controls that pass the filters, counted from 1.
  ControlCounter(ZnObject* card, uint32_t type, uint32_t layer, ZnObject* object)
      : card_(card), type_(type), layer_(layer), object_(object) {}

  bool OnControl(ZnObject* control) override {
    // True means go on with the visit, so a control of another type is passed over without being
    // counted.
    if (!ZnObjectTypeMatches(control->GetType(), type_)) return true;
    const bool on_card = control->GetParent() == card_;
    // The layer is judged by the parent alone: a control is on the card when the card is its
    // direct parent. A layer value other than these two filters nothing out.
    if ((layer_ == kLayerCard && !on_card) || (layer_ == kLayerBackground && on_card)) return true;
    count_ += 1;
    if (control == object_) {
      ordinal_ = count_;
      // False ends the walk early. If the object is the second of three matching controls,
      // ordinal_ becomes 2 and the third is not visited.
      return false;
    }
    return true;
  }
  // An object that was never met, or that a filter passed over, gives 0.
  uint32_t Answer() const { return object_ != nullptr ? ordinal_ : count_; }

 private:
  ZnObject* card_;
  uint32_t type_;
  uint32_t layer_;
  ZnObject* object_;
  uint32_t count_ = 0;
  uint32_t ordinal_ = 0;
};

}  // namespace

ZnCardStandIn::ZnCardStandIn(const ZnCardStandIn& source) : ZnObject(source) {
  SetId(source.GetId());
  // The copy gets its own array, as each card frees its ids_ in the destructor. count_ is set only
  // after the ids are in place, so it never covers entries that were not copied.
  if (source.count_ > 0 && ZnMemoryNewArray(source.count_, ids_)) {
    for (uint32_t i = 0; i < source.count_; ++i) ids_[i] = source.ids_[i];
    count_ = source.count_;
  }
}

ZnCardStandIn::~ZnCardStandIn() { ZnMemoryDeallocate(ids_); }

ZnCardStandIn* ZnCardStandIn::From(ZnObjectBase* object) {
  return object == nullptr || object->GetType() != kZnObjectTypeCard ? nullptr : static_cast<ZnCardStandIn*>(object);
}

void ZnCardStandIn::Register() { ZnStackRegisterChildClass(&kCardClass); }

void ZnCardStandIn::Unregister() { ZnStackUnregisterChildClass(&kCardClass); }

bool ZnCardStandIn::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnCard(this); }

bool ZnCardStandIn::VisitChildren(uint32_t flags, uint32_t extra, ZnObjectVisitor& visitor) {
  ZnStack* stack = ZnStack::From(GetParent());
  // Ids can be resolved only through the owning stack. Without one there is nothing to visit,
  // which does not count as a visitor's stop.
  if (stack == nullptr) return true;
  for (uint32_t i = 0; i < count_; ++i) {
    ZnObject* control = stack->FindControlById(kZnObjectTypeAnyControl, ids_[i], false);
    // An id that finds no control, or one whose parent is not this card, is skipped. False comes
    // back only when a visit was stopped.
    if (control != nullptr && control->GetParent() == this && !control->Visit(flags, extra, visitor)) return false;
  }
  return true;
}

bool ZnCardStandIn::AppendControlId(uint32_t id) {
  void* grown = nullptr;
  // The array grows by one entry for each id: with two ids held, room for three is asked for and
  // the new id lands at index 2. On failure ids_ and count_ stay as they were. Duplicates are not
  // looked for.
  if (!ZnMemoryReallocate(ids_, sizeof(uint32_t) * (count_ + 1), &grown)) return false;
  ids_ = static_cast<uint32_t*>(grown);
  ids_[count_++] = id;
  return true;
}

bool ZnCardStandIn::HoldsControl(uint32_t id) const {
  for (uint32_t i = 0; i < count_; ++i) {
    if (ids_[i] == id) return true;
  }
  return false;
}

uint32_t ZnCardStandIn::CountControls(uint32_t type, uint32_t layer, ZnObject* object) {
  ControlCounter counter(this, type, layer, object);
  // The result is not needed: a stopped visit only means that the counter has met its object.
  VisitChildren(kZnVisitChildren, 0, counter);
  return counter.Answer();
}

bool ZnCardStandIn::RelayerControl(ZnObject*, uint32_t) { return false; }

int32_t ZnCardStandIn::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  ZnObjectRecord record;
  if (!FillRecord(record, true, version)) {
    // The failure is reported through the returned status, so the pending script error is dropped.
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  // Older files know only opaque cards.
  if (version < kZnStackFileVersion2700) record.flags |= kZnObjectFlagOpaque;
  // Load does not read this tag itself; it starts with the record. The order of record, property
  // sets and pointers must stay the same in both.
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagCard, handle);
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, force_extension, version);
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  // No count is written: each id follows a tag of its own, and Load takes the first different tag
  // as the end of the list.
  for (uint32_t i = 0; status == kZnIOStatusOk && i < count_; ++i) {
    status = ZnIOWriteUInt8(kZnStackFileTagObjectPointer, handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(ids_[i], handle);
  }
  return status;
}

int32_t ZnCardStandIn::SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool,
                                      uint32_t version) {
  return SaveExtensionsWithPrefix(stream, record, version);
}

int32_t ZnCardStandIn::Load(ZnIOHandle* handle, uint32_t version) {
  int32_t status = ZnObject::Load(handle, version);
  if (status != kZnIOStatusOk) return status;
  // The counterpart of Save, which sets this flag for such versions in the record only and leaves
  // the card's own flags alone.
  if (version < kZnStackFileVersion2700) SetFlagBits(true, kZnObjectFlagOpaque);
  ZnRectangle rect = GetRect();
  rect.y = 0;
  SetRect(rect);
  status = LoadPropertySets(handle, version);
  while (status == kZnIOStatusOk) {
    uint8_t tag;
    status = ZnIOReadUInt8(&tag, handle);
    if (status != kZnIOStatusOk) break;
    // A different tag belongs to whatever follows the card, so it is put back for the next reader,
    // and the status of putting it back becomes the result.
    if (tag != kZnStackFileTagObjectPointer) return ZnSHandlePutBack(tag, handle);
    uint32_t id;
    status = ZnIOReadUInt32(&id, handle);
    // Running out of memory ends the load as an I/O error; the ids read before it stay in the
    // list.
    if (status == kZnIOStatusOk && !AppendControlId(id)) {
      ZnExecDropPendingError();
      status = kZnIOStatusError;
    }
  }
  return status;
}

int32_t ZnCardStandIn::LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                      uint32_t length) {
  return LoadExtensionBlock(stream, record, version, length);
}
