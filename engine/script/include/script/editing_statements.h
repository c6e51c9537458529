// The statements that make, copy, select and undo objects and change their
// state: clone, reset, select, undo, redo, define and undefine, enable,
// disable, hilite and unhilite; copy, cut and paste; group, ungroup and
// place.
#pragma once

void ZnEditingStatementsRegister();
void ZnCopyPasteStatementsRegister();
