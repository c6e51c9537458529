// Engine initialisation: the globals' defaults, the tables, the locales, the
// command-line switches and the argument globals, then the global objects.
#include <cerrno>
#include <cstdio>
#include <new>

#include "engine/constant_names.h"
#include "engine/date_time.h"
#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/event_queue.h"
#include "engine/mode_hooks.h"
#include "engine/number_parse.h"
#include "engine/random_math.h"
#include "engine/script_hooks.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"

namespace {

// The usage text: every line after the first is indented by three tabs and
// eight blanks.
#define ZN_USAGE_INDENT "\t\t\t        "
constexpr const char kZnUsageFormat[] =
    "Kestrova %s - made by the Kestrova developers\n"
    ZN_USAGE_INDENT "Usage: %s [-d[isplay] displayname] \n"
    ZN_USAGE_INDENT "[-f[iles] (disable access to files and processes)\n"
    ZN_USAGE_INDENT "[-g[eometry] ={+-}<xoffset>{+-}<yoffset>]\n"
    ZN_USAGE_INDENT "[-i[nput] fd] read commands from fd (0 is stdin) or named pipe\n"
    ZN_USAGE_INDENT "[-m[map]] (don't memory map files)\n"
    ZN_USAGE_INDENT "[-n[opixmaps]] (draw direct to screen)\n"
    ZN_USAGE_INDENT "[-p[ointerfocus]] (use active focus)\n"
    ZN_USAGE_INDENT "[-s[haredoff]] (don't use shared memory server extension)\n"
    ZN_USAGE_INDENT "[+s[haredon]] (use shared memory server extension)\n"
    ZN_USAGE_INDENT "[-u[i]] (don't create graphical user interface)\n"
    ZN_USAGE_INDENT "[-v[isualid] n] (use visual id n as listed from xdpyinfo)\n"
    ZN_USAGE_INDENT "[-w[indowid] n] (watch window id n for commands)\n"
    ZN_USAGE_INDENT "[stackname(s) | argument(s)]\n";
#undef ZN_USAGE_INDENT

// Drops a pending error that start-up does not report further.
void DropPendingError() {
  ZnErrorRef error;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

bool Is(ZnStringRef argument, const char* name) {
  return ZnStringIsEqualToCString(argument, name, kZnStringOptionExact);
}

bool Is(ZnStringRef argument, const char* short_name, const char* long_name) {
  return Is(argument, short_name) || Is(argument, long_name);
}

// The text of a value as a C string for printing (UTF-8), or "".
struct Utf8Text {
  char* bytes = nullptr;
  ~Utf8Text() { ZnMemoryDeallocate(bytes); }
  bool Init(ZnStringRef string) { return string != nullptr && ZnStringConvertToUTF8String(string, &bytes); }
  const char* get() const { return bytes == nullptr ? "" : bytes; }
};

enum class SwitchResult { kNext, kFailed };

// Reads the switches from argument 1 on; arguments that are no switch become
// dollar globals and go onto the list of plain arguments.
bool ReadSwitches(int32_t argc, const ZnStringRef* argv, ZnProperListRef plain, const char* path) {
  for (int32_t i = 1; i < argc; ++i) {
    ZnStringRef argument = argv[i];
    bool has_next = i + 1 < argc;
    if (Is(argument, "-d", "-display")) {
      if (!has_next || ZnStringBeginsWithCString(argv[i + 1], "-", kZnStringOptionExact)) {
        std::fprintf(stderr, "%s: bad display name\n", path);
        return false;
      }
      ZnValueRelease(Zndisplayname);
      Zndisplayname = static_cast<ZnStringRef>(ZnValueRetain(argv[++i]));
    } else if (Is(argument, "-f", "-files")) {
      Znsecuremode = true;
      Znsecurityflags = kZnSecurityFlagsAll;
    } else if (Is(argument, "-g", "-geometry")) {
      if (!has_next) {
        std::fprintf(stderr, "%s: bad geometry\n", path);
        return false;
      }
      ++i;  // consumed whatever it is, and ignored
    } else if (Is(argument, "-m", "-mmap")) {
      Znmmapfiles = false;
    } else if (Is(argument, "-n", "-nopixmaps")) {
      Znnopixmaps = true;
    } else if (Is(argument, "-x", "-xftoff") || Is(argument, "-s", "-sharedoff") ||
               Is(argument, "+s", "+sharedon")) {
      // Accepted for compatibility; nothing to do.
    } else if (Is(argument, "-u", "-ui")) {
      Znnoui = true;
    } else if (Is(argument, "-v", "-visualid")) {
      int32_t visual;
      if (!has_next || ZnStringBeginsWithCString(argv[i + 1], "-", kZnStringOptionExact) ||
          !ZnUtilStringToInt32(argv[i + 1], &visual)) {
        DropPendingError();
        std::fprintf(stderr, "%s: bad visual id\n", path);
        return false;
      }
      Znvisualid = visual;
      ++i;
    } else if (Is(argument, "-h") && !ZnEngineScriptGlobalsExist()) {
      Utf8Text version;
      version.Init(Znversionname == nullptr ? nullptr : ZnNameGetString(Znversionname));
      std::fprintf(stderr, kZnUsageFormat, version.get(), path);
      return false;
    } else {
      if (!ZnEngineAddArgument(argument) || !ZnProperListPushElementOntoBack(plain, argument)) return false;
    }
  }
  return true;
}

// The user's default locale: the one the foundation took from the system.
bool CreateSystemLocale(ZnLocaleRef* r_locale) {
  if (kZnDefaultLocale != nullptr) {
    *r_locale = ZnLocaleRetain(kZnDefaultLocale);
    return true;
  }
  ZnStringRef name;
  if (!ZnStringCreateWithCString("en_US", &name)) return false;
  bool made = ZnLocaleCreate(name, r_locale);
  ZnValueRelease(name);
  return made;
}

bool InitializeAfterPath(int32_t argc, const ZnStringRef* argv, const ZnStringRef* envp) {
  // Locales.
  ZnStringRef english;
  if (!ZnStringCreateWithCString("en_US", &english)) return false;
  bool made = ZnLocaleCreate(english, &Znenglishlocale);
  ZnValueRelease(english);
  if (!made) {
    Znenglishlocale = nullptr;
    return false;
  }
  if (!CreateSystemLocale(&Znsystemlocale)) {
    Znsystemlocale = nullptr;
    return false;
  }

  // Argument 0: the command-line service's name and "$0".
  if (!ZnSCommandLineSetName(argv[0])) return false;
  if (ZnEngineModeShouldParseSwitches() && !ZnEngineAddArgument(argv[0])) return false;

  ZnProperListRef plain;
  if (!ZnProperListCreateMutable(&plain)) return false;
  Utf8Text path;
  if (!path.Init(Znenginepath)) DropPendingError();
  bool ok = ReadSwitches(argc, argv, plain, path.get());
  if (ok) {
    ZnNameRef count_name = ZnNAME("$#");
    ZnNumberRef count = nullptr;
    ok = count_name != nullptr && ZnNumberCreateWithInteger(Znargcount, &count) &&
         ZnEngineScriptSetGlobal(count_name, count);
    if (count != nullptr) ZnValueRelease(count);
  }
  ok = ok && ZnSCommandLineSetArguments(plain);
  ZnValueRelease(plain);
  if (!ok) return false;

  if (!ZnEngineOpenGlobals(argc, argv, envp)) return false;

  // Stacks named on the command line: this build's mode opens none, it only
  // lets go of the candidates.
  if (Znstartstackcount > 0 && ZnEngineModeShouldOpenCommandLineStacks()) {
    for (int16_t i = 0; i < Znstartstackcount; ++i) ZnValueRelease(Znstartstacks[i]);
    ZnMemoryDeleteArray(Znstartstacks);
    Znstartstacks = nullptr;
    Znstartstackcount = 0;
  }
  return true;
}

}  // namespace

bool ZnEngineAddArgument(ZnStringRef argument) {
  if (Znstartstackcount == INT16_MAX || Znargcount == UINT16_MAX) {
    ZnErrorThrowOutOfMemory();
    return false;
  }
  ZnStringRef text;
  if (!ZnStringFormat(&text, "$%d", static_cast<int>(Znargcount))) return false;
  ZnNameRef name;
  if (!ZnNameCreateAndRelease(text, &name)) {
    ZnValueRelease(text);
    return false;
  }
  Znargcount += 1;
  bool stored = ZnEngineScriptSetGlobal(name, argument);
  ZnValueRelease(name);
  if (!stored) return false;

  size_t capacity = static_cast<size_t>(Znstartstackcount);
  void* block = Znstartstacks;
  if (!ZnMemoryResizeArray(capacity + 1, sizeof(ZnStringRef), &block, &capacity)) return false;
  Znstartstacks = static_cast<ZnStringRef*>(block);
  Znstartstacks[Znstartstackcount++] = static_cast<ZnStringRef>(ZnValueRetain(argument));
  return true;
}

bool ZnEngineInitialize(int32_t argc, const ZnStringRef* argv, const ZnStringRef* envp) {
  int bottom = 0;
  Znstackbottom = reinterpret_cast<uintptr_t>(&bottom);
  if (Znerrno == nullptr) Znerrno = &errno;

  ZnEngineClearGlobals();
  // Argument 0 is the program itself: without it there is nothing to run.
  if (argc < 1 || argv == nullptr || argv[0] == nullptr) return false;
  if (!ZnDateInitialize()) return false;
  if (!ZnEngineInitializeConstantNames()) return false;
  ZnEventQueueInitialize();

  Znbyteswap = true;
  Zntrue.Set("true");
  Znfalse.Set("false");

  // The system layer may report into the error lists and the result while
  // it starts: the script library keeps them from its own start, so there
  // are no short-lived ones to make here.
  if (!ZnSSystemEnsureInitialized()) return false;
  ZnStringRef path;
  if (!ZnSEngineGetExecutablePath(&path)) return false;
  ZnValueRelease(Znenginepath);
  Znenginepath = path;

  return InitializeAfterPath(argc, argv, envp);
}
