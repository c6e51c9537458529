// The project half of an installer: the main stack, the auxiliary stacks
// and the start-up script, which go into the ".project" section.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Writes the ".project" section for the files (its length word, then the
// compressed project stream) to `section_path`.
//
// The project stream writer is not built yet. Until it is, this writes no
// section and answers false in `r_written`: build then makes an installer
// that carries its payload alone. The project stream goes in here.
bool WriteProjectSection(const ProjectFiles& files, const std::string& section_path, bool* r_written,
                         std::string* r_error);

// Checks a ".project" section found in an installer: its length word
// against the section (bit 31 set means the project lies in a side file).
// The project stream itself is checked here once its reader exists.
bool VerifyProjectSection(const uint8_t* bytes, uint64_t size, std::string* r_error);
