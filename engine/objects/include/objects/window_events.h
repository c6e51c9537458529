// The object model's table of the screen's window events (the engine
// core's window-events hooks): installed with the object model's start.
#pragma once

void ZnObjectsInstallWindowEvents();
void ZnObjectsRemoveWindowEvents();
