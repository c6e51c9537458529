// The Dialog module: the answer and ask dialogs. Most are stacks that the
// running project provides under fixed names ("Answer Dialog", "Ask
// Dialog", "File Selector", "Color Chooser"): the request goes to them
// through the dialog data ("answer %@" or "ask %@" with the dialog's word,
// then a NUL and each argument), they are opened modally and the reply is
// read back from the dialog data. The file, folder and colour dialogs are
// the system's when systemFileSelector or systemColorSelector say so and
// the screen has them.
//
// A reply goes into "it" and empties the result; a cancelled dialog (an
// empty answer reply, an ask reply of one NUL, a system dialog cancelled)
// empties "it" and sets the result to "Cancel". A dialog stack that is
// missing or does not open fails the context without an error number.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/exec_context.h"
#include "foundation/api.h"

// Runs the dialog stack of the name with the request "answer %@" (or
// "ask %@") of the word and the arguments (null ones are sent as nothing);
// the reply is a new reference. The ask form reports the single-NUL reply
// as cancelled. False after failing the context.
bool ZnDialogExecCustomAnswerDialog(ZnExecContext& context, ZnStringRef stack_name, ZnStringRef word, bool sheet,
                                    const ZnStringRef* arguments, uint32_t count, ZnStringRef* r_reply);
bool ZnDialogExecCustomAskDialog(ZnExecContext& context, ZnStringRef stack_name, ZnStringRef word, bool sheet,
                                 const ZnStringRef* arguments, uint32_t count, ZnStringRef* r_reply,
                                 bool* r_cancelled);

// The notify forms: the type is the statement's form (0 plain, 4 error, 7
// information, 11 question, 14 warning, ...).
void ZnDialogExecAnswerNotify(ZnExecContext& context, uint32_t type, ZnStringRef prompt, const ZnStringRef* buttons,
                              uint32_t count, ZnStringRef title, bool sheet);
void ZnDialogExecAskQuestion(ZnExecContext& context, uint32_t type, ZnStringRef prompt, ZnStringRef answer,
                             bool hint, ZnStringRef title, bool sheet);
void ZnDialogExecAskPassword(ZnExecContext& context, bool clear, ZnStringRef prompt, ZnStringRef answer, bool hint,
                             ZnStringRef title, bool sheet);

// File and folder dialogs: error 679 first when file access is forbidden.
void ZnDialogExecAnswerFile(ZnExecContext& context, bool plural, ZnStringRef prompt, ZnStringRef path,
                            ZnStringRef title, bool sheet);
void ZnDialogExecAnswerFileWithFilter(ZnExecContext& context, bool plural, ZnStringRef prompt, ZnStringRef path,
                                      ZnStringRef filter, ZnStringRef title, bool sheet);
void ZnDialogExecAnswerFileWithTypes(ZnExecContext& context, bool plural, ZnStringRef prompt, ZnStringRef path,
                                     const ZnStringRef* types, uint32_t count, ZnStringRef title, bool sheet);
void ZnDialogExecAnswerFolder(ZnExecContext& context, bool plural, ZnStringRef prompt, ZnStringRef path,
                              ZnStringRef title, bool sheet);
void ZnDialogExecAskFile(ZnExecContext& context, ZnStringRef prompt, ZnStringRef name, ZnStringRef title, bool sheet);
void ZnDialogExecAskFileWithFilter(ZnExecContext& context, ZnStringRef prompt, ZnStringRef name, ZnStringRef filter,
                                   ZnStringRef title, bool sheet);
void ZnDialogExecAskFileWithTypes(ZnExecContext& context, ZnStringRef prompt, ZnStringRef name,
                                  const ZnStringRef* types, uint32_t count, ZnStringRef title, bool sheet);

// The colour chooser, starting at the colour (null: none given).
void ZnDialogExecAnswerColor(ZnExecContext& context, const ZnColor* initial, ZnStringRef title, bool sheet);

// The 16 custom colours of the colour chooser, each "%d,%d,%d" with black
// shown as empty; set from up to 16 entries, an empty or missing one
// taking the default colour (black).
void ZnDialogGetColorDialogColors(ZnExecContext& context, uint32_t* r_count, ZnStringRef** r_colors);
void ZnDialogSetColorDialogColors(ZnExecContext& context, uint32_t count, const ZnStringRef* colors);

// The print dialogs: error 684 when printing is forbidden; the engine's
// dialog stacks "Print Dialog" and "Page Setup Dialog" unless
// systemPrintSelector is on and the screen has print dialogs, then the
// printer's own. A non-empty answer in "it" sets the result to "Cancel".
void ZnPrintingExecAnswerPrinter(ZnExecContext& context, bool sheet);
void ZnPrintingExecAnswerPageSetup(ZnExecContext& context, bool sheet);

// The printer (or page-setup) dialog of those statements without the
// secure-mode check: its answer (a new reference), empty when confirmed.
// False with the error status when no dialog could run.
bool ZnPrintingRunPrintDialog(ZnExecContext& context, bool page_setup, bool sheet, ZnStringRef* r_answer);

