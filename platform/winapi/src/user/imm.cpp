// The per-window input-method contexts. A context is the window's own
// state; getting and releasing it only counts, so that a caller that
// forgets a release shows in ZnImmOutstandingContexts.
#include "winapi/imm.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

// Keeps one record of composition text, result text and window placement per window handle, in a
// map that creates records on demand. ZnImmSetComposition and ZnImmSetResult write the text that
// ImmGetCompositionStringW hands out, while ImmSetCandidateWindow and ImmSetCompositionWindow
// store forms that the ZnImmGet calls read back. An HIMC is the address of the map entry itself,
// so it holds until ZnImmForgetWindow erases that entry. The map, the counter and the cancel
// handler are shared without a lock, so callers must not overlap on different threads.
struct ZnInputContext {
  HWND window = nullptr;
  std::u16string composition;
  uint32_t cursor = 0;
  std::u16string result;
  bool candidate_placed[4] = {};
  CANDIDATEFORM candidates[4] = {};
  bool composition_placed = false;
  COMPOSITIONFORM composition_form = {};
};

namespace {

constexpr size_t kMaximumUnits = 4096;

// A std::map keeps its entries in place when others are added or erased; handed-out HIMC pointers
// depend on that.
std::map<HWND, ZnInputContext>& Contexts() {
  static std::map<HWND, ZnInputContext> contexts;
  return contexts;
}
size_t g_outstanding = 0;
void (*g_cancel_handler)(HWND window) = nullptr;

ZnInputContext* ContextOf(HWND window) {
  if (window == nullptr) return nullptr;
  ZnInputContext& context = Contexts()[window];
  context.window = window;
  return &context;
}

// Looks up without inserting, so queries and clearing never create a record.
ZnInputContext* Existing(HWND window) {
  auto found = Contexts().find(window);
  return found == Contexts().end() ? nullptr : &found->second;
}

// Counts are in bytes, with no terminator written. A null buffer or zero size asks for the full
// size; otherwise the copy is cut to whole units: 6 bytes of text into a 5-byte buffer copies 4.
LONG CopyString(const std::u16string& text, void* buffer, DWORD bytes) {
  const DWORD size = static_cast<DWORD>(text.size() * sizeof(char16_t));
  if (buffer == nullptr || bytes == 0) return static_cast<LONG>(size);
  const DWORD copied = std::min<DWORD>(size, bytes - bytes % static_cast<DWORD>(sizeof(char16_t)));
  std::memcpy(buffer, text.data(), copied);
  return static_cast<LONG>(copied);
}

}  // namespace

HIMC ImmGetContext(HWND window) {
  ZnInputContext* context = ContextOf(window);
  if (context != nullptr) ++g_outstanding;
  return context;
}

bool ImmReleaseContext(HWND window, HIMC context) {
  if (context == nullptr || context->window != window || g_outstanding == 0) return false;
  --g_outstanding;
  return true;
}

LONG ImmGetCompositionStringW(HIMC context, DWORD index, void* buffer, DWORD bytes) {
  if (context == nullptr) return IMM_ERROR_GENERAL;
  switch (index) {
    case GCS_COMPSTR:
      return CopyString(context->composition, buffer, bytes);
    case GCS_RESULTSTR:
      return CopyString(context->result, buffer, bytes);
    case GCS_CURSORPOS:
      return static_cast<LONG>(context->cursor);
    default:
      return IMM_ERROR_GENERAL;
  }
}

bool ImmSetCandidateWindow(HIMC context, const CANDIDATEFORM* form) {
  // The bound matches the four slots of both candidate arrays.
  if (context == nullptr || form == nullptr || form->dwIndex > 3) return false;
  context->candidates[form->dwIndex] = *form;
  context->candidate_placed[form->dwIndex] = true;
  return true;
}

bool ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form) {
  if (context == nullptr || form == nullptr) return false;
  context->composition_form = *form;
  context->composition_placed = true;
  return true;
}

bool ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value) {
  (void)value;
  if (context == nullptr || action != NI_COMPOSITIONSTR || index != CPS_CANCEL) return false;
  context->composition.clear();
  context->cursor = 0;
  // The text is cleared first, so a handler that reads the composition finds it empty; the context
  // is not touched after the call.
  if (g_cancel_handler != nullptr) g_cancel_handler(context->window);
  return true;
}

DWORD ImmGetProperty(HWND window, DWORD index) {
  (void)window;
  return index == IGP_PROPERTY ? IME_PROP_AT_CARET : 0;
}

void ZnImmSetComposition(HWND window, const char16_t* text, size_t length, uint32_t cursor) {
  ZnInputContext* context = ContextOf(window);
  if (context == nullptr) return;
  length = text == nullptr ? 0 : std::min(length, kMaximumUnits);
  context->composition.assign(text == nullptr ? u"" : text, length);
  // The cursor is held within the stored text: 5 units with cursor 9 store 5.
  context->cursor = std::min<uint32_t>(cursor, static_cast<uint32_t>(length));
}

// The result stays until the next call replaces it; neither reading it nor cancelling the
// composition clears it.
void ZnImmSetResult(HWND window, const char16_t* text, size_t length) {
  ZnInputContext* context = ContextOf(window);
  if (context == nullptr) return;
  length = text == nullptr ? 0 : std::min(length, kMaximumUnits);
  context->result.assign(text == nullptr ? u"" : text, length);
}

void ZnImmClearComposition(HWND window) {
  ZnInputContext* context = Existing(window);
  if (context == nullptr) return;
  context->composition.clear();
  context->cursor = 0;
}

void ZnImmSetCancelHandler(void (*handler)(HWND window)) { g_cancel_handler = handler; }

// On false, r_form is left unwritten.
bool ZnImmGetCandidateForm(HWND window, DWORD index, CANDIDATEFORM* r_form) {
  const ZnInputContext* context = Existing(window);
  if (context == nullptr || index > 3 || !context->candidate_placed[index]) return false;
  *r_form = context->candidates[index];
  return true;
}

bool ZnImmGetCompositionForm(HWND window, COMPOSITIONFORM* r_form) {
  const ZnInputContext* context = Existing(window);
  if (context == nullptr || !context->composition_placed) return false;
  *r_form = context->composition_form;
  return true;
}

size_t ZnImmOutstandingContexts() { return g_outstanding; }

// Pointers from ImmGetContext for this window dangle afterwards, and the outstanding count is
// unchanged.
void ZnImmForgetWindow(HWND window) { Contexts().erase(window); }
