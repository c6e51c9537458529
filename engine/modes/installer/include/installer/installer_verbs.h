// The installer's side of the "_internal" statement: the payload and
// utility verbs, installed into the script library's statement.
#pragma once

// Installs the verbs' operations; the program calls it at its start-up
// (ZnInstallerInitialize does), and so may a tool that runs installer
// scripts.
void ZnInstallerVerbsInstall();
// Removes them and closes an archive that a script left open.
void ZnInstallerVerbsRemove();
