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

// Checks that every file can be read and that each stack is a binary stack
// file ("QUOR" and its version, or the legacy "#!" header) or a script-only
// stack (text beginning with `script "`).
bool CheckProjectFiles(const ProjectFiles& files, std::string* r_error);

// The project stream of the files through the sink: the prologue (8 zero
// bytes), the main stack (type 3 for a stack file, 4 for a script-only
// stack), the auxiliary stacks (7 and 8), a digest, the start-up script
// (type 10, ending in a NUL), a final digest and the epilogue. `r_size` is
// the container's byte count. A start-up script holding a NUL byte is
// refused: the installer would run only the text before it.
bool WriteProjectStream(const ProjectFiles& files, const ProjectStreamWriter::Sink& sink, uint64_t* r_size,
                        std::string* r_error);

// The ".project" section file: the u32 little-endian length word (counting
// itself, below 2^31), then the stream.
bool WriteProjectSection(const ProjectFiles& files, const std::string& section_path, uint64_t* r_size,
                         std::string* r_error);
// With the stream in a side file: the section holds only its length word,
// with bit 31 set, and the stream goes to `side_file`, which the caller
// commits once the installer is written.
bool WriteProjectSideFile(const ProjectFiles& files, const std::string& section_path, ZnReplacementFile* side_file,
                          uint64_t* r_size, std::string* r_error);
