// The Printing module's print jobs and print statements: opening a job on
// the current printer or on a destination's printer (which becomes the
// current one until the job closes), closing, cancelling and resetting it,
// and printing cards (only from an open stack), page breaks, anchors,
// links and bookmarks through the printer; and the module's table, with
// the print properties and their value types (printing_properties.cpp).
#include <cstring>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/main_loop.h"
#include "engine/object_handle.h"
#include "engine/printer.h"
#include "engine/script_hooks.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "printing/printing_properties.h"
#include "runtime/dialog_ops.h"
#include "runtime/runtime_frame.h"
#include "script/exec_context_ops.h"
#include "script/secure_mode.h"

namespace {

// Thrown when no printer can be made for the destination a script names, whatever the engine's own
// reason was.
constexpr uint16_t kExecErrorNoDestination = 709;

// Every statement here that opens a job or prints passes through this check; closing, cancelling
// and resetting do not, so a job can still be ended when printing is refused. A refusal marks the
// context as failed, and the caller then only has to return.
bool Allowed(ZnExecContext& context) {
  if (ZnSecureCheckPrinting(context.line, context.column)) return true;
  context.status = kZnExecStatusError;
  return false;
}

// Back to the system printer once a destination's job is over.
void ReturnToSystemPrinter() {
  // Does nothing while the current printer still has an open job, so it can be called after every
  // close, cancel or reset without testing first. The test against the system printer also keeps
  // that one from being deleted: only a destination's printer is owned through Znprinter.
  if (Znprinter == nullptr || Znprinter == Znsystemprinter || Znprinter->GetOpenCount() > 0) return;
  delete Znprinter;
  Znprinter = Znsystemprinter;
}

// The caller owns the returned buffer and gives it back with ZnMemoryDeallocate. Null stands both
// for a null string and for a failed conversion, so callers choose what null means: the print
// statements put "" in its place, and opening a destination treats it as a destination that cannot
// be found.
char* Utf8(ZnStringRef text) {
  char* bytes = nullptr;
  if (text == nullptr || !ZnStringConvertToUTF8String(text, &bytes)) return nullptr;
  return bytes;
}

ZnRectangle RectangleOf(const ZnRectangle& r) { return r; }

// The area between two corners as origin and size; corners the wrong way
// round give an empty area.
ZnRectangle AreaOf(ZnPoint top_left, ZnPoint bottom_right) {
  // The comparison comes before the subtraction because the result is unsigned: a negative
  // difference would turn into a large width. Corners (10,20) and (110,70) give origin 10,20 with
  // size 100 by 50; the same corners swapped give origin 110,70 with size 0 by 0. Each axis is
  // judged alone, so one of them can be empty while the other is not.
  auto extent = [](int32_t from, int32_t to) { return static_cast<uint16_t>(to > from ? to - from : 0); };
  return {top_left.x, top_left.y, extent(top_left.x, bottom_right.x), extent(top_left.y, bottom_right.y)};
}

// Thrown when a print of cards starts from a stack that is not open.
constexpr uint16_t kExecErrorNotOpen = 411;

// What every print of cards checks first: printing allowed, and the stack
// (or the card's stack) open; then the result is cleared.
bool CanPrintFrom(ZnExecContext& context, ZnObjectBase* object) {
  // Allowed runs first, so a refusal is reported even when there is no printer. A missing printer
  // alone makes the statement do nothing, with the status left as it was. Once this method has
  // returned true, callers use Znprinter without testing it again.
  if (!Allowed(context) || Znprinter == nullptr) return false;
  if (!ZnEnginePrintingIsOpen(object)) {
    ZnExecContextThrow(context, kExecErrorNotOpen, nullptr);
    return false;
  }
  // Reached only when the statement will go ahead; a refused one leaves the earlier result in
  // place.
  ZnEngineScriptSetResult(nullptr);
  return true;
}

// The busy cursor for the running object's stack while a print statement
// prints, and that stack's own cursor again once it is over, however the
// statement ends.
class BusyWhilePrinting {
 public:
  // A handle is kept rather than the object, because the stack may be deleted while the statement
  // prints. The handle is set before the body runs, so Stack() can already be used there.
  explicit BusyWhilePrinting(ZnExecContext& context)
      : stack_(context.object != nullptr ? context.object->GetStack() : nullptr) {
    ZnEngineShowBusyCursor(Stack(), true);
  }
  ~BusyWhilePrinting() {
    // The stack is looked up again here instead of being remembered from the constructor, so a
    // stack deleted in between arrives as null. The handle is released last, since Stack() still
    // reads through it.
    ZnEngineHideBusyCursor(Stack(), true);
    if (stack_ != nullptr) stack_->Release();
  }
  // A copy would release the same handle a second time and reset the cursor too early.
  BusyWhilePrinting(const BusyWhilePrinting&) = delete;
  BusyWhilePrinting& operator=(const BusyWhilePrinting&) = delete;

