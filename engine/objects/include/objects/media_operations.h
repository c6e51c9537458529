// The media side of the play statement: installs the operations that find
// and play audio clips, video clips and players.
#pragma once

void ZnMediaOperationsInstall();
void ZnMediaOperationsRemove();
