// Waits for the card object.
// Stands in for what a stack and the object model need of cards until cards
// exist: an object of type 46 that points at controls of its stack by id, in
// layer order (bottom first), counts them (a control's layer and number),
// and reads and writes the card record: tag 4, the common object record
// whose extension block opens with an empty card record, the custom
// property sets, then tag 7 and the control id of each pointer. A copy
// keeps the source's pointers. Messages take the object's own path (its
// script, then its stack); relayering, background groups, focus, input and
// drawing wait for the card.
#pragma once

#include <cstdint>

#include "objects/object.h"

class ZnCardStandIn : public ZnObject {
 public:
  ZnCardStandIn() = default;
  ZnCardStandIn(const ZnCardStandIn& source);
  ZnCardStandIn& operator=(const ZnCardStandIn&) = delete;
  ~ZnCardStandIn() override;

  // The object as a card, or null when it is none.
  static ZnCardStandIn* From(ZnObjectBase* object);

  uint32_t GetType() const override { return kZnObjectTypeCard; }
  const char* GetTypeName() const override { return "card"; }
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  // The controls pointed at whose parent is the card.
  bool VisitChildren(uint32_t flags, uint32_t extra, ZnObjectVisitor& visitor) override;
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool without_id,
                         uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  int32_t LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                         uint32_t length) override;

  // Appends a pointer at the top layer; false when memory runs out.
  bool AppendControlId(uint32_t id);
  uint32_t GetControlIdCount() const { return count_; }
  uint32_t GetControlIdAt(uint32_t index) const { return ids_[index]; }
  bool HoldsControl(uint32_t id) const;
  // The number of controls of the type (49: any) and layer (0 any, 46 those
  // placed on the card itself, 45 those of its groups) on the card, in the
  // order the card visits them; with an object, its ordinal among them (0
  // when it is not one of them).
  uint32_t CountControls(uint32_t type, uint32_t layer, ZnObject* object);
  // Moves the control to a 1-based layer; false when refused (always, until
  // cards relayer their controls).
  virtual bool RelayerControl(ZnObject* control, uint32_t layer);

  // The class the stack reader and stack copies make cards through.
  static void Register();
  static void Unregister();

 private:
  uint32_t* ids_ = nullptr;
  uint32_t count_ = 0;
};