 private:
  // Null once the stack is gone: the cursor is then reset where the mouse is.
  ZnObjectBase* Stack() const { return stack_ != nullptr ? stack_->Get() : nullptr; }
  // Null when the context has no running object; otherwise owned by this object and released in
  // the destructor.
  ZnObjectHandle* stack_;
};

}  // namespace

// Opens on whichever printer is current, which may be a destination's printer whose job has not
// closed yet. With no printer at all the statement does nothing.
void ZnPrintingExecOpenPrinting(ZnExecContext& context) {
  if (!Allowed(context) || Znprinter == nullptr) return;
  Znprinter->OpenPrinting();
}

// The print dialog comes first; a cancelled dialog opens no job, and only a
// confirmed one meets the secure-mode check.
void ZnPrintingExecOpenPrintingWithDialog(ZnExecContext& context, bool sheet) {
  // The dialog's answer is empty when the user confirms and holds text when the user cancels, so
  // its length alone decides. The string belongs to this method and is released before either path
  // goes on.
  ZnStringRef answer = nullptr;
  // No answer was delivered, so there is nothing to release, and the context stays as the dialog
  // left it.
  if (!ZnPrintingRunPrintDialog(context, false, sheet, &answer)) return;
  const bool cancelled = ZnStringGetLength(answer) != 0;
  ZnValueRelease(answer);
  if (cancelled) {
    ZnResultSetToCString("Cancel");
    return;
  }
  // Clears what an earlier statement left in the result, so a script that looks for "Cancel"
  // afterwards does not find an old one.
  ZnResultClear();
  if (!Allowed(context) || Znprinter == nullptr) return;
  Znprinter->OpenPrinting();
}

// The new printer is made before the current one is touched. A destination that cannot be opened
// therefore leaves the current printer, and any job open on it, as they were.
void ZnPrintingExecOpenPrintingToDestination(ZnExecContext& context, ZnStringRef word, ZnStringRef file,
                                             ZnArrayRef options) {
  char* destination = Utf8(word);
  ZnStringRef native = nullptr;
  char* path = nullptr;
  // A missing or empty file leaves the path null, which is how the printer is created for a
  // destination that names no file.
  if (file != nullptr && ZnStringGetLength(file) > 0) {
    if (ZnSPathToNative(file, &native)) path = Utf8(native);
    ZnValueRelease(native);
  }
  // A destination word that could not be converted ends up null here too and takes the same error
  // path as an unknown one.
  ZnPrinter* printer = destination != nullptr ? ZnEngineCreateCustomPrinter(destination, path, options) : nullptr;
  // Both buffers belong to this method and are needed only for the call above, so they go before
  // the outcome is looked at.
  ZnMemoryDeallocate(destination);
  ZnMemoryDeallocate(path);
  if (printer == nullptr) {
    ZnErrorRef error = nullptr;
    // An error the engine left pending is taken and dropped, so the script sees just the error
    // thrown next.
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    ZnExecContextThrow(context, kExecErrorNoDestination, nullptr);
    return;
  }
  // The system printer lives on behind the new one, so it is neither closed nor deleted here. A
  // destination's printer is closed once for every open still counted, so that its count is zero
  // before it is deleted.
  if (Znprinter != Znsystemprinter) {
    // A destination's printer whose job is still open gives way.
    while (Znprinter != nullptr && Znprinter->GetOpenCount() > 0) Znprinter->ClosePrinting();
    delete Znprinter;
  }
  // Installed before the permission check, so that on a refusal ReturnToSystemPrinter finds the
  // new printer as the current one, with no job open, and deletes it. Returning without that call
  // would leave the unused printer current.
  Znprinter = printer;
  if (!Allowed(context)) {
    ReturnToSystemPrinter();
    return;
  }
  Znprinter->OpenPrinting();
}

