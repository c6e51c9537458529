// The print statement: cards (one, a number from the current one, all or
// the marked ones of a stack), whole or an area of each, a card scaled into
// a rectangle of the page, page breaks, anchors, links and bookmarks, each
// handed to the Printing module.
#include <new>

#include "engine/exec_context.h"
#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/print_statement.h"
#include "script/runtime_binding.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

constexpr uint32_t kTypeStack = 41;
constexpr uint32_t kTypeCard = 46;

enum : uint32_t {
  kFormAllCards = 1,
  kFormBreak = 2,
  kFormCard = 3,
  kFormMarkedCards = 4,
  kFormSomeCards = 5,
  kFormAnchor = 6,
  kFormLink = 7,
  kFormBookmark = 8,
  kFormUnicodeBookmark = 9,
  kFormAnchorLink = 10,
  kFormUrlLink = 11,
};

using PlainCode = void (*)(ZnExecContext&);
using CardCode = void (*)(ZnExecContext&, ZnObjectBase*);
using RectOfCardCode = void (*)(ZnExecContext&, ZnObjectBase*, ZnPoint, ZnPoint);
using CardIntoRectCode = void (*)(ZnExecContext&, ZnObjectBase*, ZnRectangle);
using RectOfCardIntoRectCode = void (*)(ZnExecContext&, ZnObjectBase*, ZnPoint, ZnPoint, ZnRectangle);
using AllCardsCode = void (*)(ZnExecContext&, ZnObjectBase*, bool);
using RectOfAllCardsCode = void (*)(ZnExecContext&, ZnObjectBase*, bool, ZnPoint, ZnPoint);
using SomeCardsCode = void (*)(ZnExecContext&, int32_t);
using RectOfSomeCardsCode = void (*)(ZnExecContext&, int32_t, ZnPoint, ZnPoint);
using AnchorCode = void (*)(ZnExecContext&, ZnStringRef, ZnPoint);
using LinkCode = void (*)(ZnExecContext&, uint32_t, ZnStringRef, ZnRectangle);
using NativeBookmarkCode = void (*)(ZnExecContext&, ZnStringRef, uint32_t, ZnPoint*, bool);
using UnicodeBookmarkCode = void (*)(ZnExecContext&, ZnDataRef, uint32_t, ZnPoint*, bool);

bool SkipCards(ZnScriptCursor& cursor) { return ZnStatementSkipWord(cursor, "cards") || ZnStatementSkipWord(cursor, "cds"); }

