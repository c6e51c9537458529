// Waits for the fields and styled text.
// Stands in for the per-card data records that fields and buttons keep
// until fields and buttons exist: a node of a ring holding a card id (whose
// top bit the owner may use as a mark) and one value that the owning
// control keeps for that card (its text, or its hilite). Cards and groups
// collect such records from their controls when a card is copied and hand
// them back to the copy's controls.
#pragma once

#include <cstdint>

#include "engine/list_node.h"
#include "foundation/api.h"

class ZnPerCardData : public ZnListNode {
 public:
  // A ring of one for the card, without data.
  explicit ZnPerCardData(uint32_t card_id);
  // The id and the data (retained).
  ZnPerCardData(const ZnPerCardData& source);
  ZnPerCardData& operator=(const ZnPerCardData&) = delete;
  ~ZnPerCardData() override;

  // The id without its top bit; a new id keeps the top bit as it was.
  uint32_t GetId() const { return id_ & ~kMark; }
  void SetId(uint32_t id) { id_ = (id_ & kMark) | (id & ~kMark); }
  // The whole id word, as the stack file stores it.
  uint32_t GetIdWord() const { return id_; }
  void SetIdWord(uint32_t word) { id_ = word; }
  // The value the control keeps for the card (not retained), or null.
  ZnValueRef GetData() const { return data_; }
  // Retains the new value and releases the old one.
  void SetData(ZnValueRef data);
  ZnPerCardData* NextRecord() const { return static_cast<ZnPerCardData*>(Next()); }

  static constexpr uint32_t kMark = 0x80000000;

 private:
  uint32_t id_;
  ZnValueRef data_ = nullptr;
};

// Copies of every record of the ring, appended to the list in order; false
// when memory runs out (what was copied stays).
bool ZnPerCardDataCopyRing(const ZnPerCardData* ring, ZnPerCardData*& list);
// Deletes every record of the list.
void ZnPerCardDataDeleteRing(ZnPerCardData*& list);