// Jobs can be nested: while the open count is still above zero after this close, the destination's
// printer stays current and later statements go on printing to it. Only the close that brings the
// count to zero hands back to the system printer.
void ZnPrintingExecClosePrinting(ZnExecContext&) {
  if (Znprinter == nullptr) return;
  Znprinter->ClosePrinting();
  ReturnToSystemPrinter();
}

void ZnPrintingExecCancelPrinting(ZnExecContext&) {
  if (Znprinter == nullptr) return;
  // The job is cancelled first, and only then are the remaining opens of a destination's printer
  // closed one by one, until ReturnToSystemPrinter may delete it. The system printer gets the
  // cancel alone, because it is not going to be deleted.
  Znprinter->CancelPrinting();
  while (Znprinter != Znsystemprinter && Znprinter->GetOpenCount() > 0) Znprinter->ClosePrinting();
  ReturnToSystemPrinter();
}

// Unlike a cancel, this closes nothing itself: a destination's printer that still counts an open
// job after the reset stays current.
void ZnPrintingExecResetPrinting(ZnExecContext&) {
  if (Znprinter == nullptr) return;
  Znprinter->ResetPrinting();
  ReturnToSystemPrinter();
}

// A break has no card of its own, so the default stack stands in for the check that the stack is
// open.
void ZnPrintingExecPrintBreak(ZnExecContext& context) {
  if (!CanPrintFrom(context, Zndefaultstack.Get())) return;
  // Made only after the checks, so a refused statement never touches the cursor. It must be a
  // named variable: its destructor, at the end of the method, is what puts the cursor back.
  BusyWhilePrinting busy(context);
  Znprinter->PrintBreak();
}

void ZnPrintingExecPrintCard(ZnExecContext& context, ZnObjectBase* card) {
  if (!CanPrintFrom(context, card != nullptr ? card : Zndefaultstack.Get())) return;
  BusyWhilePrinting busy(context);
  // With no card given, one card of the default stack is printed through the call that prints a
  // number of cards. The null area asks for no cropping.
  if (card != nullptr)
    Znprinter->PrintCard(card, nullptr);
  else
    Znprinter->PrintSomeCards(Zndefaultstack.Get(), 1, nullptr);
}

void ZnPrintingExecPrintRectOfCard(ZnExecContext& context, ZnObjectBase* card, ZnPoint top_left,
                                   ZnPoint bottom_right) {
  if (!CanPrintFrom(context, card != nullptr ? card : Zndefaultstack.Get())) return;
  BusyWhilePrinting busy(context);
  // The area lives on this method's stack and is passed by pointer, so it is valid only for the
  // length of the print call.
  const ZnRectangle area = AreaOf(top_left, bottom_right);
  if (card != nullptr)
    Znprinter->PrintCard(card, &area);
  else
    Znprinter->PrintSomeCards(Zndefaultstack.Get(), 1, &area);
}

