// The media statement: play.
#pragma once

// Registers "play" with the statement factory.
void ZnMediaStatementsRegister();
