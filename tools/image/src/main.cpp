// kestrova-image: pictures read and written through the image library.
#include <cstdio>
#include <cstring>

#include "engine/color_names.h"
#include "engine/engine_globals.h"
#include "engine/system_services.h"
#include "foundation/value.h"
#include "image_tool.h"
#include "images/images_startup.h"
#include "windows/win32_system.h"

// Turns a command line into one run of a command function and returns that function's status to
// the shell. The command word is matched before the libraries start, so help and an unknown
// command end without touching them. The foundation, system services, engine globals and image
// library then start in that order, because the commands read and write through them. The rest of
// the line is parsed into ToolArguments, handed to the chosen function, and the libraries are shut
// down in reverse.
const char kImageToolUsage[] =
    "usage: kestrova-image COMMAND ...\n"
    "  info FILE                      format code, size, frames, durations, density\n"
    "  convert IN OUT [export options]\n"
    "  scale IN OUT WIDTH HEIGHT [--quality normal|good|best] [export options]\n"
    "  rotate IN OUT DEGREES [--bilinear] [--background AARRGGBB] [export options]\n"
    "  quantise IN OUT --colours N [--dither] [export options]\n"
    "export options:\n"
    "  --format png|jpeg|gif|bmp|ppm|pbm|pgm|pnm|paint|raw|raw-argb|raw-abgr|raw-rgba|raw-bgra|raw-indexed\n"
    "           (else from OUT's extension)\n"
    "  --quality 0-100                the JPEG quality (100)\n"
    "  --palette optimal[:N]|websafe|custom:FILE   reduce to a palette first\n"
    "  --dither                       dither when reducing\n"
    "  --density DPI                  the density written (PNG, JPEG)\n"
    "  --mask FILE                    also write the mask as PBM\n"
    "Only the first frame of an animation is written.\n";

int ToolFail(const std::string& message) {
  std::fprintf(stderr, "kestrova-image: %s\n", message.c_str());
  return 1;
}

namespace {

// Starts at 2, after the program name and the command. A single dash does not make an option, so
// in "rotate a.png b.png -90" the angle stays a word.
ToolArguments Parse(int argc, char** argv) {
  ToolArguments arguments;
  for (int i = 2; i < argc; ++i) {
    std::string word = argv[i];
    if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
      std::string name = word.substr(2);
      // A flag, or a name and its value.
      bool flag = name == "dither" || name == "bilinear";
      // A name that is not a flag takes the next argument whatever it looks like. As the last
      // argument it gets an empty value, so Has is still true.
      arguments.options[name] = !flag && i + 1 < argc ? argv[++i] : "";
    } else {
      arguments.words.push_back(word);
    }
  }
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return ToolFail("no command (try --help)");
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kImageToolUsage, stdout);
    return 0;
  }
  int (*run)(const ToolArguments&) = command == "info"       ? RunInfo
                                     : command == "convert"  ? RunConvert
                                     : command == "scale"    ? RunScale
                                     : command == "rotate"   ? RunRotate
                                     : command == "quantise" ? RunQuantise
                                                             : nullptr;
  if (run == nullptr) return ToolFail("unknown command \"" + command + "\" (try --help)");
  if (!ZnInitialize()) return ToolFail("cannot start the foundation");
  ZnWin32SystemInstall();
  // From here on the foundation is running, so a failure has to finalize it before leaving.
  if (!ZnSSystemEnsureInitialized()) {
    ZnFinalize();
    return ToolFail("cannot start the system services");
  }
  // The engine's start-up values: the screen gamma, the JPEG quality and
  // the colour names that XPM files use.
  ZnEngineClearGlobals();
  ZnEngineInitializeColorNames();
  ZnImagesInitialize();
  // The status is held in a variable so that the finalizers below run on failure too.
  const int status = run(Parse(argc, argv));
  ZnImagesFinalize();
  ZnSSystemFinalize();
  ZnFinalize();
  return status;
}