namespace {

// A card (null: the default stack's current one) drawn from its area into
// a rectangle of the page, outside the layout of cards on pages.
void PrintIntoRect(ZnObjectBase* card, const ZnRectangle* area, const ZnRectangle& destination) {
  // The printer call below takes a card and has no form for a stack, so the default stack's
  // current card is looked up here. This helper uses Znprinter untested and relies on its callers
  // having passed CanPrintFrom.
  if (card == nullptr) card = ZnEnginePrintingCurrentCard(Zndefaultstack.Get());
  // Without an area the source is the card's whole rectangle, so the card and its destination
  // alone decide how it is fitted.
  const ZnRectangle source = area != nullptr ? *area : ZnEnginePrintingCardRectangle(card);
  Znprinter->PrintRectOfCardIntoRect(card, source, destination);
}

}  // namespace

// The destination is handed on unchanged; only the source side is worked out, in PrintIntoRect.
void ZnPrintingExecPrintCardIntoRect(ZnExecContext& context, ZnObjectBase* card, ZnRectangle destination) {
  if (!CanPrintFrom(context, card != nullptr ? card : Zndefaultstack.Get())) return;
  BusyWhilePrinting busy(context);
  PrintIntoRect(card, nullptr, destination);
}

void ZnPrintingExecPrintRectOfCardIntoRect(ZnExecContext& context, ZnObjectBase* card, ZnPoint top_left,
                                           ZnPoint bottom_right, ZnRectangle destination) {
  if (!CanPrintFrom(context, card != nullptr ? card : Zndefaultstack.Get())) return;
  BusyWhilePrinting busy(context);
  // Only the source is given as two corners; the destination already comes as origin and size.
  const ZnRectangle area = AreaOf(top_left, bottom_right);
  PrintIntoRect(card, &area, destination);
}

// A null stack means the default stack, both in the check and in the print call; the two must name
// the same stack, or the check would cover a different one from the one printed.
void ZnPrintingExecPrintAllCards(ZnExecContext& context, ZnObjectBase* stack, bool marked_only) {
  if (!CanPrintFrom(context, stack != nullptr ? stack : Zndefaultstack.Get())) return;
  BusyWhilePrinting busy(context);
  Znprinter->PrintAllCards(stack != nullptr ? stack : Zndefaultstack.Get(), marked_only, nullptr);
}

void ZnPrintingExecPrintRectOfAllCards(ZnExecContext& context, ZnObjectBase* stack, bool marked_only,
                                       ZnPoint top_left, ZnPoint bottom_right) {
  if (!CanPrintFrom(context, stack != nullptr ? stack : Zndefaultstack.Get())) return;
  BusyWhilePrinting busy(context);
  const ZnRectangle area = AreaOf(top_left, bottom_right);
  Znprinter->PrintAllCards(stack != nullptr ? stack : Zndefaultstack.Get(), marked_only, &area);
}

void ZnPrintingExecPrintSomeCards(ZnExecContext& context, int32_t count) {
  // The checks come before the count, so a count of zero or less still throws for a closed stack
  // and still clears the result, and then prints nothing. The count must be tested before the cast
  // below, where -1 would become 4294967295 cards.
  if (!CanPrintFrom(context, Zndefaultstack.Get()) || count <= 0) return;
  BusyWhilePrinting busy(context);
  Znprinter->PrintSomeCards(Zndefaultstack.Get(), uint32_t(count), nullptr);
}

void ZnPrintingExecPrintRectOfSomeCards(ZnExecContext& context, int32_t count, ZnPoint top_left,
                                        ZnPoint bottom_right) {
  // Same order and same count rule as in printing some cards whole.
  if (!CanPrintFrom(context, Zndefaultstack.Get()) || count <= 0) return;
  BusyWhilePrinting busy(context);
  const ZnRectangle area = AreaOf(top_left, bottom_right);
  Znprinter->PrintSomeCards(Zndefaultstack.Get(), uint32_t(count), &area);
}

