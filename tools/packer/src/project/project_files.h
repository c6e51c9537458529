// The project half of an installer: the main stack, the auxiliary stacks
// and the start-up script, which go into the ".project" section as a
// compressed project stream (or, with --dat, into a side file beside the
// installer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/project_stream_writer.h"

class ZnReplacementFile;

struct ProjectFiles {
  std::string main;
  std::vector<std::string> auxiliary;
  // Empty when there is no start-up script.
  std::string startup;
};

// A stack or the start-up script as it goes into the project.
struct ProjectEntry {
  std::string path;
  uint32_t type = 0;
  // A binary stack file is copied from its path as it is; the body of a
  // script-only stack or of the start-up script is `text`.
  bool copied_from_path = false;
  std::string text;
};

struct CheckedProject {
  // The main stack first, then the auxiliary stacks.
  std::vector<ProjectEntry> stacks;
  bool has_startup = false;
  ProjectEntry startup;
  // A line for every file that is stored otherwise than as it is, or that
  // the installer reads as Windows-1252.
  std::vector<std::string> notes;
};

// Checks every file as the installer will take it, and says how each goes
// into the project. A stack is a binary stack file ("QUOR" and its
// version, or the legacy "#!" header), copied as it is, or a script-only
// stack: text that the engine's loader makes a stack of (its first line
// `script "NAME"`), whose script must compile. A script-only stack with a
// byte-order mark (UTF-8, UTF-16 either way) is stored as it is; one
// without is stored with the UTF-8 mark when its bytes are UTF-8, so that
// the installer reads it as UTF-8 and not as Windows-1252, and as it is
// otherwise. The start-up script (Windows-1252 text) must hold no NUL and
// compile as the statements of a handler. False with a one-line reason
// that names the file (a script that does not compile: "FILE: Script
// parsing error at line L, column C").
bool CheckProjectFiles(const ProjectFiles& files, CheckedProject* r_project, std::string* r_error);

// The project stream of the files through the sink: the prologue (8 zero
// bytes), the main stack (type 3 for a stack file, 4 for a script-only
// stack), the auxiliary stacks (7 and 8), a digest, the start-up script
// (type 10, ending in a NUL), a final digest and the epilogue. `r_size` is
// the container's byte count.
bool WriteProjectStream(const CheckedProject& project, const ProjectStreamWriter::Sink& sink, uint64_t* r_size,
                        std::string* r_error);

// The ".project" section file: the u32 little-endian length word (counting
// itself, below 2^31), then the stream.
bool WriteProjectSection(const CheckedProject& project, const std::string& section_path, uint64_t* r_size,
                         std::string* r_error);
// With the stream in a side file: the section holds only its length word,
// with bit 31 set, and the stream goes to `side_file`, which the caller
// commits once the installer is written.
bool WriteProjectSideFile(const CheckedProject& project, const std::string& section_path,
                          ZnReplacementFile* side_file, uint64_t* r_size, std::string* r_error);
