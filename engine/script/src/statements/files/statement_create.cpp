// create (and new): folders and aliases, and stacks, cards, widgets and
// controls.
#include <new>

#include "engine/exec_context.h"
#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/expression_parser.h"
#include "script/file_statements.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

constexpr uint32_t kStatementIdCreate = 20;

// The chunk and property words create knows.
constexpr uint32_t kWordAlias = 32;
constexpr uint32_t kWordFolder = 43;
constexpr uint32_t kWordScript = 318;

// Object kinds.
constexpr uint32_t kKindStack = 41;
constexpr uint32_t kKindCard = 46;
constexpr uint32_t kKindWidget = 59;

enum : uint16_t {
  kParseErrorCreateContainer = 65,
  kParseErrorCreateTarget = 66,
  kParseErrorCreateForm = 67,
  kParseErrorCreateTo = 68,
  kParseErrorCreateName = 69,
  kParseErrorCreateNotAKind = 70,
  kParseErrorCreateNoWord = 71,
  kExecErrorCreateContainer = 131,
  kExecErrorCreateName = 132,
  kExecErrorCreateAlias = 133,
  kExecErrorNoKind = 1,
};

bool IsObjectKind(uint32_t id) {
  return id == kKindStack || id == 45 || id == kKindCard || id == 48 || (id >= 50 && id <= 56) || id == kKindWidget ||
         id == 60;
}

