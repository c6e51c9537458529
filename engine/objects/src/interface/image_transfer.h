// Installs the object model's side of the export and import commands
// (script/image_transfer_interface.h) for the engine's life.
#pragma once

void ZnObjectsInstallImageTransfer();
void ZnObjectsRemoveImageTransfer();
