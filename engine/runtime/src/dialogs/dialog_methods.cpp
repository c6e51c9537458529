// The Dialog module's operations: the notify, question and password
// dialogs through their dialog stacks; the file, folder and colour dialogs
// through the system's dialogs when the settings and the screen allow,
// else through their dialog stacks; the custom colours; and the module's
// table.
#include <new>
#include <vector>

#include "dialogs/dialog_common.h"
#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "foundation/string_index_map.h"
#include "runtime/dialog_ops.h"
#include "runtime/runtime_frame.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kFeatureFileDialogs = 1;
constexpr uint32_t kFeatureColorDialog = 2;

// The dialog words of the statement's forms 0 to 14.
constexpr const char* kTypeWords[] = {
    "plain",  "clear",   "color",    "effect",  "error",    "file",   "folder",  "information",
    "password", "printer", "program", "question", "record", "titled", "warning",
};
constexpr uint32_t kTypeWordCount = sizeof kTypeWords / sizeof kTypeWords[0];

// The colour a custom colour or the colour chooser takes when none is
// given.
constexpr ZnColor kDefaultColor = {0, 0, 0, 0};

ZnStringRef NameText(ZnNameRef name) { return name != nullptr ? ZnNameGetString(name) : kZnEmptyString; }

bool MakeText(const char* text, ZnDialogString* r_string) { return ZnStringCreateWithCString(text, r_string->Out()); }

// The texts joined with line feeds.
bool JoinLines(const ZnStringRef* texts, uint32_t count, ZnDialogString* r_lines) {
  ZnStringRef lines = nullptr;
  if (!ZnStringCreateMutable(0, &lines)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if ((i > 0 && !ZnStringAppendNativeChar(lines, '\n')) ||
        (texts[i] != nullptr && !ZnStringAppend(lines, texts[i]))) {
      ZnValueRelease(lines);
      return false;
    }
  }
  *r_lines->Out() = lines;
  return true;
}

// "false" when the prompt reads left to right, else "true".
bool DirectionFlag(ZnStringRef prompt, ZnDialogString* r_flag) {
  const bool left_to_right = prompt == nullptr || ZnStringResolvesLeftToRight(prompt);
  return MakeText(left_to_right ? "false" : "true", r_flag);
}

// An answer dialog stack run to its reply, delivered; an empty reply is
// a cancel.
void RunAnswerStack(ZnExecContext& context, ZnNameRef stack_name, ZnStringRef word, bool sheet,
                    const ZnStringRef* arguments, uint32_t count) {
  ZnDialogString reply;
  if (!ZnDialogExecCustomAnswerDialog(context, NameText(stack_name), word, sheet, arguments, count, reply.Out()))
    return;
  ZnDialogDeliverReply(context, reply.Get(), ZnStringGetLength(reply.Get()) == 0);
}

void RunAskStack(ZnExecContext& context, ZnNameRef stack_name, ZnStringRef word, bool sheet,
                 const ZnStringRef* arguments, uint32_t count) {
  ZnDialogString reply;
  bool cancelled = false;
  if (!ZnDialogExecCustomAskDialog(context, NameText(stack_name), word, sheet, arguments, count, reply.Out(),
                                   &cancelled))
    return;
  ZnDialogDeliverReply(context, reply.Get(), cancelled);
}

bool UseSystemFileDialogs() {
  return Znsystemfileselector && Znscreen != nullptr && Znscreen->HasFeature(kFeatureFileDialogs);
}

uint32_t DialogFlags(bool plural, bool sheet) {
  return (plural ? ZnScreen::kDialogFlagMultiple : 0) | (sheet ? ZnScreen::kDialogFlagSheet : 0);
}

// What a system file dialog answered: the chosen path or paths into "it",
// its second answer (the chosen type) into the result; nothing chosen is a
// cancel, with the dialog's own result text when it gave one.
void DeliverSystemFile(ZnExecContext& context, uint32_t code, ZnStringRef value, ZnStringRef result) {
  if (code == 0 && value != nullptr) {
    if (!ZnExecContextSetItToValue(context, value)) ZnExecDropPendingError();
    if (result != nullptr) {
      ZnResultSetToValue(result);
    } else {
      ZnResultClear();
    }
    return;
  }
  ZnExecContextSetItToEmpty(context);
  if (result != nullptr) {
    ZnResultSetToValue(result);
  } else {
    ZnResultSetToCString("Cancel");
  }
}

