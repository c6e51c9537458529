// Lists of numbered script errors: one for parse errors, one for execution
// errors. Each line reads "number,line,column" or "number,line,column,hint".
#pragma once

#include <cstdint>

#include "foundation/foundation.h"

class ZnScriptCursor;

class ZnErrorList {
 public:
  // A list holds at most this many lines between clears.
  static constexpr uint32_t kMaximumLines = 1025;

  ZnErrorList() = default;
  ZnErrorList(const ZnErrorList&) = delete;
  ZnErrorList& operator=(const ZnErrorList&) = delete;
  ~ZnErrorList();

  // Appends an error; a hint is cut at its first line feed. Nothing is added
  // while errors are suppressed or the list is locked.
  void Add(uint16_t number, uint16_t line, uint16_t column, ZnStringRef hint);
  void AddAt(uint16_t number, uint16_t line, uint16_t column) { Add(number, line, column, nullptr); }
  void AddWithCString(uint16_t number, uint16_t line, uint16_t column, const char* hint);
  void AddWithNumber(uint16_t number, uint16_t line, uint16_t column, uint32_t hint);
  // At the start of the cursor's current token, with the token as hint.
  void AddAtScriptCursor(uint16_t number, ZnScriptCursor& cursor);

  // Replaces the text; with the lock set, additions are ignored until Clear.
  void SetText(ZnStringRef text, bool lock);
  // An immutable copy of the text.
  bool CopyText(ZnStringRef* r_text) const;
  void GetLineAndColumn(uint16_t* r_line, uint16_t* r_column) const;
  uint16_t Count() const { return count_; }
  void Clear();

  // What the list holds at one moment, for Restore.
  struct Snapshot {
    uint32_t length = 0;
    uint16_t count = 0;
    uint16_t first_line = 0;
    uint16_t first_column = 0;
  };
  Snapshot Save() const;
  // Drops the lines added since the snapshot (a trial evaluation whose
  // failure nobody reports, such as a block that merge leaves unchanged).
  void Restore(const Snapshot& snapshot);

 private:
  bool AppendLine(ZnStringRef line);

  ZnStringRef text_ = nullptr;
  uint16_t first_line_ = 0;
  uint16_t first_column_ = 0;
  uint16_t count_ = 0;
  bool locked_ = false;
};

// The engine's two lists (made by ZnErrorListsInitialize).
extern ZnErrorList* Znparseerrors;
extern ZnErrorList* Znexecerrors;
// While above 0, neither list accepts additions (trial parses raise it).
extern int32_t Znerrorsuppression;

bool ZnErrorListsInitialize();
void ZnErrorListsFinalize();