class ZnPrintStatement : public ZnStatement {
 public:
  ~ZnPrintStatement() override {
    delete object_;
    delete count_;
    delete first_;
    delete second_;
    delete third_;
    delete initially_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (ZnStatementSkipWord(cursor, "anchor")) {
      form_ = kFormAnchor;
      if (!ZnStatementParseExpression(cursor, kZnParseErrorPrintAnchorName, &first_)) return kZnParseError;
      if (!ZnStatementSkipWord(cursor, "at")) return ZnStatementFail(cursor, kZnParseErrorPrintAnchorAt);
      return Expression(cursor, kZnParseErrorPrintAnchorPoint, &third_);
    }
    if (ZnStatementSkipWord(cursor, "link")) {
      form_ = kFormLink;
      if (!ZnStatementSkipWord(cursor, "to")) return ZnStatementFail(cursor, kZnParseErrorPrintLinkTo);
      if (ZnStatementSkipWord(cursor, "anchor"))
        form_ = kFormAnchorLink;
      else if (ZnStatementSkipWord(cursor, "url"))
        form_ = kFormUrlLink;
      if (!ZnStatementParseExpression(cursor, kZnParseErrorPrintLinkTarget, &second_)) return kZnParseError;
      if (!ZnStatementSkipWord(cursor, "with") ||
          !(ZnStatementSkipWord(cursor, "rect") || ZnStatementSkipWord(cursor, "rectangle")))
        return ZnStatementFail(cursor, kZnParseErrorPrintLinkWithRect);
      return Expression(cursor, kZnParseErrorPrintLinkRect, &third_);
    }
    const bool unicode = ZnStatementSkipWord(cursor, "unicode");
    if (ZnStatementSkipWord(cursor, "bookmark")) return ParseBookmark(cursor, unicode);
    if (unicode) return ZnStatementFail(cursor, kZnParseErrorPrintUnicodeBookmark);
    if (ZnStatementSkipWord(cursor, "break")) {
      form_ = kFormBreak;
      return kZnParseNormal;
    }
    if (ZnStatementSkipWord(cursor, "page")) {
      ZnStatementSkipWord(cursor, "break");
      form_ = kFormBreak;
      return kZnParseNormal;
    }
    const bool all = ZnStatementSkipWord(cursor, "all");
    if (all || ZnStatementSkipWord(cursor, "marked")) {
      form_ = all ? kFormAllCards : kFormMarkedCards;
      if (!SkipCards(cursor)) return ZnStatementFail(cursor, kZnParseErrorPrintCard);
      if (ZnStatementSkipWord(cursor, "of") && !ZnChunkParseNew(cursor, false, &object_))
        return ZnStatementFail(cursor, kZnParseErrorPrintCard);
      return ParseAreaAndDestination(cursor);
    }
    form_ = kFormCard;
    if (cursor.AtLineEnd()) return kZnParseNormal;
    ZnScriptCursor start(cursor);
    if (ZnStatementSkipWord(cursor, "card") || ZnStatementSkipWord(cursor, "cd")) {
      // "card" alone means the current card; "card 2" is a chunk.
      ZnScriptCursor after(cursor);
      cursor = start;
      Znerrorsuppression += 1;
      const bool chunk = ZnChunkParseNew(cursor, false, &object_);
      Znerrorsuppression -= 1;
      if (!chunk) cursor = after;
      return ParseAreaAndDestination(cursor);
    }
    // The area of the current card.
    if (StartsAreaOrDestination(cursor)) return ParseAreaAndDestination(cursor);
    // A number of cards, or any other object.
    Znerrorsuppression += 1;
    const bool number = ZnStatementParseExpression(cursor, kZnParseErrorPrintCard, &count_, true) && SkipCards(cursor);
    Znerrorsuppression -= 1;
    if (number) {
      form_ = kFormSomeCards;
      return ParseAreaAndDestination(cursor);
    }
    delete count_;
    count_ = nullptr;
    cursor = start;
    if (!ZnChunkParseNew(cursor, false, &object_)) return ZnStatementFail(cursor, kZnParseErrorPrintCard);
    return ParseAreaAndDestination(cursor);
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    switch (form_) {
      case kFormBreak:
        if (auto code = ZnStatementOperation<PlainCode>(context, "print", "Printing.PrintBreak")) code(context);
        return;
      case kFormAnchor: {
        ZnStringRef name = nullptr;
        ZnPoint point = {};
        if (!ZnExecContextEvalExprAsString(context, first_, kZnExecErrorPrintAnchorName, &name)) return;
        if (ZnExecContextEvalExprAsPoint(context, third_, kZnExecErrorPrintAnchorPoint, &point)) {
          if (auto code = ZnStatementOperation<AnchorCode>(context, "print", "Printing.PrintAnchor"))
            code(context, name, point);
        }
        ZnValueRelease(name);
        return;
      }
      case kFormLink:
      case kFormAnchorLink:
      case kFormUrlLink: {
        ZnStringRef target = nullptr;
        ZnRectangle rect = {};
        if (!ZnExecContextEvalExprAsString(context, second_, kZnExecErrorPrintLinkTarget, &target)) return;
        if (ZnExecContextEvalExprAsRectangle(context, third_, kZnExecErrorPrintLinkRect, &rect)) {
          const uint32_t type = form_ == kFormAnchorLink ? 1 : form_ == kFormUrlLink ? 2 : 0;
          if (auto code = ZnStatementOperation<LinkCode>(context, "print", "Printing.PrintLink"))
            code(context, type, target, rect);
        }
        ZnValueRelease(target);
        return;
      }
      case kFormBookmark:
      case kFormUnicodeBookmark: ExecBookmark(context); return;
      case kFormAllCards:
      case kFormMarkedCards: {
        ZnObjectBase* stack = nullptr;
        if (object_ != nullptr) {
          uint32_t part = 0;
          if (!object_->GetObjectAndPart(context, &stack, &part, true) || stack->GetType() != kTypeStack) {
            ZnExecContextThrow(context, kZnExecErrorPrintNoStack, nullptr);
            return;
          }
        }
        PrintAllCards(context, stack, form_ == kFormMarkedCards);
        return;
      }
      case kFormSomeCards: {
        int32_t count = 0;
        if (!ZnExecContextEvalExprAsInteger(context, count_, kZnExecErrorPrintCount, &count)) return;
        if (first_ != nullptr) {
          ZnPoint top_left = {};
          ZnPoint bottom_right = {};
          if (!EvalArea(context, &top_left, &bottom_right)) return;
          if (auto code =
                  ZnStatementOperation<RectOfSomeCardsCode>(context, "print", "Printing.PrintRectOfSomeCards"))
            code(context, count, top_left, bottom_right);
          return;
        }
        if (auto code = ZnStatementOperation<SomeCardsCode>(context, "print", "Printing.PrintSomeCards"))
          code(context, count);
        return;
      }
      default: {
        ZnObjectBase* object = nullptr;
        if (object_ != nullptr) {
          uint32_t part = 0;
          if (!object_->GetObjectAndPart(context, &object, &part, true)) {
            ZnExecContextThrow(context, kZnExecErrorPrintNoStack, nullptr);
            return;
          }
          if (object->GetType() == kTypeStack) {
            PrintAllCards(context, object, false);
            return;
          }
          if (object->GetType() != kTypeCard) {
            ZnExecContextThrow(context, kZnExecErrorPrintNotACard, nullptr);
            return;
          }
        }
        PrintCard(context, object);
        return;
      }
    }
  }

