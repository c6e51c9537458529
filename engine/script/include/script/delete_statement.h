// The delete statement ("delete", "clear"): a variable, a file, folder or
// url, the session, chunks of variables, objects, or the selection.
#pragma once

#include <cstdint>

#include "script/statement.h"

class ZnChunk;
class ZnExpression;
class ZnVariableRef;

// Errors of delete.
enum : uint16_t {
  kZnParseErrorDeletePath = 77,
  kZnParseErrorDeleteVariable = 78,
  kZnExecErrorDeleteOutOfMemory = 1,
  kZnExecErrorDeletePath = 143,
  kZnExecErrorDeleteMixedChunks = 640,
  kZnExecErrorDeleteSession = 749,
};

class ZnDeleteStatement : public ZnStatement {
 public:
  // Deletes the path, the chunks and the variable reference.
  ~ZnDeleteStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnExpression* path = nullptr;
  // Chunks joined by "and", linked through their next field.
  ZnChunk* objects = nullptr;
  bool folder = false;
  bool url = false;
  ZnVariableRef* variable = nullptr;
  bool session = false;

 private:
  // Deletes the chunks of variables, each at the place it had before any
  // of them was deleted.
  void DeleteVariableChunks(ZnExecContext& context);
  // Text chunks of objects ("delete line 2 of field 1"): each marked with
  // its delimiter and replaced by nothing, one after the other.
  void DeleteObjectTextChunks(ZnExecContext& context);
  // Objects: each chunk resolved to its object, then all of them deleted in
  // order.
  void DeleteObjects(ZnExecContext& context);
};

// Registers delete and clear (26) with the statement factory.
void ZnDeleteStatementRegister();
