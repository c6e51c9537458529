// Waits for the chunk grammar's object references (the script front end's chunk node).
#include "object_reference_standin.h"

#include <new>

#include "script/error_list.h"
#include "script/expression_parser.h"
#include "script/keyword_tables.h"
#include "script/object_reference.h"

namespace {

// Ids of the factor table that object references use.
constexpr uint32_t kFirstOrdinal = 9;
constexpr uint32_t kLastOrdinal = 25;
constexpr uint32_t kFirstObjectType = 41;
constexpr uint32_t kLastObjectType = 60;
constexpr uint32_t kPropertyId = 220;
constexpr uint32_t kFunctionMe = 124;

class ObjectReferenceStandIn : public ZnExpression {
 public:
  ~ObjectReferenceStandIn() override {
    // The node owns its factors. Unused slots are null from the member initialiser, and deleting
    // null does nothing, so the loop can run over all eight.
    for (ZnExpression* part : parts_) delete part;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor, bool) override {
    SetPosition(cursor);
    for (;;) {
      if (!ParsePart(cursor)) return kZnParseError;
      // The position is saved before looking for "of". When no "of" follows, the cursor goes back,
      // so the next word is left for whoever parses after this reference.
      ZnScriptCursor before_of(cursor);
      if (cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeOf, 0) != kZnParseNormal) {
        cursor = before_of;
        return kZnParseNormal;
      }
    }
  }

  void Eval(ZnExecContext& context, ZnExecValue&) override { ZnExecContextThrowNoObjects(context, "an object"); }

 private:
  // One part: "me", or [the] [ordinal] object-word [id] [factor].
  bool ParsePart(ZnScriptCursor& cursor) {
    const ZnKeywordEntry* entry = Next(cursor);
    // The test for "me" comes before "the" is skipped, so "me" is accepted on its own but "the me"
    // fails.
    if (entry != nullptr && entry->type == kZnKeywordTypeFunction && Id(entry) == kFunctionMe) return true;
    if (entry != nullptr && entry->type == kZnKeywordTypeThe) entry = Next(cursor);
    bool ordinal = entry != nullptr && entry->type == kZnKeywordTypeChunk && Id(entry) >= kFirstOrdinal &&
                   Id(entry) <= kLastOrdinal;
    if (ordinal) entry = Next(cursor);
    if (entry == nullptr || entry->type != kZnKeywordTypeChunk || Id(entry) < kFirstObjectType ||
        Id(entry) > kLastObjectType)
      return false;
    // An ordinal already picks the object: in "the first card of ..." the part ends after "card",
    // with no id and no factor read.
    if (ordinal) return true;
    ZnScriptCursor before_id(cursor);
    if (cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeProperty, kPropertyId) != kZnParseNormal)
      cursor = before_id;
    ZnExpression* part = nullptr;
    if (!ZnScriptCursorParseExpressionOrNothing(cursor, true, false, &part)) return false;
    // The array is full, so a ninth factor has no owner yet and is deleted here before the parse
    // fails.
    if (count_ == kMaximumParts) {
      delete part;
      return false;
    }
    parts_[count_++] = part;
    return true;
  }

  static const ZnKeywordEntry* Next(ZnScriptCursor& cursor) {
    uint32_t type = 0;
    const ZnKeywordEntry* entry = nullptr;
    // The token is consumed even when null is returned. Null covers a failed read, a token that is
    // not a word and a word missing from the factor table alike.
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord ||
        cursor.LookupKeyword(kZnKeywordTableFactor, &entry) != kZnParseNormal)
      return nullptr;
    return entry;
  }
  static uint32_t Id(const ZnKeywordEntry* entry) { return entry->id & 0xFFFF; }

  static constexpr uint32_t kMaximumParts = 8;
  ZnExpression* parts_[kMaximumParts] = {};
  uint32_t count_ = 0;
};

}  // namespace

ZnExpression* ZnObjectReferenceStandInCreate() { return new (std::nothrow) ObjectReferenceStandIn(); }
