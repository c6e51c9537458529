// Start and end of the image library: the engine calls the first where it
// starts its libraries and the second at its end.
#pragma once

// The representation cache starts empty with its 256 MiB limit.
void ZnImagesInitialize();
// Drops every decoded frame and the palette tables.
void ZnImagesFinalize();
