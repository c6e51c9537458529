// The table of the installer's operations that the "_internal" statement
// calls, and its installation.
#include "installer/installer_verbs.h"
#include "script/internal_statement.h"
#include "verbs/verbs.h"

namespace {

constexpr ZnInternalVerbOperations kOperations = {
    ZnVerbPayloadIsOpen,       ZnVerbPayloadOpen,  ZnVerbPayloadClose,       ZnVerbPayloadList,
    ZnVerbPayloadDescribe,     ZnVerbPayloadExtract, ZnVerbPayloadPatch,     ZnVerbListTasksWithModule,
    ZnVerbCanDeleteKey,        ZnVerbCanDeleteFile, ZnVerbShowBalloon,
};

}  // namespace

void ZnInstallerVerbsInstall() { ZnInternalVerbsSet(&kOperations); }

void ZnInstallerVerbsRemove() {
  ZnInternalVerbsSet(nullptr);
  ZnVerbPayloadCloseAtExit();
}
