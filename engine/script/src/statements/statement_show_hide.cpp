// show and hide: objects (shown at a point, with or without an effect),
// the groups' outlines, the menu bar and task bar, and runs of cards.
#include <new>

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/keyword_tables.h"
#include "script/navigation_statements.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

enum : uint16_t {
  kParseErrorHideEffect = 178,
  kParseErrorHideTarget = 179,
  kParseErrorShowEffect = 379,
  kParseErrorShowPosition = 380,
  kParseErrorShowTarget = 381,
};

enum : uint16_t {
  kExecErrorHideTarget = 246,
  kExecErrorShowCount = 545,
  kExecErrorShowPosition = 546,
  kExecErrorShowTarget = 547,
};

enum : uint32_t {
  kKindAll = 1,
  kKindObject = 2,
  kKindBackground = 3,
  kKindCards = 5,
  kKindGroups = 6,
  kKindMarked = 7,
  kKindMenuBar = 8,
  kKindMessageBox = 9,
  kKindWindowTool = 10,
  kKindPicture = 11,
  kKindTaskBar = 12,
  kKindWindow = 14,
};

class ZnShowHideStatement : public ZnStatement {
 public:
  explicit ZnShowHideStatement(bool show) : show_(show) {}
  ~ZnShowHideStatement() override {
    delete target_;
    delete position_;
    delete effect_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    const uint16_t target_error = show_ ? kParseErrorShowTarget : kParseErrorHideTarget;
    ZnScriptCursor start(cursor);
    const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableShowHide);
    if (entry != nullptr) {
      const uint32_t id = entry->id & 0xFFFF;
      if (id == kKindCards || id == kKindBackground) {
        if (ZnStatementSkipWord(cursor, "picture")) {
          kind_ = kKindPicture;
          return kZnParseNormal;
        }
        if (ZnStatementSkipWord(cursor, "window")) {
          kind_ = kKindWindowTool;
          return kZnParseNormal;
        }
        cursor = start;
      } else if (id == kKindGroups) {
        kind_ = kKindGroups;
        return kZnParseNormal;
      } else if (id == kKindWindow) {
        cursor = start;
      } else if (id == kKindPicture) {
        kind_ = kKindPicture;
        ZnStatementSkipWord(cursor, "of") || ZnStatementSkipWord(cursor, "on");
        if (!ParseTarget(cursor)) return ZnStatementFail(cursor, target_error);
        return kZnParseNormal;
      } else if (show_ && (id == kKindAll || id == kKindMarked)) {
        if (!ZnStatementSkipWord(cursor, "cards") && !ZnStatementSkipWord(cursor, "cds"))
          return ZnStatementFail(cursor, kParseErrorShowTarget);
        kind_ = id;
        return kZnParseNormal;
      } else {
        kind_ = id;
        while (!cursor.AtLineEnd() && ZnStatementNextKeyword(cursor, kZnKeywordTableShowHide) != nullptr) {
        }
        if (show_ && ZnStatementSkipWord(cursor, "at") &&
            !ZnStatementParseExpression(cursor, kParseErrorShowPosition, &position_))
          return kZnParseError;
        return kZnParseNormal;
      }
    }
    if (!ParseTarget(cursor)) return ZnStatementFail(cursor, target_error);
    kind_ = kKindObject;
    if (show_) {
      if (ZnStatementSkipWord(cursor, "at")) {
        if (!ZnStatementParseExpression(cursor, kParseErrorShowPosition, &position_)) return kZnParseError;
      } else if (ZnStatementSkipWord(cursor, "card") || ZnStatementSkipWord(cursor, "cd") ||
                 ZnStatementSkipWord(cursor, "cards") || ZnStatementSkipWord(cursor, "cds")) {
        kind_ = kKindCards;
        return kZnParseNormal;
      }
    }
    if (ZnStatementSkipWord(cursor, "with")) {
      ZnStatementSkipWord(cursor, "visual");
      effect_ = new (std::nothrow) ZnVisualStatement();
      if (effect_ == nullptr || effect_->Parse(cursor) != kZnParseNormal)
        return ZnStatementFail(cursor, show_ ? kParseErrorShowEffect : kParseErrorHideEffect);
    }
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    const char* word = show_ ? "show" : "hide";
    switch (kind_) {
      case kKindObject: {
        ZnObjectBase* object = nullptr;
        uint32_t part = 0;
        if (!target_->ResolveObject(context, true, &object, &part) || object == nullptr) {
          ZnExecContextThrow(context, show_ ? kExecErrorShowTarget : kExecErrorHideTarget, nullptr);
          return;
        }
        bool has_point = false;
        ZnPoint point{0, 0};
        if (position_ != nullptr) {
          if (!ZnExecContextEvalExprAsPoint(context, position_, kExecErrorShowPosition, &point)) return;
          has_point = true;
        }
        // The effect is queued, to play when the screen next unlocks.
        if (effect_ != nullptr) {
          effect_->Exec(context);
          if (context.status == kZnExecStatusError) return;
        }
        if (show_) {
          using Show = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, bool, int32_t, int32_t);
          if (auto code = ZnStatementOperation<Show>(context, word, "Interface.ShowObject"))
            code(context, object, part, has_point, point.x, point.y);
        } else {
          using Hide = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t);
          if (auto code = ZnStatementOperation<Hide>(context, word, "Interface.HideObject")) code(context, object, part);
        }
        return;
      }
      case kKindCards: {
        uint32_t count = 0;
        if (!ZnExecContextEvalExprAsUnsignedInteger(context, target_, kExecErrorShowCount, &count)) return;
        using Show = void (*)(ZnExecContext&, uint32_t);
        if (auto code = ZnStatementOperation<Show>(context, word, "Interface.ShowCards")) code(context, count);
        return;
      }
      case kKindAll:
      case kKindMarked:
      case kKindGroups:
      case kKindMenuBar:
      case kKindTaskBar: {
        const char* method = kind_ == kKindAll       ? "Interface.ShowAllCards"
                             : kind_ == kKindMarked  ? "Interface.ShowMarkedCards"
                             : kind_ == kKindGroups  ? (show_ ? "Interface.ShowGroups" : "Interface.HideGroups")
                             : kind_ == kKindMenuBar ? (show_ ? "Interface.ShowMenuBar" : "Interface.HideMenuBar")
                                                     : (show_ ? "Interface.ShowTaskBar" : "Interface.HideTaskBar");
        using Code = void (*)(ZnExecContext&);
        if (auto code = ZnStatementOperation<Code>(context, word, method)) code(context);
        return;
      }
      case kKindMessageBox: {
        using Code = void (*)(ZnExecContext&);
        if (auto code = ZnStatementOperation<Code>(context, word, show_ ? "Ide.ShowMessageBox" : "Ide.HideMessageBox"))
          code(context);
        return;
      }
      default:
        // Pictures, titles and tool windows have nothing to show or hide
        // here.
        return;
    }
  }

 private:
  bool ParseTarget(ZnScriptCursor& cursor) {
    target_ = new (std::nothrow) ZnChunk(false);
    return target_ != nullptr && target_->Parse(cursor, false) == kZnParseNormal;
  }

  bool show_;
  uint32_t kind_ = kKindObject;
  ZnChunk* target_ = nullptr;
  ZnExpression* position_ = nullptr;
  ZnVisualStatement* effect_ = nullptr;
};

}  // namespace

void ZnShowHideStatementsRegister() {
  ZnStatementFactoryRegister(111, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnShowHideStatement(true); });
  ZnStatementFactoryRegister(49, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnShowHideStatement(false); });
}
