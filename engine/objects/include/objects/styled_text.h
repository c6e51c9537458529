// Styled text as an object: a detached paragraph ring that travels where
// objects travel (clipboards, object streams), written as a record with tag
// 25 followed by its paragraph records.
#pragma once

#include <cstdint>

#include "objects/object.h"

class ZnField;
class ZnParagraph;

class ZnStyledText : public ZnObject {
 public:
  ZnStyledText() = default;
  // Deletes every paragraph of the ring.
  ~ZnStyledText() override;

  static ZnStyledText* From(ZnObject* object) { return dynamic_cast<ZnStyledText*>(object); }

  bool VisitSelf(ZnObjectVisitor& visitor) override;
  bool VisitChildren(uint32_t flags, uint32_t extra, ZnObjectVisitor& visitor) override;
  // The tag and each paragraph's record.
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  // The paragraph records after the tag, until a byte that is not 12 or 26
  // (put back). A failure leaves the object empty.
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;

  // The object takes the ring (and owns it).
  void SetParagraphs(ZnParagraph* ring);
  ZnParagraph* GetParagraphs() const { return paragraphs_; }
  // Every paragraph takes the field as owner and goes to the caller; the
  // object is left empty.
  ZnParagraph* TakeParagraphs(ZnField* field);
  // The object whose selection this is: loaded paragraphs take it as their
  // owner while it exists.
  void SetHolder(ZnObject* holder) { holder_.Set(holder); }
  ZnObject* GetHolder() const { return ZnObject::From(holder_.Get()); }

 private:
  ZnParagraph* paragraphs_ = nullptr;
  ZnObjectRef holder_;
};