// Runs a system file dialog, given as the screen call that fills in its
// two answers, and delivers what it answered.
template <typename Open>
void RunSystemFileDialog(ZnExecContext& context, Open open) {
  ZnDialogString value;
  ZnDialogString result;
  const uint32_t code = open(value.Out(), result.Out());
  DeliverSystemFile(context, code, value.Get(), result.Get());
}

// The arguments of a file dialog stack: title, prompt, filter, initial
// path and the types as lines (nothing for those not given).
void RunFileStack(ZnExecContext& context, bool ask, ZnNameRef word, ZnStringRef title, ZnStringRef prompt,
                  ZnStringRef filter, ZnStringRef path, const ZnStringRef* types, uint32_t type_count, bool sheet) {
  ZnDialogString lines;
  if (types != nullptr && !JoinLines(types, type_count, &lines)) {
    ZnDialogFail(context);
    return;
  }
  const ZnStringRef arguments[] = {title, prompt, filter, path, lines.Get()};
  if (ask) {
    RunAskStack(context, Znfileselectorname, NameText(word), sheet, arguments, 5);
  } else {
    RunAnswerStack(context, Znfileselectorname, NameText(word), sheet, arguments, 5);
  }
}

ZnNameRef FileWord(bool plural) {
  if (!plural) return Znfilename;
  return ZnNAME("files");
}

}  // namespace

// ---- Notify, question and password -----------------------------------------------------------

void ZnDialogExecAnswerNotify(ZnExecContext& context, uint32_t type, ZnStringRef prompt, const ZnStringRef* buttons,
                              uint32_t count, ZnStringRef title, bool sheet) {
  ZnDialogString word;
  ZnDialogString lines;
  ZnDialogString direction;
  if (!MakeText(kTypeWords[type < kTypeWordCount ? type : 0], &word) || !JoinLines(buttons, count, &lines) ||
      !DirectionFlag(prompt, &direction)) {
    ZnDialogFail(context);
    return;
  }
  const ZnStringRef arguments[] = {title, prompt, lines.Get(), direction.Get()};
  RunAnswerStack(context, Znanswerdialogname, word.Get(), sheet, arguments, 4);
}

void ZnDialogExecAskQuestion(ZnExecContext& context, uint32_t type, ZnStringRef prompt, ZnStringRef answer, bool,
                             ZnStringRef title, bool sheet) {
  ZnDialogString word;
  ZnDialogString direction;
  if (!MakeText(kTypeWords[type < kTypeWordCount ? type : 0], &word) || !DirectionFlag(prompt, &direction)) {
    ZnDialogFail(context);
    return;
  }
  const ZnStringRef arguments[] = {title, prompt, answer, direction.Get()};
  RunAskStack(context, Znaskdialogname, word.Get(), sheet, arguments, 4);
}

void ZnDialogExecAskPassword(ZnExecContext& context, bool clear, ZnStringRef prompt, ZnStringRef answer, bool,
                             ZnStringRef title, bool sheet) {
  const ZnStringRef arguments[] = {title, prompt, answer};
  RunAskStack(context, Znaskdialogname, NameText(clear ? Znclearname : Znpasswordname), sheet, arguments, 3);
}

// ---- Files and folders ------------------------------------------------------------------------

void ZnDialogExecAnswerFileWithFilter(ZnExecContext& context, bool plural, ZnStringRef prompt, ZnStringRef path,
                                      ZnStringRef filter, ZnStringRef title, bool sheet) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  if (UseSystemFileDialogs()) {
    RunSystemFileDialog(context, [&](ZnStringRef* r_value, ZnStringRef* r_result) {
      return Znscreen->AnswerFileDialog(DialogFlags(plural, sheet), title, prompt, filter, path, r_value, r_result);
    });
    return;
  }
  RunFileStack(context, false, FileWord(plural), title, prompt, filter, path, nullptr, 0, sheet);
}

