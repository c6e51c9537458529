// copy and cut (of the selection, of a text chunk, of objects to the
// clipboard or into a container), paste, and group, ungroup and place.
#include <new>
#include <vector>

#include "engine/exec_context.h"
#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/editing_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/keyword_tables.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"
#include "statements/object_lists.h"

namespace {

enum : uint16_t {
  kParseErrorCopyDestination = 63,
  kExecErrorCopyObject = 126,
  kExecErrorMixedChunks = 640,
  kExecErrorCopyText = 641,
};

class ZnCopyStatement : public ZnStatement {
 public:
  explicit ZnCopyStatement(bool cut) : cut_(cut) {}
  ~ZnCopyStatement() override {
    ZnStatementDeleteObjectList(objects_);
    delete destination_;
  }

  // Answers whether the statement cuts.
  virtual bool IsCut() const { return cut_; }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (cursor.AtLineEnd()) return kZnParseNormal;
    if (!ZnStatementParseObjectList(cursor, true, false, &objects_)) return kZnParseNormal;
    if (ZnStatementSkipWord(cursor, "to")) {
      destination_ = new (std::nothrow) ZnChunk(false);
      if (destination_ == nullptr || destination_->Parse(cursor, false) != kZnParseNormal)
        return ZnStatementFail(cursor, kParseErrorCopyDestination);
    }
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    const char* word = cut_ ? "cut" : "copy";
    if (objects_ == nullptr) {
      using Selection = void (*)(ZnExecContext&);
      if (auto code = ZnStatementOperation<Selection>(context, word, cut_ ? "Pasteboard.Cut" : "Pasteboard.Copy"))
        code(context);
      return;
    }
    if (objects_->DenotesText()) {
      CopyText(context, word);
      return;
    }
    std::vector<ZnObjectPart> objects;
    for (ZnChunk* chunk = objects_; chunk != nullptr; chunk = chunk->next) {
      if (chunk->DenotesText()) {
        ZnExecContextThrow(context, kExecErrorMixedChunks, nullptr);
        return;
      }
    }
    if (!ZnStatementResolveObjectList(context, objects_, kExecErrorCopyObject, objects)) return;
    const auto count = static_cast<uint32_t>(objects.size());
    if (destination_ != nullptr) {
      ZnObjectBase* destination = nullptr;
      uint32_t part = 0;
      if (!destination_->GetObjectAndPart(context, &destination, &part, true)) {
        ZnExecContextThrow(context, kExecErrorCopyObject, nullptr);
        return;
      }
      using Container = void (*)(ZnExecContext&, const ZnObjectPart*, uint32_t, ZnObjectBase*, uint32_t);
      const char* method = cut_ ? "Interface.CutObjectsToContainer" : "Interface.CopyObjectsToContainer";
      if (auto code = ZnStatementOperation<Container>(context, word, method))
        code(context, objects.data(), count, destination, part);
      return;
    }
    using Clipboard = void (*)(ZnExecContext&, const ZnObjectPart*, uint32_t);
    const char* method = cut_ ? "Pasteboard.CutObjectsToClipboard" : "Pasteboard.CopyObjectsToClipboard";
    if (auto code = ZnStatementOperation<Clipboard>(context, word, method)) code(context, objects.data(), count);
  }

 private:
  // One text chunk of a field or button.
  void CopyText(ZnExecContext& context, const char* word) {
    if (objects_->next != nullptr) {
      ZnExecContextThrow(context, kExecErrorMixedChunks, nullptr);
      return;
    }
    ZnObjectTextMark mark;
    if (!objects_->MarkObjectText(context, false, false, mark) || mark.object == nullptr) {
      ZnExecContextThrow(context, kExecErrorCopyText, nullptr);
      return;
    }
    using Text = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, uint32_t, uint32_t);
    const char* method = cut_ ? "Pasteboard.CutTextToClipboard" : "Pasteboard.CopyTextToClipboard";
    if (auto code = ZnStatementOperation<Text>(context, word, method))
      code(context, mark.object, mark.part, mark.mark.start, mark.mark.end);
  }

  bool cut_;
  ZnChunk* objects_ = nullptr;
  ZnChunk* destination_ = nullptr;
};

class ZnPasteStatement : public ZnStatement {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    using Paste = void (*)(ZnExecContext&);
    if (auto code = ZnStatementOperation<Paste>(context, "paste", "Pasteboard.Paste")) code(context);
  }
};

// ---- group, ungroup and place ---------------------------------------------------------

enum : uint16_t {
  kParseErrorPlaceGroup = 272,
  kParseErrorPlaceCard = 273,
  kExecErrorPlaceGroup = 387,
  kExecErrorPlaceCard = 388,
  kExecErrorPlaceNotAGroup = 389,
  kExecErrorPlaceNotACard = 390,
  kExecErrorUngroupObject = 606,
  kExecErrorUngroupNotAGroup = 607,
};

constexpr uint32_t kTypeCard = 46;
constexpr uint32_t kTypeGroup = 48;
constexpr uint32_t kTypeLastControl = 60;