void ZnPrintingExecPrintAnchor(ZnExecContext& context, ZnStringRef name, ZnPoint point) {
  // Anchors, links and bookmarks draw no card, so no open stack is asked for here and the result
  // is not cleared.
  if (!Allowed(context) || Znprinter == nullptr) return;
  char* bytes = Utf8(name);
  // A name that is null or cannot be converted is passed as the empty string, so the printer never
  // gets a null pointer. The buffer is released only after the call that reads it.
  Znprinter->PrintAnchor(bytes != nullptr ? bytes : "", point.x, point.y);
  ZnMemoryDeallocate(bytes);
}

// The type goes through as a number, in the numbering of the link type words: 0 for none, 1 for an
// anchor, 2 for a url.
void ZnPrintingExecPrintLink(ZnExecContext& context, uint32_t type, ZnStringRef target, ZnRectangle rect) {
  if (!Allowed(context) || Znprinter == nullptr) return;
  char* bytes = Utf8(target);
  Znprinter->PrintLink(bytes != nullptr ? bytes : "", RectangleOf(rect), type);
  ZnMemoryDeallocate(bytes);
}

void ZnPrintingExecPrintNativeBookmark(ZnExecContext& context, ZnStringRef title, uint32_t level, ZnPoint* position,
                                       bool closed) {
  if (!Allowed(context) || Znprinter == nullptr) return;
  char* bytes = Utf8(title);
  // The position is optional: a null pointer places the bookmark at 0,0.
  Znprinter->PrintBookmark(bytes != nullptr ? bytes : "", position != nullptr ? position->x : 0,
                           position != nullptr ? position->y : 0, level, closed);
  ZnMemoryDeallocate(bytes);
}

// Turns the UTF-16 data into a string and leaves the rest to the native form, so both kinds of
// bookmark treat position, level and closed state alike.
void ZnPrintingExecPrintUnicodeBookmark(ZnExecContext& context, ZnDataRef title, uint32_t level, ZnPoint* position,
                                        bool closed) {
  if (!Allowed(context) || Znprinter == nullptr) return;
  ZnStringRef text = nullptr;
  // Data that cannot be decoded fails the statement before anything is printed, and no string has
  // to be released.
  if (!ZnStringDecode(title, kZnStringEncodingUTF16, false, &text)) {
    context.status = kZnExecStatusError;
    return;
  }
  ZnPrintingExecPrintNativeBookmark(context, text, level, position, closed);
  ZnValueRelease(text);
}

