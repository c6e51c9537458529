// Waits for the controls.
// Stands in for activating a button as by the keyboard (its accelerator or
// menu shortcut) until buttons exist: a plain push button is activated by
// sending it "mouseUp" with the button number 1.
#pragma once

class ZnObject;

void ZnButtonActivateStandIn(ZnObject* button);
