// The font files that scripts load at run time: the list of loaded paths
// with their scope and the screen's token, loading and unloading through the
// screen, and making every font again afterwards.
//
// A file is only ever made available to this program: the screen is asked
// to load it for this program even when the script asked for all programs
// (the scope is remembered as asked, so the list reads as the script left
// it), so that a script cannot install fonts for the whole desktop.
#include <new>

#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/font.h"
#include "objects/stack_list.h"
#include "render/drawing_context.h"

namespace {

struct LoadedFile {
  LoadedFile* next;
  ZnStringRef path;
  bool globally;
  uintptr_t token;
};

LoadedFile* g_files = nullptr;

LoadedFile* Find(ZnStringRef path) {
  for (LoadedFile* file = g_files; file != nullptr; file = file->next)
    if (ZnStringIsEqualTo(file->path, path, kZnStringOptionCaseless)) return file;
  return nullptr;
}

// Every platform font made again and every open stack mapped again.
void RemakeFonts() {
  ZnFontRecreateAll();
  if (Znopenstacks != nullptr) Znopenstacks->RemapAllFonts();
}

}  // namespace

bool ZnFontLoadFile(ZnStringRef path, bool globally) {
  if (LoadedFile* loaded = Find(path)) {
    if (loaded->globally == globally) return true;
    if (!ZnFontUnloadFile(path)) return false;
  }
  uintptr_t token = 0;
  if (Znscreen == nullptr || !Znscreen->LoadFont(path, false, reinterpret_cast<uintptr_t>(&token))) return false;
  auto* file = new (std::nothrow) LoadedFile;
  if (file == nullptr) return ZnErrorThrowOutOfMemory() && false;
  file->path = static_cast<ZnStringRef>(ZnValueRetain(path));
  file->globally = globally;
  file->token = token;
  file->next = g_files;
  g_files = file;
  RemakeFonts();
  return true;
}

bool ZnFontUnloadFile(ZnStringRef path) {
  LoadedFile* file = Find(path);
  if (file == nullptr) return true;
  if (Znscreen == nullptr || !Znscreen->UnloadFont(path, false, file->token)) return false;
  for (LoadedFile** link = &g_files; *link != nullptr; link = &(*link)->next) {
    if (*link == file) {
      *link = file->next;
      break;
    }
  }
  ZnValueRelease(file->path);
  delete file;
  RemakeFonts();
  return true;
}

bool ZnFontListLoadedFiles(uint32_t* r_count, ZnStringRef** r_paths) {
  uint32_t count = 0;
  for (LoadedFile* file = g_files; file != nullptr; file = file->next) count += 1;
  void* block = nullptr;
  if (!ZnMemoryAllocate(sizeof(ZnStringRef) * (count == 0 ? 1 : count), &block)) return false;
  auto* paths = static_cast<ZnStringRef*>(block);
  uint32_t i = 0;
  for (LoadedFile* file = g_files; file != nullptr; file = file->next)
    paths[i++] = static_cast<ZnStringRef>(ZnValueRetain(file->path));
  *r_count = count;
  *r_paths = paths;
  return true;
}

void ZnFontFinalize() {
  ZnDrawingContextSetText(nullptr);
  // The files stay loaded for the rest of the process: only the list goes.
  while (g_files != nullptr) {
    LoadedFile* file = g_files;
    g_files = file->next;
    ZnValueRelease(file->path);
    delete file;
  }
}
