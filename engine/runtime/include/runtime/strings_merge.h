// The merge function: a text with embedded expressions ("[[ ... ]]") and
// scripts ("<? ... ?>"), each replaced by its value.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// The text scanned from the start. "<?" opens a script block closed by the
// next "?>"; "[[" opens an expression block when at least two characters
// follow, closed by the first "]]" outside the brackets opened inside it.
// Without its close a block opener is ordinary text. A block holding
// nothing becomes empty; any other is run in a copy of the context (an
// expression evaluated, a script run as "do", the result then taken and
// cleared) and replaced by its value as text, or left as it stands, errors
// and all dropped again, when the run fails. Replaced text is not scanned
// again. A value without a text form fails the merge (pending error); so
// does a merge nested past the recursion limit (error 2).
void ZnStringsEvalMerge(ZnExecContext& context, ZnStringRef text, ZnStringRef* r_result);

// One block of a merge text: its content [content_start, content_end) and
// the position after its closing delimiter.
enum : uint8_t {
  kZnMergeBlockNone = 0,
  kZnMergeBlockExpression = 1,
  kZnMergeBlockScript = 2,
};
struct ZnMergeBlock {
  uint8_t kind = kZnMergeBlockNone;
  uint32_t content_start = 0;
  uint32_t content_end = 0;
  uint32_t end = 0;
};

// Finds the blocks of a text, in time about linear in the text however many
// openers lack their close: the close of a script block is searched
// forward once for all, and that of an expression block is looked up among
// the "]]" of the same bracket depth.
class ZnMergeScanner {
 public:
  // The units must stay valid while the scanner is used.
  ZnMergeScanner(const ZnChar* units, uint32_t length) : units_(units), length_(length) {}
  ~ZnMergeScanner();
  ZnMergeScanner(const ZnMergeScanner&) = delete;
  ZnMergeScanner& operator=(const ZnMergeScanner&) = delete;

  // The block that opens at the position, or kind none. Positions asked for
  // never decrease. False when memory runs out (error pending).
  bool BlockAt(uint32_t at, ZnMergeBlock* r_block);

 private:
  // A "]]" at position, and the bracket depth before it.
  struct Close {
    int64_t depth;
    uint32_t position;
  };
  bool PrepareCloses();
  uint32_t ExpressionClose(uint32_t from) const;

  const ZnChar* units_;
  uint32_t length_;
  // The next "?>" at or after script_from_ (length_ when there is none).
  uint32_t script_from_ = 0;
  uint32_t script_close_ = 0;
  bool script_searched_ = false;
  // The bracket depth before each position, and the "]]" sorted by depth,
  // then position; made at the first expression opener.
  int64_t* depths_ = nullptr;
  Close* closes_ = nullptr;
  uint32_t close_count_ = 0;
};
