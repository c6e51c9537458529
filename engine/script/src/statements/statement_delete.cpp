// The delete statement ("delete" and "clear"): a variable or element, a
// file, folder or url, the session, chunks of variables or objects, or the
// selection.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/delete_statement.h"

#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/keyword_tables.h"
#include "script/object_interface.h"
#include "script/runtime_binding.h"
#include "script/statement_factory.h"
#include "script/variable.h"
#include "script/variable_ref.h"
#include "statements/files/statement_words.h"
#include "statements/object_lists.h"

namespace {

constexpr uint32_t kStartWordSession = 7;
constexpr uint32_t kFileSystemFolder = 1;
constexpr uint32_t kFileSystemFile = 2;
constexpr uint32_t kFileSystemUrl = 4;

// One chunk to delete: its variable's container and its range.
struct DeletedRange {
  ZnContainer* container = nullptr;
  uint32_t start = 0;
  uint32_t end = 0;
};

bool SameContainer(const ZnContainer& left, const ZnContainer& right) {
  if (left.variable != right.variable || left.key_count != right.key_count) return false;
  for (uint32_t i = 0; i < left.key_count; ++i)
    if (!ZnNameIsEqualToWithSensitivity(left.keys[i], right.keys[i], left.case_sensitive != 0, false)) return false;
  return true;
}

// Where an offset lies once [start, end) is gone.
uint32_t AfterDeletion(uint32_t offset, uint32_t start, uint32_t end) {
  if (offset <= start) return offset;
  return offset < end ? start : offset - (end - start);
}

ZnStatement* NewDelete(uint32_t) { return new (std::nothrow) ZnDeleteStatement(); }

}  // namespace

ZnDeleteStatement::~ZnDeleteStatement() {
  delete path;
  ZnStatementDeleteObjectList(objects);
  delete variable;
}

ZnParseStatus ZnDeleteStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  ZnScriptCursor start(cursor);
  const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableHandler);
  if (entry != nullptr && entry->type == kZnKeywordTypeVariableDeclaration) {
    uint32_t type = 0;
    ZnExpression* node = nullptr;
    if (cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord &&
        ZnScriptCursorFindVariable(cursor, cursor.GetTokenName(), &node) == kZnParseNormal && node != nullptr &&
        node->GetRootVariableRef() == node) {
      variable = node->GetRootVariableRef();
      variable->SetPosition(cursor);
      if (variable->ParsePath(cursor) == kZnParseNormal) return kZnParseNormal;
    } else {
      delete node;
    }
    Znparseerrors->AddAtScriptCursor(kZnParseErrorDeleteVariable, cursor);
    return kZnParseError;
  }
  cursor = start;
  entry = ZnStatementNextKeyword(cursor, kZnKeywordTableStartStop);
  if (entry != nullptr && (entry->id & 0xFFFF) == kStartWordSession) {
    session = true;
    return kZnParseNormal;
  }
  cursor = start;
  entry = ZnStatementNextKeyword(cursor, kZnKeywordTableFileSystem);
  uint32_t target = entry != nullptr ? entry->id & 0xFFFF : 0;
  if (target == kFileSystemFolder || target == kFileSystemFile || target == kFileSystemUrl) {
    folder = target == kFileSystemFolder;
    url = target == kFileSystemUrl;
    if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &path)) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorDeletePath, cursor);
      return kZnParseError;
    }
    return kZnParseNormal;
  }
  cursor = start;
  if (cursor.AtLineEnd()) return kZnParseNormal;
  // Chunks joined by "and", read as destinations so that their words name
  // variables; tried quietly, and nothing is kept when they do not parse.
  ZnStatementParseObjectList(cursor, true, true, &objects);
  return kZnParseNormal;
}

void ZnDeleteStatement::DeleteVariableChunks(ZnExecContext& context) {
  const uint32_t count = ZnStatementCountObjectList(objects);
  DeletedRange* ranges = new (std::nothrow) DeletedRange[count];
  if (ranges == nullptr) {
    ZnExecContextThrow(context, kZnExecErrorDeleteOutOfMemory, nullptr);
    return;
  }
  // Every range is found before anything is deleted.
  uint32_t found = 0;
  bool ok = true;
  for (ZnChunk* chunk = objects; ok && chunk != nullptr; chunk = chunk->next, ++found) {
    if (!chunk->IsVariableWithText()) {
      ZnExecContextThrow(context, kZnExecErrorDeleteMixedChunks, nullptr);
      ok = false;
      break;
    }
    ZnVariableTextMark mark;
    ok = chunk->MarkVariable(context, true, false, mark) && mark.variable->EvalContainer(context, ranges[found].container);
    ranges[found].start = mark.mark.start;
    ranges[found].end = mark.mark.end > mark.mark.start ? mark.mark.end : mark.mark.start;
  }
  for (uint32_t i = 0; ok && i < found; ++i) {
    DeletedRange& range = ranges[i];
    ZnContainer& container = *range.container;
    ok = container.variable->DeleteRangeOnPath(context, range.start, range.end - range.start, container.keys,
                                               container.key_count);
    // The later ranges of the same text move with the deletion.
    for (uint32_t j = i + 1; ok && j < found; ++j) {
      if (!SameContainer(container, *ranges[j].container)) continue;
      ranges[j].start = AfterDeletion(ranges[j].start, range.start, range.end);
      ranges[j].end = AfterDeletion(ranges[j].end, range.start, range.end);
    }
    if (!ok) {
      ZnExecDropPendingError();
      context.status = kZnExecStatusError;
    }
  }
  for (uint32_t i = 0; i < count; ++i)
    if (ranges[i].container != nullptr) ZnContainer::Delete(ranges[i].container);
  delete[] ranges;
  if (!ok && !context.IsFailedStatus()) context.status = kZnExecStatusError;
}

