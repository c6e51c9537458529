// The engine clipboards over the desktop's selections: the system
// clipboard over CLIPBOARD and the selection clipboard over PRIMARY. Each
// representation of an item travels as the target of its kind (UTF8_STRING
// and STRING for text, text/html, text/rtf, image/png, image/bmp for
// bitmaps, text/uri-list for file lists, the engine's own types by their
// names). Without an X11 desktop the raw clipboards keep their contents in
// the process.
#pragma once

#include <string>
#include <vector>

#include "engine/raw_clipboard.h"
#include "winapi/selections.h"

// The raw clipboard of the selection.
ZnRawClipboard* ZnDesktopRawClipboardCreate(ZnDesktopSelection selection);
// An external item of what the selection's owner offers as the targets,
// each read when first asked for; null when memory runs out.
ZnRawClipboardItem* ZnDesktopSelectionItemCreate(ZnRawClipboard* owner, ZnDesktopSelection selection,
                                                 std::vector<std::string> targets);
// Installs the makers of the system and selection clipboards' raw
// clipboards (engine start-up then makes them over the selections).
void ZnDesktopClipboardsInstall();
void ZnDesktopClipboardsRemove();

// The targets an item's representation travels as: the target names and
// their bytes, in the order offered.
std::vector<ZnSelectionTarget> ZnClipboardTargetsOfItem(ZnRawClipboardItem* item);
// The format names of an owner's targets, in the engine's order, each
// once.
std::vector<std::string> ZnClipboardTypesOfTargets(const std::vector<std::string>& targets);
// The target that brings the format (the first the owner has), and the
// format's bytes made of the target's.
std::string ZnClipboardTargetForType(const std::string& type, const std::vector<std::string>& targets);
bool ZnClipboardTypeDataOfTarget(const std::string& type, const std::string& target, const std::string& bytes,
                                 std::string* r_data);

// The first frame of PNG, GIF or JPEG bytes as a version 5 device-
// independent bitmap (the raw clipboards' picture decoder); false when the
// bytes do not decode.
bool ZnClipboardPictureToDib(ZnDataRef picture, ZnDataRef* r_dib);
