// The statements that act as a user would: click, drag, type, move, beep,
// grab and focus.
#pragma once

void ZnUserActionStatementsRegister();
