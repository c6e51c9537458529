// Lists of weak references to cards: the recent cards, every card the user
// went to (at most 32 kept), and the pushed cards that scripts push and pop.
//
// The entries form a ring whose head is the front (the current position).
// A new entry goes in just before the head and becomes the head, so walking
// forward from the head reaches the entries recorded earlier and, past the
// first one recorded, wraps round to the most recent. The origin is the
// entry added while the list was empty.
#pragma once

#include <cstdint>

#include "engine/list_node.h"
#include "engine/object_handle.h"
#include "foundation/api.h"

class ZnObject;
class ZnStack;

// The recent cards kept after a trim.
constexpr uint32_t kZnRecentCardsKept = 32;

class ZnCardRefList {
 public:
  ZnCardRefList() = default;
  ~ZnCardRefList() {
    Clear();
    delete spare_;
  }
  ZnCardRefList(const ZnCardRefList&) = delete;
  ZnCardRefList& operator=(const ZnCardRefList&) = delete;

  // Recent cards: trims, then adds the card at the front unless it is the
  // front entry already or lockRecent is set.
  bool Push(ZnObject* card);
  // Pushed cards: adds the card at the front.
  bool PushFront(ZnObject* card);
  // Takes the front entry off and answers its card (none when it is gone);
  // an empty list answers the home stack's current card.
  ZnObject* Pop();
  // The card n entries from the front: n <= 0 towards older entries, n > 0
  // towards newer ones (round the ring). None for an empty list.
  ZnObject* GetRelative(int32_t n) const;
  // Moves the front by n entries the same way, or to the origin (first) or
  // the entry after it, and goes to the card there.
  void GoRelative(int32_t n);
  void GoEnd(bool first);
  // After a trim, a line per entry from the front: the card's short name
  // for the short-name form (217), else its long id; only the cards of the
  // stack when one is given.
  bool ListCardNames(uint32_t form, ZnStack* stack, ZnStringRef* r_names);
  // Drops the entries whose card is gone or is the card; or belongs to the
  // stack.
  void RemoveCard(ZnObject* card);
  void RemoveStack(ZnStack* stack);
  // Drops entries whose card is gone, then the oldest ones until 32 remain;
  // the head stays.
  void Trim();
  void Clear();

  uint32_t GetCount() const { return count_; }
  // The card at the front and at the origin (none when empty or gone).
  ZnObject* GetFront() const;
  ZnObject* GetOrigin() const;

 private:
  class Entry : public ZnListNode {
   public:
    ZnObjectRef card;
    Entry* NextEntry() const { return static_cast<Entry*>(Next()); }
    Entry* PrevEntry() const { return static_cast<Entry*>(Prev()); }
  };

  bool Insert(ZnObject* card);
  // Takes the entry out; the origin moves to the next entry in the ring
  // (or to the head when move_origin_to_head).
  void Erase(Entry* entry, bool move_origin_to_head);
  template <typename Match>
  void EraseWhere(Match match);
  Entry* Walk(int32_t n) const;
  // Goes to the card at the front.
  void GoToFront();

  Entry* entries_ = nullptr;
  Entry* origin_ = nullptr;
  // The last entry taken out, kept for the next one put in: the recent
  // cards trim one entry and add one at every card change.
  Entry* spare_ = nullptr;
  uint16_t count_ = 0;
  // The objects' generation when no entry held a card that had gone: while
  // it stands, none has gone since.
  uint64_t checked_generation_ = 0;
};

// The recent cards and the pushed cards (made with the stack lists).
extern ZnCardRefList* Znrecentcards;
extern ZnCardRefList* Znpushedcards;
