// Waits for the card object.
// Stands in for what a stack needs of its cards until cards exist: an object
// of type 46 that points at controls of its stack by id, in layer order
// (bottom first), and reads and writes the card record: tag 4, the common
// object record whose extension block opens with an empty card record, the
// custom property sets, then tag 7 and the control id of each pointer. A
// copy keeps the source's pointers. Messages take the object's own path
// (its script, then its stack); background groups, focus, input and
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

  // The class the stack reader and stack copies make cards through.
  static void Register();
  static void Unregister();

 private:
  uint32_t* ids_ = nullptr;
  uint32_t count_ = 0;
};
