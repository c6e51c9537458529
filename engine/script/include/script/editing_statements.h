// The statements that make, copy, select and undo objects and change their
// state: clone, reset, select, undo, redo, define and undefine, enable,
// disable, hilite and unhilite; copy, cut and paste; group, ungroup and
// place.
#pragma once

void ZnEditingStatementsRegister();
// edit script of an object (registered by ZnEditingStatementsRegister).
void ZnEditScriptStatementRegister();
void ZnCopyPasteStatementsRegister();