 private:
  ZnParseStatus Expression(ZnScriptCursor& cursor, uint16_t error, ZnExpression** r_expression) {
    return ZnStatementParseExpression(cursor, error, r_expression) ? kZnParseNormal : kZnParseError;
  }

  static bool StartsAreaOrDestination(ZnScriptCursor& cursor) {
    ZnScriptCursor probe(cursor);
    return ZnStatementSkipWord(probe, "from") || ZnStatementSkipWord(probe, "into");
  }

  // ["from" point "to" point] ["into" ["rect" or "rectangle"] rectangle]
  ZnParseStatus ParseAreaAndDestination(ZnScriptCursor& cursor) {
    if (ZnStatementSkipWord(cursor, "from")) {
      if (!ZnStatementParseExpression(cursor, kZnParseErrorPrintFromPoint, &first_)) return kZnParseError;
      if (!ZnStatementSkipWord(cursor, "to")) return ZnStatementFail(cursor, kZnParseErrorPrintAreaTo);
      if (!ZnStatementParseExpression(cursor, kZnParseErrorPrintToPoint, &second_)) return kZnParseError;
    }
    if (ZnStatementSkipWord(cursor, "into")) {
      if (!ZnStatementSkipWord(cursor, "rect")) ZnStatementSkipWord(cursor, "rectangle");
      if (!ZnStatementParseExpression(cursor, kZnParseErrorPrintIntoRect, &third_)) return kZnParseError;
    }
    return kZnParseNormal;
  }

  // Both corners of the area, top-left first.
  bool EvalArea(ZnExecContext& context, ZnPoint* r_top_left, ZnPoint* r_bottom_right) {
    return ZnExecContextEvalExprAsPoint(context, first_, kZnExecErrorPrintArea, r_top_left) &&
           ZnExecContextEvalExprAsPoint(context, second_, kZnExecErrorPrintArea, r_bottom_right);
  }

  void PrintAllCards(ZnExecContext& context, ZnObjectBase* stack, bool marked_only) {
    if (first_ != nullptr) {
      ZnPoint top_left = {};
      ZnPoint bottom_right = {};
      if (!EvalArea(context, &top_left, &bottom_right)) return;
      if (auto code = ZnStatementOperation<RectOfAllCardsCode>(context, "print", "Printing.PrintRectOfAllCards"))
        code(context, stack, marked_only, top_left, bottom_right);
      return;
    }
    if (auto code = ZnStatementOperation<AllCardsCode>(context, "print", "Printing.PrintAllCards"))
      code(context, stack, marked_only);
  }

  // One card (null: the default stack's current one), an area of it, and
  // either scaled into a rectangle of the page.
  void PrintCard(ZnExecContext& context, ZnObjectBase* card) {
    ZnPoint top_left = {};
    ZnPoint bottom_right = {};
    if (first_ != nullptr && !EvalArea(context, &top_left, &bottom_right)) return;
    if (third_ != nullptr) {
      ZnRectangle destination = {};
      if (!ZnExecContextEvalExprAsRectangle(context, third_, kZnExecErrorPrintDestination, &destination)) return;
      if (first_ != nullptr) {
        if (auto code = ZnStatementOperation<RectOfCardIntoRectCode>(context, "print",
                                                                     "Printing.PrintRectOfCardIntoRect"))
          code(context, card, top_left, bottom_right, destination);
      } else if (auto code = ZnStatementOperation<CardIntoRectCode>(context, "print", "Printing.PrintCardIntoRect")) {
        code(context, card, destination);
      }
      return;
    }
    if (first_ != nullptr) {
      if (auto code = ZnStatementOperation<RectOfCardCode>(context, "print", "Printing.PrintRectOfCard"))
        code(context, card, top_left, bottom_right);
      return;
    }
    if (auto code = ZnStatementOperation<CardCode>(context, "print", "Printing.PrintCard")) code(context, card);
  }

