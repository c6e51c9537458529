// The engine's side of an elevated start.
#pragma once

#include <string>

#include "winapi/kernel.h"

// Starts the command line (UTF-8) elevated through the helper: the child's
// input write end, its output read end (standard error joins it), a handle
// of the child that the helper watches and its process id. False with
// *r_refused set when the elevator refused (the user said no or could not
// say yes); false without it for any other failure. The elevator is the
// program that the environment variable KESTROVA_ELEVATOR names (run with
// the engine's path and the helper's argument), else pkexec, else sudo -n.
bool ZnElevatedStart(const std::string& command_line, HANDLE* r_input_write, HANDLE* r_output_read,
                     HANDLE* r_process, DWORD* r_process_id, bool* r_refused);
