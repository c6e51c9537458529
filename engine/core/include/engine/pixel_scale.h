// The engine-wide pixel scale: whether the logical pixels that cross the
// screen are scaled to device pixels, and the engine's own scale. The
// platform answers whether scaling is in effect and whether either may
// change at run time (the screen library's hooks); without them scaling
// is off and nothing can be changed.
#pragma once

// Once at engine start-up, before the screen is made: the process asks to
// be drawn at the displays' density, and the state follows what the
// platform answers.
void ZnInitializePixelScaling();
bool ZnGetUsePixelScaling();
// Nothing unless the platform lets scaling be switched at run time.
void ZnSetUsePixelScaling(bool use);
float ZnGetPixelScale();
// Stored only while scaling is on and the platform lets it be set.
void ZnSetPixelScale(float scale);
// The pixel scale over the platform's device scale (1 here), for
// libraries that draw for the engine.
float ZnGetRelativePixelScale();
