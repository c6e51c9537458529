// The platform player's reports, turned into the player's queued messages.
#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "objects/platform_player.h"
#include "objects/player.h"

// Each report finds its player through the player list and is dropped when none matches; otherwise
// the player fires its callbacks for the given time, handles the time change, or is redrawn before
// its movie-end handling.
void ZnPlayerHandlePlatformMarker(ZnPlatformPlayer* platform, uint64_t time) {
  ZnPlayer* player = ZnPlayerListFindByPlatformPlayer(platform);
  if (player != nullptr) player->FireCallbacks(time);
}

void ZnPlayerHandlePlatformTimeChanged(ZnPlatformPlayer* platform) {
  ZnPlayer* player = ZnPlayerListFindByPlatformPlayer(platform);
  if (player != nullptr) player->HandleTimeChanged();
}

void ZnPlayerHandlePlatformFinished(ZnPlatformPlayer* platform) {
  ZnPlayer* player = ZnPlayerListFindByPlatformPlayer(platform);
  if (player == nullptr) return;
  if (Znscreen != nullptr) Znscreen->PingWait();
  player->RedrawAll();
  player->HandleMovieEnd();
}
