// The statements that change an image's pixels (flip, rotate and crop)
// and those that move pictures in and out (export and import).
#pragma once

void ZnImageStatementsRegister();
void ZnImageTransferStatementsRegister();
