// The statements of byte and text streams, processes, sockets and urls:
// open, close, read, write, seek, kill, launch, load, unload, post, rename,
// accept and secure; and create (of folders and aliases, and of objects).
// Each calls the runtime operation of its form by the operation's method
// name; a form whose module this engine lacks raises the one error that
// names the operation.
#pragma once

#include <cstdint>

// Kinds of streams (the open words' ids).
enum : uint32_t {
  kZnStreamKindFolder = 1,
  kZnStreamKindDriver = 2,
  kZnStreamKindFile = 3,
  kZnStreamKindStack = 4,
  kZnStreamKindPrinting = 5,
  kZnStreamKindProcess = 6,
  kZnStreamKindSocket = 7,
  kZnStreamKindStderr = 8,
  kZnStreamKindStdin = 9,
  kZnStreamKindStdout = 10,
};

// Registers the statement classes with the statement factory.
void ZnFileStatementsRegister();
void ZnCreateStatementRegister();