void ZnDialogExecAnswerFile(ZnExecContext& context, bool plural, ZnStringRef prompt, ZnStringRef path,
                            ZnStringRef title, bool sheet) {
  ZnDialogExecAnswerFileWithFilter(context, plural, prompt, path, nullptr, title, sheet);
}

void ZnDialogExecAnswerFileWithTypes(ZnExecContext& context, bool plural, ZnStringRef prompt, ZnStringRef path,
                                     const ZnStringRef* types, uint32_t count, ZnStringRef title, bool sheet) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  if (UseSystemFileDialogs()) {
    RunSystemFileDialog(context, [&](ZnStringRef* r_value, ZnStringRef* r_result) {
      return Znscreen->AnswerFileWithTypesDialog(DialogFlags(plural, sheet), title, prompt, types, count, path,
                                                 r_value, r_result);
    });
    return;
  }
  RunFileStack(context, false, FileWord(plural), title, prompt, nullptr, path, types, count, sheet);
}

void ZnDialogExecAnswerFolder(ZnExecContext& context, bool plural, ZnStringRef prompt, ZnStringRef path,
                              ZnStringRef title, bool sheet) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  if (UseSystemFileDialogs()) {
    RunSystemFileDialog(context, [&](ZnStringRef* r_value, ZnStringRef* r_result) {
      return Znscreen->AnswerFolderDialog(DialogFlags(plural, sheet), title, prompt, path, r_value, r_result);
    });
    return;
  }
  const ZnStringRef arguments[] = {title, prompt, nullptr, path};
  RunAnswerStack(context, Znfileselectorname, NameText(plural ? Znfoldersname : Znfoldername), sheet, arguments, 4);
}

void ZnDialogExecAskFileWithFilter(ZnExecContext& context, ZnStringRef prompt, ZnStringRef name, ZnStringRef filter,
                                   ZnStringRef title, bool sheet) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  if (UseSystemFileDialogs()) {
    RunSystemFileDialog(context, [&](ZnStringRef* r_value, ZnStringRef* r_result) {
      return Znscreen->AskFileDialog(DialogFlags(false, sheet), title, prompt, filter, name, r_value, r_result);
    });
    return;
  }
  RunFileStack(context, true, Znfilename, title, prompt, filter, name, nullptr, 0, sheet);
}

void ZnDialogExecAskFile(ZnExecContext& context, ZnStringRef prompt, ZnStringRef name, ZnStringRef title, bool sheet) {
  ZnDialogExecAskFileWithFilter(context, prompt, name, nullptr, title, sheet);
}

void ZnDialogExecAskFileWithTypes(ZnExecContext& context, ZnStringRef prompt, ZnStringRef name,
                                  const ZnStringRef* types, uint32_t count, ZnStringRef title, bool sheet) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  if (UseSystemFileDialogs()) {
    RunSystemFileDialog(context, [&](ZnStringRef* r_value, ZnStringRef* r_result) {
      return Znscreen->AskFileWithTypesDialog(DialogFlags(false, sheet), title, prompt, types, count, name, r_value,
                                              r_result);
    });
    return;
  }
  RunFileStack(context, true, Znfilename, title, prompt, nullptr, name, types, count, sheet);
}

// ---- Colours ----------------------------------------------------------------------------------