  ZnParseStatus ParseBookmark(ZnScriptCursor& cursor, bool unicode) {
    form_ = unicode ? kFormUnicodeBookmark : kFormBookmark;
    if (!ZnStatementParseExpression(cursor, kZnParseErrorPrintBookmarkTitle, &first_)) return kZnParseError;
    if (ZnStatementSkipWord(cursor, "with")) {
      if (!ZnStatementSkipWord(cursor, "level")) return ZnStatementFail(cursor, kZnParseErrorPrintBookmarkWith);
      if (!ZnStatementParseExpression(cursor, kZnParseErrorPrintBookmarkLevel, &second_)) return kZnParseError;
    }
    if (ZnStatementSkipWord(cursor, "at") &&
        !ZnStatementParseExpression(cursor, kZnParseErrorPrintBookmarkPosition, &third_))
      return kZnParseError;
    if (ZnStatementSkipWord(cursor, "initially")) {
      if (ZnStatementSkipWord(cursor, "open")) {
        closed_ = false;
      } else if (ZnStatementSkipWord(cursor, "closed")) {
        closed_ = true;
      } else if (!ZnStatementParseExpression(cursor, kZnParseErrorPrintBookmarkState, &initially_)) {
        return kZnParseError;
      }
    }
    return kZnParseNormal;
  }

  void ExecBookmark(ZnExecContext& context) {
    uint32_t level = 0;
    ZnPoint position = {};
    ZnPoint* at = &position;
    bool closed = closed_;
    ZnValueRef title = nullptr;
    bool ok = form_ == kFormUnicodeBookmark
                  ? ZnExecContextEvalExprAsData(context, first_, kZnExecErrorPrintBookmarkTitle,
                                                reinterpret_cast<ZnDataRef*>(&title))
                  : ZnExecContextEvalExprAsString(context, first_, kZnExecErrorPrintBookmarkTitle,
                                                  reinterpret_cast<ZnStringRef*>(&title));
    if (!ok) return;
    ok = ZnExecContextEvalOptionalExprAsUnsignedInteger(context, second_, 0, kZnExecErrorPrintBookmarkLevel, &level) &&
         ZnExecContextEvalOptionalExprAsPoint(context, third_, nullptr, kZnExecErrorPrintBookmarkPosition, &at);
    if (ok && initially_ != nullptr) {
      ZnStringRef state = nullptr;
      ok = ZnExecContextEvalExprAsString(context, initially_, kZnExecErrorPrintBookmarkState, &state);
      if (ok && ZnStringIsEqualToCString(state, "closed", kZnStringOptionCaseless)) {
        closed = true;
      } else if (ok && ZnStringIsEqualToCString(state, "open", kZnStringOptionCaseless)) {
        closed = false;
      } else if (ok) {
        ZnExecContextThrow(context, kZnExecErrorPrintBookmarkState, nullptr);
        ok = false;
      }
      ZnValueRelease(state);
    }
    if (ok && form_ == kFormUnicodeBookmark) {
      if (auto code = ZnStatementOperation<UnicodeBookmarkCode>(context, "print", "Printing.PrintUnicodeBookmark"))
        code(context, static_cast<ZnDataRef>(title), level, at, closed);
    } else if (ok) {
      if (auto code = ZnStatementOperation<NativeBookmarkCode>(context, "print", "Printing.PrintNativeBookmark"))
        code(context, static_cast<ZnStringRef>(title), level, at, closed);
    }
    ZnValueRelease(title);
  }

  uint32_t form_ = kFormCard;
  ZnChunk* object_ = nullptr;
  // The number of cards of "print 2 cards".
  ZnExpression* count_ = nullptr;
  // The area's corners; an anchor's name; a bookmark's title.
  ZnExpression* first_ = nullptr;
  ZnExpression* second_ = nullptr;
  ZnExpression* third_ = nullptr;
  ZnExpression* initially_ = nullptr;
  bool closed_ = false;
};

}  // namespace

void ZnPrintStatementRegister() {
  ZnStatementFactoryRegister(80, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnPrintStatement(); });
}
