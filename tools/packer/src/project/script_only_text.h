// How the text of a script-only stack is stored in a project. The loader
// reads it in the encoding its byte-order mark names and, without a mark,
// as Windows-1252, while editors write UTF-8 without one: such text gains
// the UTF-8 mark, so that the installer reads what run-handler reads.
#pragma once

#include <string>

enum class ScriptOnlyTextForm {
  // It has a mark: stored as it is.
  kMarked,
  // UTF-8 without a mark: stored after the UTF-8 mark.
  kUtf8MarkAdded,
  // Neither: stored as it is, read as Windows-1252.
  kWindows1252,
};

// The bytes to store for `bytes`, and which form they took.
std::string StoredScriptOnlyText(const std::string& bytes, ScriptOnlyTextForm* r_form);
