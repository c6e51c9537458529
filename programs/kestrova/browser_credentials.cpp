// A browser's credentials challenge answered by the user: the credentials
// dialog, centred over the window the browser was made in, where the
// desktop can show dialogs; elsewhere (headless) no credentials are given
// and the request is cancelled.
#include "browser/browser_host.h"
#include "kestrova/program_libraries.h"
#include "winapi/common_dialogs.h"

namespace {

bool AskForCredentials(const ZnBrowserCredentialsPrompt& prompt, std::string* r_user, std::string* r_password) {
  if (!ZnCommonDialogsAvailable()) return false;
  ZnCredentialsDialogRequest request;
  request.caption = prompt.caption;
  request.message = prompt.message;
  request.realm = prompt.realm;
  request.security = prompt.security;
  request.user_label = prompt.user_label;
  request.password_label = prompt.password_label;
  request.ok_label = prompt.ok_label;
  request.cancel_label = prompt.cancel_label;
  request.owner = static_cast<HWND>(prompt.parent_view);
  return ZnShowCredentialsDialog(request, r_user, r_password);
}

}  // namespace

void ZnProgramInstallBrowserCredentials() { ZnBrowserHostSetCredentialsProvider(AskForCredentials); }

void ZnProgramRemoveBrowserCredentials() { ZnBrowserHostSetCredentialsProvider(nullptr); }
