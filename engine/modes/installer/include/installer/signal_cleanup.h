// What becomes of the installer when it is told to stop (SIGINT, SIGTERM,
// SIGHUP): the hidden temporary files of the writes under way are removed
// and the process ends with status 128 + the signal's number, so that an
// interrupted extraction never leaves tens of megabytes behind in the
// target. SIGPIPE is ignored: a write to a pipe nobody reads fails with its
// own error, which the script sees, instead of killing the install.
#pragma once

// Installs the handlers; the program calls it once at its start. A signal
// that was ignored when the process started (nohup, a background job of a
// shell) stays ignored.
void ZnSignalCleanupInstall();

// The temporary files the handler removes. A path is registered by its
// pointer, which must stay valid and unchanged until it is withdrawn
// (nothing is copied, so that the handler only reads memory that exists);
// false when every slot is taken, and then the file is not removed on a
// signal. Withdrawing a path that is not registered does nothing.
bool ZnSignalCleanupAddPath(const char* path);
void ZnSignalCleanupRemovePath(const char* path);
