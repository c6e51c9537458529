// Per-card data: the records in which a control keeps what differs from
// card to card. A field keeps its text (a paragraph ring, or the legacy
// plain string of old files until first used) and, in a second list, its
// vertical scroll; a button keeps its hilite. Records form rings; each has
// a card id, whose top bit marks a legacy string (id 0: the shared record
// of a field with sharedText, or the card being copied).
#pragma once

#include <cstdint>

#include "engine/list_node.h"
#include "engine/stream_handle.h"
#include "foundation/api.h"

class ZnField;
class ZnObject;
class ZnParagraph;

class ZnPerCardData : public ZnListNode {
 public:
  static constexpr uint32_t kLegacyMark = 0x80000000;

  // A ring of one for the card, without data.
  explicit ZnPerCardData(uint32_t card_id = 0);
  // A copy of the id and the data: a copy of the paragraph ring in order,
  // a duplicate of a legacy string, the value as it is.
  ZnPerCardData(const ZnPerCardData& source);
  // The same, every copied paragraph owned by the field.
  ZnPerCardData(const ZnPerCardData& source, ZnField* owner);
  ZnPerCardData& operator=(const ZnPerCardData&) = delete;
  // Frees the legacy string or destroys the paragraphs.
  ~ZnPerCardData() override;

  ZnPerCardData* NextRecord() const { return static_cast<ZnPerCardData*>(Next()); }
  ZnPerCardData* PrevRecord() const { return static_cast<ZnPerCardData*>(Prev()); }

  // The id without the top bit; a new id keeps the top bit as it was.
  uint32_t GetId() const { return id_ & ~kLegacyMark; }
  void SetId(uint32_t id) { id_ = (id_ & kLegacyMark) | (id & ~kLegacyMark); }
  // The whole id word, as stack files store it.
  uint32_t GetIdWord() const { return id_; }

  // ---- Field text ------------------------------------------------------------------

  // Stores the ring as the data (the record owns it) and clears the mark.
  void SetParagraphs(ZnParagraph* ring);
  // The ring: a legacy string is converted first (one paragraph per line),
  // and a record without data gets one empty paragraph. Null only when
  // memory runs out.
  ZnParagraph* GetParagraphs();
  // The ring as it is (null when there is none yet or a string is held).
  ZnParagraph* PeekParagraphs() const { return paragraphs_; }
  // Hands the ring to the caller; the record holds nothing afterwards.
  ZnParagraph* TakeParagraphs();
  // A legacy plain string (native characters), with the mark set; null
  // when the record holds none.
  bool SetLegacyString(const char* text, uint32_t length);
  const char* GetLegacyString() const { return legacy_; }

  // ---- Values ----------------------------------------------------------------------------

  bool GetHilite() const { return value_ != 0; }
  void SetHilite(bool on) { value_ = on ? 1 : 0; }
  int32_t GetScroll() const { return value_; }
  void SetScroll(int32_t scroll) { value_ = scroll; }

  // ---- Stack files ---------------------------------------------------------------------------

  // The record after its tag (11 for a field, 9 for a button): the id, then
  // the hilite byte of a button, the legacy string, or the paragraph records
  // (the tag that ends them is put back). A button owner reads a hilite.
  int32_t Load(ZnIOHandle* handle, ZnObject* owner, ZnField* field, uint32_t version);
  // With a card filter (0: none) only the record of that id is written, its
  // id as 0. An owner given becomes the owner of each paragraph written.
  int32_t Save(ZnIOHandle* handle, uint8_t tag, uint32_t card_filter, ZnField* owner, uint32_t version);

 private:
  void ClearData();

  uint32_t id_;
  ZnParagraph* paragraphs_ = nullptr;
  char* legacy_ = nullptr;
  uint32_t legacy_length_ = 0;
  int32_t value_ = 0;
};

// Copies of every record of the ring appended to the list in order; false
// when memory runs out (what was copied stays).
bool ZnPerCardDataCopyRing(const ZnPerCardData* ring, ZnPerCardData*& list);
// Deletes every record of the list.
void ZnPerCardDataDeleteRing(ZnPerCardData*& list);