namespace {

// Rows stand in the byte order of their names. A property that can be set has two rows under one
// name, the getter just before the setter; one with a getter alone, such as Printing.PrintJobPage,
// is read-only to scripts. A new property needs its own row here to be reachable through this
// table.
constexpr ZnMethod kPrintingMethods[] = {
    ZnMethodRow<ZnPrintingExecAnswerPageSetup>("Printing.AnswerPageSetup"),
    ZnMethodRow<ZnPrintingExecAnswerPrinter>("Printing.AnswerPrinter"),
    ZnMethodRow<ZnPrintingExecCancelPrinting>("Printing.CancelPrinting"),
    ZnMethodRow<ZnPrintingExecClosePrinting>("Printing.ClosePrinting"),
    ZnMethodRow<ZnPrintingExecOpenPrinting>("Printing.OpenPrinting"),
    ZnMethodRow<ZnPrintingExecOpenPrintingToDestination>("Printing.OpenPrintingToDestination"),
    ZnMethodRow<ZnPrintingExecOpenPrintingWithDialog>("Printing.OpenPrintingWithDialog"),
    ZnMethodRow<ZnPrintingExecPrintAllCards>("Printing.PrintAllCards"),
    ZnMethodRow<ZnPrintingExecPrintAnchor>("Printing.PrintAnchor"),
    ZnMethodRow<ZnPrintingExecPrintBreak>("Printing.PrintBreak"),
    ZnMethodRow<ZnPrintingExecPrintCard>("Printing.PrintCard"),
    ZnMethodRow<ZnPrintingGetPrintCardBorders>("Printing.PrintCardBorders"),
    ZnMethodRow<ZnPrintingSetPrintCardBorders>("Printing.PrintCardBorders"),
    ZnMethodRow<ZnPrintingExecPrintCardIntoRect>("Printing.PrintCardIntoRect"),
    ZnMethodRow<ZnPrintingGetPrintCommand>("Printing.PrintCommand"),
    ZnMethodRow<ZnPrintingSetPrintCommand>("Printing.PrintCommand"),
    ZnMethodRow<ZnPrintingGetPrintDeviceFeatures>("Printing.PrintDeviceFeatures"),
    ZnMethodRow<ZnPrintingGetPrintDeviceName>("Printing.PrintDeviceName"),
    ZnMethodRow<ZnPrintingSetPrintDeviceName>("Printing.PrintDeviceName"),
    ZnMethodRow<ZnPrintingGetPrintDeviceOutput>("Printing.PrintDeviceOutput"),
    ZnMethodRow<ZnPrintingSetPrintDeviceOutput>("Printing.PrintDeviceOutput"),
    ZnMethodRow<ZnPrintingGetPrintDeviceRectangle>("Printing.PrintDeviceRectangle"),
    ZnMethodRow<ZnPrintingGetPrintDeviceSettings>("Printing.PrintDeviceSettings"),
    ZnMethodRow<ZnPrintingSetPrintDeviceSettings>("Printing.PrintDeviceSettings"),
    ZnMethodRow<ZnPrintingGetPrintFontTable>("Printing.PrintFontTable"),
    ZnMethodRow<ZnPrintingSetPrintFontTable>("Printing.PrintFontTable"),
    ZnMethodRow<ZnPrintingGetPrintGutters>("Printing.PrintGutters"),
    ZnMethodRow<ZnPrintingSetPrintGutters>("Printing.PrintGutters"),
    ZnMethodRow<ZnPrintingGetPrintJobCollate>("Printing.PrintJobCollate"),
    ZnMethodRow<ZnPrintingSetPrintJobCollate>("Printing.PrintJobCollate"),
    ZnMethodRow<ZnPrintingGetPrintJobColor>("Printing.PrintJobColor"),
    ZnMethodRow<ZnPrintingSetPrintJobColor>("Printing.PrintJobColor"),
    ZnMethodRow<ZnPrintingGetPrintJobCopies>("Printing.PrintJobCopies"),
    ZnMethodRow<ZnPrintingSetPrintJobCopies>("Printing.PrintJobCopies"),
    ZnMethodRow<ZnPrintingGetPrintJobDuplex>("Printing.PrintJobDuplex"),
    ZnMethodRow<ZnPrintingSetPrintJobDuplex>("Printing.PrintJobDuplex"),
    ZnMethodRow<ZnPrintingGetPrintJobName>("Printing.PrintJobName"),
    ZnMethodRow<ZnPrintingSetPrintJobName>("Printing.PrintJobName"),
    ZnMethodRow<ZnPrintingGetPrintJobPage>("Printing.PrintJobPage"),
    ZnMethodRow<ZnPrintingGetPrintJobRanges>("Printing.PrintJobRanges"),
    ZnMethodRow<ZnPrintingSetPrintJobRanges>("Printing.PrintJobRanges"),
    ZnMethodRow<ZnPrintingExecPrintLink>("Printing.PrintLink"),
    ZnMethodRow<ZnPrintingGetPrintMargins>("Printing.PrintMargins"),
    ZnMethodRow<ZnPrintingSetPrintMargins>("Printing.PrintMargins"),
    ZnMethodRow<ZnPrintingExecPrintNativeBookmark>("Printing.PrintNativeBookmark"),
    ZnMethodRow<ZnPrintingGetPrintPageOrientation>("Printing.PrintPageOrientation"),
    ZnMethodRow<ZnPrintingSetPrintPageOrientation>("Printing.PrintPageOrientation"),
    ZnMethodRow<ZnPrintingGetPrintPageRectangle>("Printing.PrintPageRectangle"),
    ZnMethodRow<ZnPrintingGetPrintPageScale>("Printing.PrintPageScale"),
    ZnMethodRow<ZnPrintingSetPrintPageScale>("Printing.PrintPageScale"),
    ZnMethodRow<ZnPrintingGetPrintPageSize>("Printing.PrintPageSize"),
    ZnMethodRow<ZnPrintingSetPrintPageSize>("Printing.PrintPageSize"),
    ZnMethodRow<ZnPrintingExecPrintRectOfAllCards>("Printing.PrintRectOfAllCards"),
    ZnMethodRow<ZnPrintingExecPrintRectOfCard>("Printing.PrintRectOfCard"),
    ZnMethodRow<ZnPrintingExecPrintRectOfCardIntoRect>("Printing.PrintRectOfCardIntoRect"),
    ZnMethodRow<ZnPrintingExecPrintRectOfSomeCards>("Printing.PrintRectOfSomeCards"),
    ZnMethodRow<ZnPrintingGetPrintRotated>("Printing.PrintRotated"),
    ZnMethodRow<ZnPrintingSetPrintRotated>("Printing.PrintRotated"),
    ZnMethodRow<ZnPrintingGetPrintRowsFirst>("Printing.PrintRowsFirst"),
    ZnMethodRow<ZnPrintingSetPrintRowsFirst>("Printing.PrintRowsFirst"),
    ZnMethodRow<ZnPrintingGetPrintScale>("Printing.PrintScale"),
    ZnMethodRow<ZnPrintingSetPrintScale>("Printing.PrintScale"),
    ZnMethodRow<ZnPrintingExecPrintSomeCards>("Printing.PrintSomeCards"),
    ZnMethodRow<ZnPrintingExecPrintUnicodeBookmark>("Printing.PrintUnicodeBookmark"),
    ZnMethodRow<ZnPrintingGetPrinterNames>("Printing.PrinterNames"),
    ZnMethodRow<ZnPrintingExecResetPrinting>("Printing.ResetPrinting"),
};

// The lengths of these lists are written as plain numbers in the module records below, so a type
// added here needs its count raised there as well.
const ZnExecEnumTypeInfo* const kPrintingEnumerations[] = {&kZnPrintingOrientationType, &kZnPrintingDuplexType,
                                                          &kZnPrintingLinkTypeType, &kZnPrintingBookmarkStateType};
const ZnExecSetTypeInfo* const kPrintingSets[] = {&kZnPrintingFeaturesType};
const ZnExecCustomTypeInfo* const kPrintingCustomTypes[] = {&kZnPrintingRangesType};
// The destination's type goes by the name of the printer's own module.
const ZnExecCustomTypeInfo* const kPrinterCustomTypes[] = {&kZnPrintingOutputType};

}  // namespace

// The method count follows from the size of the table, but the 4, 1 and 1 after the type lists are
// kept by hand.
const ZnRuntimeModule kZnPrintingModule = {
    "Printing",    kPrintingMethods, sizeof kPrintingMethods / sizeof kPrintingMethods[0],
    kPrintingEnumerations, 4, kPrintingSets, 1, kPrintingCustomTypes, 1,
};

// Carries only the destination type, whose name begins with "Printer." rather than "Printing."; it
// has no methods, enumerations or sets, hence the null lists with zero counts.
const ZnRuntimeModule kZnPrinterModule = {
    "Printer", nullptr, 0, nullptr, 0, nullptr, 0, kPrinterCustomTypes, 1,
};