class ZnCreateStatement : public ZnStatement {
 public:
  ~ZnCreateStatement() override {
    if (kind_word_ != nullptr) ZnValueRelease(kind_word_);
    delete name_;
    delete target_;
    delete widget_kind_;
    delete container_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (ZnStatementSkipWord(cursor, "invisible") || ZnStatementSkipWord(cursor, "hidden") ||
        ZnStatementSkipWord(cursor, "inv"))
      visible_ = false;
    uint32_t type = 0;
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord)
      return ZnStatementFail(cursor, kParseErrorCreateNoWord);
    const ZnKeywordEntry* entry = nullptr;
    if (cursor.LookupKeyword(kZnKeywordTableFactor, &entry) != kZnParseNormal)
      return ZnStatementFail(cursor, kParseErrorCreateNotAKind);
    uint32_t id = entry->id & 0xFFFF;
    if (entry->type == kZnKeywordTypeChunk) {
      if (id == kWordAlias) {
        alias_ = true;
      } else if (IsObjectKind(id)) {
        kind_ = id;
      } else {
        return ZnStatementFail(cursor, kParseErrorCreateForm);
      }
    } else if (entry->type == kZnKeywordTypeProperty && id == kWordScript) {
      if (!ZnStatementSkipWord(cursor, "only") || !ZnStatementSkipWord(cursor, "stack"))
        return ZnStatementFail(cursor, kParseErrorCreateForm);
      script_only_ = true;
    } else if (entry->type == kZnKeywordTypeProperty && id == kWordFolder) {
      folder_ = true;
    } else {
      // Kept for the error of the run: this word names no kind of object.
      ZnStringCopy(cursor.GetTokenString(), &kind_word_);
    }
    // The name is tried quietly; folders and aliases need one.
    ZnScriptCursor before(cursor);
    ++Znerrorsuppression;
    bool named = !cursor.AtLineEnd() && ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &name_);
    --Znerrorsuppression;
    if (!named) {
      cursor = before;
      if (folder_ || alias_) return ZnStatementFail(cursor, kParseErrorCreateName);
    }
    if (alias_) {
      if (!ZnStatementSkipWord(cursor, "to")) return ZnStatementFail(cursor, kParseErrorCreateTo);
      if (!ZnStatementSkipWord(cursor, "file")) ZnStatementSkipWord(cursor, "folder");
      return ZnStatementParseExpression(cursor, kParseErrorCreateTarget, &target_) ? kZnParseNormal : kZnParseError;
    }
    if (kind_ == kKindWidget) {
      if (!ZnStatementSkipWord(cursor, "as")) return ZnStatementFail(cursor, kParseErrorCreateForm);
      if (!ZnStatementParseExpression(cursor, kParseErrorCreateForm, &widget_kind_)) return kZnParseError;
    }
    bool container = ZnStatementSkipWord(cursor, "in") || (kind_ == kKindStack && ZnStatementSkipWord(cursor, "with"));
    if (!container && script_only_ && ZnStatementSkipWord(cursor, "with"))
      return ZnStatementFail(cursor, kParseErrorCreateForm);
    if (container) {
      if (script_only_) return ZnStatementFail(cursor, kParseErrorCreateForm);
      container_ = new (std::nothrow) ZnChunk(false);
      if (container_ == nullptr || container_->Parse(cursor, false) != kZnParseNormal)
        return ZnStatementFail(cursor, kParseErrorCreateContainer);
    }
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    if (folder_) {
      ExecOnText(context, "Files.CreateFolder");
      return;
    }
    if (alias_) {
      ExecAlias(context);
      return;
    }
    ZnStringRef name = nullptr;
    if (!ZnExecContextEvalOptionalExprAsNullableString(context, name_, kExecErrorCreateName, &name)) return;
    ExecObject(context, name);
    ZnValueReleaseInline(name);
  }

 private:
  void ExecOnText(ZnExecContext& context, const char* method) {
    ZnStringRef path = nullptr;
    if (!ZnExecContextEvalExprAsString(context, name_, kExecErrorCreateName, &path)) return;
    using Create = void (*)(ZnExecContext&, ZnStringRef);
    Create create = ZnStatementOperation<Create>(context, "create", method);
    if (create != nullptr) create(context, path);
    ZnValueReleaseInline(path);
  }

  void ExecAlias(ZnExecContext& context) {
    ZnStringRef alias = nullptr;
    ZnStringRef target = nullptr;
    if (ZnExecContextEvalExprAsString(context, name_, kExecErrorCreateAlias, &alias) &&
        ZnExecContextEvalExprAsString(context, target_, kExecErrorCreateName, &target)) {
      using Create = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef);
      Create create = ZnStatementOperation<Create>(context, "create", "Files.CreateAlias");
      if (create != nullptr) create(context, alias, target);
    }
    ZnValueReleaseInline(target);
    ZnValueReleaseInline(alias);
  }

  // The container, resolved; null without one. False after raising 131.
  bool Container(ZnExecContext& context, ZnObjectBase** r_object) {
    *r_object = nullptr;
    if (container_ == nullptr) return true;
    uint32_t part = 0;
    if (container_->ResolveObject(context, true, r_object, &part)) return true;
    ZnExecContextThrow(context, kExecErrorCreateContainer, nullptr);
    return false;
  }

  void ExecObject(ZnExecContext& context, ZnStringRef name) {
    bool invisible = !visible_;
    if (script_only_) {
      using Create = void (*)(ZnExecContext&, ZnStringRef);
      Create create = ZnStatementOperation<Create>(context, "create", "Interface.CreateScriptOnlyStack");
      if (create != nullptr) create(context, name);
      return;
    }
    ZnObjectBase* container = nullptr;
    if (kind_ == kKindCard) {
      using Create = void (*)(ZnExecContext&, ZnStringRef, bool);
      Create create = ZnStatementOperation<Create>(context, "create", "Interface.CreateCard");
      if (create != nullptr) create(context, name, invisible);
      return;
    }
    if (!Container(context, &container)) return;
    if (kind_ == kKindStack) {
      using Create = void (*)(ZnExecContext&, ZnObjectBase*, ZnStringRef, bool);
      Create create = ZnStatementOperation<Create>(context, "create", "Interface.CreateStack");
      if (create != nullptr) create(context, container, name, invisible);
      return;
    }
    if (kind_ == kKindWidget) {
      // A widget goes into a group or onto the current card.
      if (container != nullptr && container->GetType() != kZnChunkTypeGroup) {
        ZnExecContextThrow(context, kExecErrorCreateContainer, nullptr);
        return;
      }
      ZnNameRef widget_kind = nullptr;
      if (!ZnExecContextEvalExprAsName(context, widget_kind_, kExecErrorCreateName, &widget_kind)) return;
      using Create = void (*)(ZnExecContext&, ZnStringRef, ZnNameRef, ZnObjectBase*, bool);
      Create create = ZnStatementOperation<Create>(context, "create", "Interface.CreateWidget");
      if (create != nullptr) create(context, name, widget_kind, container, invisible);
      ZnValueReleaseInline(widget_kind);
      return;
    }
    if (kind_ == 0) {
      // Nothing is made of a word that names no kind of object.
      ZnExecContextThrow(context, kExecErrorNoKind, kind_word_);
      return;
    }
    using Create = void (*)(ZnExecContext&, ZnStringRef, uint32_t, ZnObjectBase*, bool);
    Create create = ZnStatementOperation<Create>(context, "create", "Interface.CreateControl");
    if (create != nullptr) create(context, name, kind_, container, invisible);
  }

  uint32_t kind_ = 0;
  ZnStringRef kind_word_ = nullptr;
  ZnExpression* name_ = nullptr;
  ZnExpression* target_ = nullptr;
  ZnExpression* widget_kind_ = nullptr;
  ZnChunk* container_ = nullptr;
  bool folder_ = false;
  bool visible_ = true;
  bool alias_ = false;
  bool script_only_ = false;
};

ZnStatement* NewCreate(uint32_t) { return new (std::nothrow) ZnCreateStatement(); }

}  // namespace

void ZnCreateStatementRegister() { ZnStatementFactoryRegister(kStatementIdCreate, NewCreate); }
