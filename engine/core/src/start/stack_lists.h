// The object model's stack lists as engine start-up makes them: made once,
// and deleted once, by shutdown or by the clean-up after a failed start-up.
#pragma once

bool ZnEngineCreateStackLists();
void ZnEngineDeleteStackLists();
