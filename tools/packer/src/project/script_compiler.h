// The project's scripts compiled as the engine compiles them when it starts
// the installer, so that a script the engine would refuse is refused while
// packing, with its file, line and column, instead of leaving an installer
// that cannot start.
#pragma once

#include <string>

// Starts the libraries the engine's parser needs (the runtime, the object
// model with the installer's "_internal" verbs, the constant names and the
// script library) and stops them again. One at a time.
class ScriptCompiler {
 public:
  ScriptCompiler();
  ~ScriptCompiler();
  ScriptCompiler(const ScriptCompiler&) = delete;
  ScriptCompiler& operator=(const ScriptCompiler&) = delete;

  bool started() const { return started_; }

  // `text` is a script-only stack as it goes into the project. Read as the
  // loader reads it (its byte-order mark chooses the encoding, none means
  // Windows-1252), it must give a stack and its script must parse. False
  // with "PATH: Script parsing error at line L, column C" (L counts the
  // file's lines, the header line included), or with what keeps the loader
  // from making a stack of it.
  bool CheckScriptOnlyStack(const std::string& path, const std::string& text, std::string* r_error);

  // `text` is a start-up script (Windows-1252 text without a NUL), which
  // the installer runs as statements of a handler: it must parse as one.
  // False with "PATH: Script parsing error at line L, column C", with the
  // file's own line.
  bool CheckStartupScript(const std::string& path, const std::string& text, std::string* r_error);

 private:
  bool started_ = false;
};
