// The libraries that make the program, put together in one place: the
// engine itself (programs/kestrova/main.cpp), run-handler and the tests that
// run scripts compose them through these two calls, so that what runs in
// tests is what runs in installers.
#pragma once

// Installs the hooks of every library above the engine core, in the order
// they build on each other: the platform's system services, the script
// runtime, the script library, the object model, the installer mode and
// the extension language.
// Nothing starts here: the process entry (or ZnEngineInitializeLibraries)
// starts them through their hooks.
void ZnProgramInstallLibraries();
// Takes them out again in the reverse order.
void ZnProgramRemoveLibraries();

// The engine's fonts over the platform's fonts and text (platform_fonts.cpp):
// installed with the object model, removed after it.
void ZnProgramInstallFonts();
void ZnProgramRemoveFonts();

// Native layers of objects over the Windows screen's (native_layers.cpp):
// the object model's layer factory, installed with the object model. The
// layer of an object, for the tests (null when it has none).
class ZnObject;
class ZnWin32NativeLayer;
void ZnProgramInstallNativeLayers();
void ZnProgramRemoveNativeLayers();
ZnWin32NativeLayer* ZnProgramGetWin32NativeLayer(ZnObject* object);

// Platform players over the Windows screen's media player
// (platform_players.cpp): the object model's platform-player factory,
// installed with the object model.
void ZnProgramInstallPlatformPlayers();
void ZnProgramRemovePlatformPlayers();

// The host's answer to a browser's credentials challenge, the credentials
// dialog (browser_credentials.cpp): installed with the extension language.
void ZnProgramInstallBrowserCredentials();
void ZnProgramRemoveBrowserCredentials();
