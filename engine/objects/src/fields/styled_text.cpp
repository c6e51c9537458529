// The styled-text object.
#include "objects/styled_text.h"

#include <new>

#include "foundation/foundation.h"
#include "objects/byte_layer.h"
#include "objects/field.h"
#include "objects/object_visitor.h"
#include "objects/paragraph.h"
#include "objects/stack_file.h"

namespace {

// Load accepts both paragraph tags and passes on which one it saw, so that the paragraph knows
// whether attributes follow.
constexpr uint8_t kTagParagraph = 12;
constexpr uint8_t kTagParagraphWithAttrs = 26;

}  // namespace

ZnStyledText::~ZnStyledText() { ZnParagraphRingDelete(paragraphs_); }

bool ZnStyledText::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnStyledText(this); }

bool ZnStyledText::VisitChildren(uint32_t flags, uint32_t, ZnObjectVisitor& visitor) {
  ZnParagraph* paragraph = paragraphs_;
  if (paragraph == nullptr) return true;
  // The paragraphs form a circular list, so the walk ends on returning to the first one. The null
  // check above is needed because the body runs before the test.
  do {
    if (!paragraph->Visit(flags, visitor)) return false;
    paragraph = paragraph->NextParagraph();
  } while (paragraph != paragraphs_);
  return true;
}

// Writes the object's tag and then the paragraphs in ring order. No count or end mark is written,
// and an object without paragraphs is the tag alone.
int32_t ZnStyledText::Save(ZnIOHandle* handle, bool, bool, uint32_t version) {
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagStyledText, handle);
  ZnParagraph* paragraph = paragraphs_;
  if (paragraph == nullptr) return status;
  do {
    if (status == kZnIOStatusOk) status = paragraph->Save(handle, version);
    paragraph = paragraph->NextParagraph();
  } while (status == kZnIOStatusOk && paragraph != paragraphs_);
  return status;
}

int32_t ZnStyledText::Load(ZnIOHandle* handle, uint32_t version) {
  ZnParagraphRingDelete(paragraphs_);
  ZnField* owner = ZnField::From(holder_.Get());
  ZnParagraph* ring = nullptr;
  for (;;) {
    uint8_t tag = 0;
    int32_t status = ZnIOReadUInt8(&tag, handle);
    if (status != kZnIOStatusOk) {
      ZnParagraphRingDelete(ring);
      return status;
    }
    if (tag != kTagParagraph && tag != kTagParagraphWithAttrs) {
      paragraphs_ = ring;
      // The first tag that is not a paragraph's belongs to whatever comes next in the stream, so
      // it is put back for the next reader.
      return ZnSHandlePutBack(tag, handle);
    }
    auto* paragraph = new (std::nothrow) ZnParagraph;
    if (paragraph == nullptr) {
      ZnParagraphRingDelete(ring);
      return kZnIOStatusError;
    }
    paragraph->SetOwner(owner);
    status = paragraph->Load(handle, version, tag == kTagParagraphWithAttrs);
    if (status != kZnIOStatusOk) {
      // This paragraph has not joined the ring yet, so it must be deleted separately.
      delete paragraph;
      ZnParagraphRingDelete(ring);
      return status;
    }
    paragraph->AppendTo(ring);
  }
}

// Takes ownership of the ring. Passing the ring already held must not delete it, hence the
// comparison.
void ZnStyledText::SetParagraphs(ZnParagraph* ring) {
  if (ring != paragraphs_) ZnParagraphRingDelete(paragraphs_);
  paragraphs_ = ring;
}

// Gives the ring to the caller and leaves this object empty, so its destructor will not delete it.
// Each paragraph is first given the new owner; an empty object returns null.
ZnParagraph* ZnStyledText::TakeParagraphs(ZnField* field) {
  ZnParagraph* ring = paragraphs_;
  paragraphs_ = nullptr;
  ZnParagraph* paragraph = ring;
  if (paragraph != nullptr) {
    do {
      paragraph->SetOwner(field);
      paragraph = paragraph->NextParagraph();
    } while (paragraph != ring);
  }
  return ring;
}
