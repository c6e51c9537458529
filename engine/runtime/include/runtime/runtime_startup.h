// Start-up of the runtime library: hands the operations that the script's
// operator nodes evaluate with over to the script library.
#pragma once

void ZnRuntimeInitialize();
void ZnRuntimeFinalize();