void ZnDialogExecAnswerColor(ZnExecContext& context, const ZnColor* initial, ZnStringRef title, bool sheet) {
  if (Znsystemcolorselector && Znscreen != nullptr && Znscreen->HasFeature(kFeatureColorDialog)) {
    bool chosen = false;
    ZnColor color = initial != nullptr ? *initial : kDefaultColor;
    Znscreen->AnswerColorDialog(sheet ? ZnScreen::kDialogFlagSheet : 0, title, color, &chosen, &color);
    ZnDialogString reply;
    if (chosen && !ZnExecContextFormatColor(context, color, reply.Out())) {
      ZnDialogFail(context);
      return;
    }
    ZnDialogDeliverReply(context, reply.Get(), !chosen);
    return;
  }
  ZnDialogString start;
  if (initial != nullptr ? !ZnExecContextFormatColor(context, *initial, start.Out())
                         : !ZnStringCopy(kZnEmptyString, start.Out())) {
    ZnDialogFail(context);
    return;
  }
  const ZnStringRef arguments[] = {title, start.Get()};
  RunAnswerStack(context, Zncolorchoosername, NameText(Zncolorname), sheet, arguments, 2);
}

void ZnDialogGetColorDialogColors(ZnExecContext& context, uint32_t* r_count, ZnStringRef** r_colors) {
  ZnColor colors[16] = {};
  if (Znscreen != nullptr) Znscreen->GetCustomColors(colors);
  void* block = nullptr;
  if (!ZnMemoryAllocate(16 * sizeof(ZnStringRef), &block)) {
    ZnDialogFail(context);
    return;
  }
  ZnStringRef* texts = static_cast<ZnStringRef*>(block);
  for (uint32_t i = 0; i < 16; ++i) {
    const ZnColor& color = colors[i];
    const bool black = color.red == 0 && color.green == 0 && color.blue == 0;
    const bool made = black ? ZnStringCopy(kZnEmptyString, &texts[i])
                            : ZnStringFormat(&texts[i], "%d,%d,%d", color.red, color.green, color.blue);
    if (!made) {
      for (uint32_t j = 0; j < i; ++j) ZnValueRelease(texts[j]);
      ZnMemoryDeallocate(block);
      ZnDialogFail(context);
      return;
    }
  }
  *r_count = 16;
  *r_colors = texts;
}

void ZnDialogSetColorDialogColors(ZnExecContext&, uint32_t count, const ZnStringRef* colors) {
  ZnColor custom[16];
  for (uint32_t i = 0; i < 16; ++i) {
    custom[i] = kDefaultColor;
    ZnStringRef text = i < count && colors != nullptr ? colors[i] : nullptr;
    if (text == nullptr || ZnStringGetLength(text) == 0 || Znscreen == nullptr) continue;
    ZnColor parsed = {};
    if (Znscreen->ParseColorValue(text, &parsed)) custom[i] = parsed;
  }
  if (Znscreen != nullptr) Znscreen->SetCustomColors(custom);
}

namespace {

constexpr ZnMethod kDialogMethods[] = {
    ZnMethodRow<ZnDialogExecAnswerColor>("Dialog.AnswerColor"),
    ZnMethodRow<ZnDialogExecAnswerFile>("Dialog.AnswerFile"),
    ZnMethodRow<ZnDialogExecAnswerFileWithFilter>("Dialog.AnswerFileWithFilter"),
    ZnMethodRow<ZnDialogExecAnswerFileWithTypes>("Dialog.AnswerFileWithTypes"),
    ZnMethodRow<ZnDialogExecAnswerFolder>("Dialog.AnswerFolder"),
    ZnMethodRow<ZnDialogExecAnswerNotify>("Dialog.AnswerNotify"),
    ZnMethodRow<ZnDialogExecAskFile>("Dialog.AskFile"),
    ZnMethodRow<ZnDialogExecAskFileWithFilter>("Dialog.AskFileWithFilter"),
    ZnMethodRow<ZnDialogExecAskFileWithTypes>("Dialog.AskFileWithTypes"),
    ZnMethodRow<ZnDialogExecAskPassword>("Dialog.AskPassword"),
    ZnMethodRow<ZnDialogExecAskQuestion>("Dialog.AskQuestion"),
    ZnMethodRow<ZnDialogGetColorDialogColors>("Dialog.ColorDialogColors"),
    ZnMethodRow<ZnDialogSetColorDialogColors>("Dialog.ColorDialogColors"),
};

}  // namespace

const ZnRuntimeModule kZnDialogModule = {
    "Dialog", kDialogMethods, sizeof kDialogMethods / sizeof kDialogMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
