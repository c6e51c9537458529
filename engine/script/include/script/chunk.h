// The chunk node: a reference to an object or to a piece of text. This form
// holds only the destination that names a variable (a whole variable or an
// element of one, through the variable's key path), the target of put and
// of the arithmetic commands.
#pragma once

#include <cstdint>

#include "script/expression.h"

class ZnVariableRef;

// Source kinds of a chunk.
enum : int32_t {
  kZnChunkSourcePlain = 0,
  kZnChunkSourceDestination = 1,
  kZnChunkSourceVariable = 2,
};

// Prepositions of a put into a chunk (their ids in the factor table).
enum : uint32_t {
  kZnChunkPrepositionAfter = 1,
  kZnChunkPrepositionBefore = 4,
  kZnChunkPrepositionInto = 7,
};

// Parse errors of a chunk.
enum : uint16_t {
  kZnParseErrorChunkSecondSource = 35,
  kZnParseErrorChunkIncomplete = 41,
  kZnParseErrorChunkNotAVariable = 44,
};

// Execution errors of a chunk.
enum : uint16_t {
  kZnExecErrorChunkVariableSource = 79,
};

class ZnChunk : public ZnExpression {
 public:
  // Source kind 1 when the chunk is the destination of a put or set.
  explicit ZnChunk(bool destination);
  // Deletes the variable reference.
  ~ZnChunk() override;

  // A destination reads a word that names a variable (found, or added with
  // an empty value unless variables must be declared) and its key path.
  // Every other form fails; the words of the forms this node does not hold
  // yet fail without an error of their own, so the caller's error stands.
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  // The variable's typed value (error 79).
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  ZnVariableRef* GetRootVariableRef() override { return variable; }

  // A variable and no text part.
  bool IsPlainVariable() const { return variable != nullptr; }

  // Puts the typed value into, after or before what the chunk names
  // (kZnChunkPreposition...). True unless the status is failed.
  bool PutTyped(ZnExecContext& context, uint32_t preposition, const ZnExecValue& value, bool unicode);

  ZnVariableRef* variable = nullptr;
  int32_t source = kZnChunkSourcePlain;
};