class ZnGroupStatement : public ZnStatement {
 public:
  ~ZnGroupStatement() override { ZnStatementDeleteObjectList(objects_); }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (!cursor.AtLineEnd()) ZnStatementParseObjectList(cursor, true, false, &objects_);
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    if (objects_ == nullptr) {
      using Selection = void (*)(ZnExecContext&);
      if (auto code = ZnStatementOperation<Selection>(context, "group", "Interface.GroupSelection")) code(context);
      return;
    }
    std::vector<ZnObjectPart> objects;
    for (ZnChunk* chunk = objects_; chunk != nullptr; chunk = chunk->next) {
      ZnObjectBase* object = nullptr;
      uint32_t part = 0;
      if (!chunk->GetObjectAndPart(context, &object, &part, true) || object->GetType() < kTypeGroup ||
          object->GetType() > kTypeLastControl) {
        // Not a control: nothing is grouped, with no error of its own.
        context.status = kZnExecStatusError;
        return;
      }
      objects.push_back({object, part});
    }
    using Controls = void (*)(ZnExecContext&, const ZnObjectPart*, uint32_t);
    if (auto code = ZnStatementOperation<Controls>(context, "group", "Interface.GroupControls"))
      code(context, objects.data(), static_cast<uint32_t>(objects.size()));
  }

 private:
  ZnChunk* objects_ = nullptr;
};

class ZnUngroupStatement : public ZnStatement {
 public:
  ~ZnUngroupStatement() override { delete group_; }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (cursor.AtLineEnd()) return kZnParseNormal;
    ZnScriptCursor start(cursor);
    ++Znerrorsuppression;
    group_ = new (std::nothrow) ZnChunk(false);
    if (group_ != nullptr && group_->Parse(cursor, false) != kZnParseNormal) {
      delete group_;
      group_ = nullptr;
      cursor = start;
    }
    --Znerrorsuppression;
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    if (group_ == nullptr) {
      using Selection = void (*)(ZnExecContext&);
      if (auto code = ZnStatementOperation<Selection>(context, "ungroup", "Interface.UngroupSelection"))
        code(context);
      return;
    }
    ZnObjectBase* group = nullptr;
    uint32_t part = 0;
    if (!group_->GetObjectAndPart(context, &group, &part, true)) {
      ZnExecContextThrow(context, kExecErrorUngroupObject, nullptr);
      return;
    }
    if (group->GetType() != kTypeGroup) {
      ZnExecContextThrow(context, kExecErrorUngroupNotAGroup, nullptr);
      return;
    }
    using Object = void (*)(ZnExecContext&, ZnObjectBase*);
    if (auto code = ZnStatementOperation<Object>(context, "ungroup", "Interface.UngroupObject")) code(context, group);
  }

 private:
  ZnChunk* group_ = nullptr;
};

class ZnPlaceStatement : public ZnStatement {
 public:
  ~ZnPlaceStatement() override {
    delete group_;
    delete card_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    group_ = new (std::nothrow) ZnChunk(false);
    if (group_ == nullptr || group_->Parse(cursor, false) != kZnParseNormal)
      return ZnStatementFail(cursor, kParseErrorPlaceGroup);
    // Every preposition between the two ("onto", "into", "before", ...).
    for (;;) {
      ZnScriptCursor before(cursor);
      const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableFactor);
      if (entry == nullptr || entry->type != kZnKeywordTypePreposition) {
        cursor = before;
        break;
      }
    }
    card_ = new (std::nothrow) ZnChunk(false);
    if (card_ == nullptr || card_->Parse(cursor, false) != kZnParseNormal)
      return ZnStatementFail(cursor, kParseErrorPlaceCard);
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    ZnObjectBase* group = nullptr;
    ZnObjectBase* card = nullptr;
    uint32_t part = 0;
    if (!group_->GetObjectAndPart(context, &group, &part, true)) {
      ZnExecContextThrow(context, kExecErrorPlaceGroup, nullptr);
      return;
    }
    if (group->GetType() != kTypeGroup) {
      ZnExecContextThrow(context, kExecErrorPlaceNotAGroup, nullptr);
      return;
    }
    if (!card_->GetObjectAndPart(context, &card, &part, true)) {
      ZnExecContextThrow(context, kExecErrorPlaceCard, nullptr);
      return;
    }
    if (card->GetType() != kTypeCard) {
      ZnExecContextThrow(context, kExecErrorPlaceNotACard, nullptr);
      return;
    }
    using Place = void (*)(ZnExecContext&, ZnObjectBase*, ZnObjectBase*);
    if (auto code = ZnStatementOperation<Place>(context, "place", "Interface.PlaceGroupOnCard"))
      code(context, group, card);
  }

 private:
  ZnChunk* group_ = nullptr;
  ZnChunk* card_ = nullptr;
};

ZnStatement* NewGroup(uint32_t) { return new (std::nothrow) ZnGroupStatement(); }
ZnStatement* NewUngroup(uint32_t) { return new (std::nothrow) ZnUngroupStatement(); }
ZnStatement* NewPlace(uint32_t) { return new (std::nothrow) ZnPlaceStatement(); }

ZnStatement* NewCopy(uint32_t) { return new (std::nothrow) ZnCopyStatement(false); }
ZnStatement* NewCut(uint32_t) { return new (std::nothrow) ZnCopyStatement(true); }
ZnStatement* NewPaste(uint32_t) { return new (std::nothrow) ZnPasteStatement(); }

}  // namespace

void ZnCopyPasteStatementsRegister() {
  ZnStatementFactoryRegister(19, NewCopy);
  ZnStatementFactoryRegister(22, NewCut);
  ZnStatementFactoryRegister(73, NewPaste);
  ZnStatementFactoryRegister(48, NewGroup);
  ZnStatementFactoryRegister(125, NewUngroup);
  ZnStatementFactoryRegister(74, NewPlace);
}
