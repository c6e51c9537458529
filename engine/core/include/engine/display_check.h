// The display that a windowed start-up (without "-u") opens before any
// script runs.
#pragma once

// Opens the display named by "-display" (Zndisplayname), else by $DISPLAY.
// When none opens, the reason ("cannot open display: libX11.so.6 not
// found", "cannot open display :1" ...) is left for the start-up failure
// report and the answer is false: the engine never falls back to running
// headless.
bool ZnEngineCheckDisplay();
