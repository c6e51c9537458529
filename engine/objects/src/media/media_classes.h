// The media classes a stack reads and copies its children through: audio
// and video clips, players, EPS objects, colour palettes and magnifiers.
#pragma once

void ZnMediaRegisterClasses();
void ZnMediaUnregisterClasses();