void ZnDeleteStatement::Exec(ZnExecContext& context) {
  if (variable != nullptr) {
    if (!variable->Clear(context)) {
      ZnExecDropPendingError();
      context.status = kZnExecStatusError;
    }
    return;
  }
  if (path != nullptr) {
    ZnStringRef name = nullptr;
    if (!ZnExecContextEvalExprAsString(context, path, kZnExecErrorDeletePath, &name)) return;
    // A folder goes through the same operation as a file.
    using Delete = void (*)(ZnExecContext&, ZnStringRef);
    const char* method = url ? "Network.DeleteUrl" : "Files.DeleteFile";
    Delete remove = ZnRuntimeMethodCode<Delete>(method);
    if (remove != nullptr) {
      remove(context, name);
    } else {
      ZnExecContextThrowNotAvailable(context, "delete", method);
    }
    ZnValueReleaseInline(name);
    return;
  }
  if (objects == nullptr) {
    if (session) {
      ZnExecContextThrow(context, kZnExecErrorDeleteSession, nullptr);
      return;
    }
    // "delete" alone deletes the selection.
    using DeleteSelection = void (*)(ZnExecContext&);
    if (auto code = ZnStatementOperation<DeleteSelection>(context, "delete", "Interface.Delete")) code(context);
    return;
  }
  if (objects->IsVariableWithText()) {
    DeleteVariableChunks(context);
    return;
  }
  if (objects->DenotesText()) {
    DeleteObjectTextChunks(context);
    return;
  }
  DeleteObjects(context);
}

void ZnDeleteStatement::DeleteObjects(ZnExecContext& context) {
  const uint32_t count = ZnStatementCountObjectList(objects);
  auto* list = new (std::nothrow) ZnObjectBase*[count];
  if (list == nullptr) {
    ZnExecContextThrow(context, kZnExecErrorDeleteOutOfMemory, nullptr);
    return;
  }
  uint32_t found = 0;
  for (ZnChunk* chunk = objects; chunk != nullptr; chunk = chunk->next) {
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    if (!chunk->ResolveObject(context, true, &object, &part) || object == nullptr) {
      ZnExecContextThrow(context, kZnExecErrorChunkNoObject, nullptr);
      delete[] list;
      return;
    }
    list[found++] = object;
  }
  using Delete = void (*)(ZnExecContext&, ZnObjectBase* const*, uint32_t);
  Delete remove = ZnStatementOperation<Delete>(context, "delete", "Interface.DeleteObjects");
  if (remove != nullptr) remove(context, list, found);
  delete[] list;
}

void ZnDeleteStatement::DeleteObjectTextChunks(ZnExecContext& context) {
  ZnObjectInterface* interface = ZnScriptGetObjectInterface();
  // Every chunk must name text before any text goes.
  for (ZnChunk* chunk = objects; chunk != nullptr; chunk = chunk->next) {
    if (!chunk->DenotesText() || chunk->IsVariableWithText()) {
      ZnExecContextThrow(context, kZnExecErrorDeleteMixedChunks, nullptr);
      return;
    }
  }
  for (ZnChunk* chunk = objects; chunk != nullptr; chunk = chunk->next) {
    ZnObjectTextMark mark;
    if (!chunk->MarkObjectText(context, true, false, mark)) return;
    if (interface == nullptr || !interface->TakesText(mark.object)) {
      ZnExecContextThrowNotAvailable(context, "delete", "the text of an object");
      return;
    }
    const uint32_t end = mark.mark.end > mark.mark.start ? mark.mark.end : mark.mark.start;
    if (!interface->ReplaceText(mark.object, mark.part, mark.mark.start, end, kZnEmptyString)) {
      ZnExecDropPendingError();
      context.status = kZnExecStatusError;
      return;
    }
  }
}

void ZnDeleteStatementRegister() { ZnStatementFactoryRegister(26, NewDelete); }
