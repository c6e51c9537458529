// The statements that change an image's pixels: flip, rotate and crop.
#pragma once

void ZnImageStatementsRegister();
