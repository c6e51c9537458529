// The Legacy module: what older stacks still call. Compacting a stack, the
// selected button of a family of radio buttons, the memory, menu and screen
// queries, doMenu, the colour map's lock and the global properties kept
// for them.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnObjectBase;

// The stack stops editing a background and its family tidies the per-card
// data of its controls.
void ZnLegacyExecCompactStack(ZnExecContext& context, ZnObjectBase* stack);
// "card button N" or "bkgnd button N" of the hilited button of the family
// on the default stack's current card, on a stack's current card or on the
// given card; empty when none is hilited. An object that is neither a
// stack nor a card raises 527.
void ZnLegacyEvalSelectedButton(ZnExecContext& context, bool background, uint32_t family, ZnStringRef* r_button);
void ZnLegacyEvalSelectedButtonOf(ZnExecContext& context, bool background, uint32_t family, ZnObjectBase* object,
                                  uint32_t part, ZnStringRef* r_button);

// ---- Queries that older stacks make ---------------------------------------------

// Whether a block of that many bytes can be allocated now (it is allocated
// and freed at once).
void ZnLegacyEvalHasMemory(ZnExecContext& context, uint32_t bytes, bool* r_available);
// Always 1000000.
void ZnLegacyEvalHeapSpace(ZnExecContext& context, int32_t* r_bytes);
void ZnLegacyEvalStackSpace(ZnExecContext& context, int32_t* r_bytes);
// Whether the text converts to a real number.
void ZnLegacyEvalIsNumber(ZnExecContext& context, ZnValueRef text, bool* r_number);
// Empty: the old menu bar has no menus here.
void ZnLegacyEvalMenus(ZnExecContext& context, ZnValueRef* r_menus);
// The name form of the object whose menu is in use ('button "Menu"'), empty
// when none is.
void ZnLegacyEvalMenuObject(ZnExecContext& context, ZnValueRef* r_name);
// The screen's visual class as its X name ("StaticGray" ... "DirectColor").
void ZnLegacyEvalScreenType(ZnExecContext& context, ZnValueRef* r_type);
// The screen's vendor text.
void ZnLegacyEvalScreenVendor(ZnExecContext& context, ZnValueRef* r_vendor);
// The object's "formattedheight".
void ZnLegacyEvalTextHeightSum(ZnExecContext& context, ZnObjectBase* object, uint32_t part, int32_t* r_height);

// ---- Statements ------------------------------------------------------------------

// Set and clear the colour-map lock flag (nothing else reads it).
void ZnLegacyExecLockColormap(ZnExecContext& context);
void ZnLegacyExecUnlockColormap(ZnExecContext& context);
bool ZnLegacyColormapIsLocked();
// No browser runs text in this build: error 702 and status 0.
void ZnLegacyExecDoInBrowser(ZnExecContext& context, ZnStringRef text);
// Runs the script of the menu item (caseless, the last matching row of the
// item table) as message text in the running object; an item that is not
// in the table sets the result to 'doMenu "<item>" not implemented'.
void ZnLegacyExecDoMenu(ZnExecContext& context, ZnStringRef item);
// The script of a menu item of the table, or null (not retained).
const char* ZnLegacyMenuItemScript(ZnStringRef item);

// ---- Global properties kept for older stacks -------------------------------------
// Stored values that nothing else reads, and fixed answers.

void ZnLegacyGetQuoRuntimeBehaviour(ZnExecContext& context, uint32_t* r_value);
void ZnLegacySetQuoRuntimeBehaviour(ZnExecContext& context, uint32_t value);
void ZnLegacyGetScriptTextSize(ZnExecContext& context, uint32_t* r_value);
void ZnLegacySetScriptTextSize(ZnExecContext& context, uint32_t value);
void ZnLegacyGetScriptTextFont(ZnExecContext& context, ZnStringRef* r_value);
void ZnLegacySetScriptTextFont(ZnExecContext& context, ZnStringRef value);
void ZnLegacyGetVcPlayer(ZnExecContext& context, ZnStringRef* r_value);
void ZnLegacySetVcPlayer(ZnExecContext& context, ZnStringRef value);
void ZnLegacyGetUserLevel(ZnExecContext& context, uint32_t* r_value);
void ZnLegacySetUserLevel(ZnExecContext& context, uint32_t value);
void ZnLegacyGetLongWindowTitles(ZnExecContext& context, bool* r_value);
void ZnLegacySetLongWindowTitles(ZnExecContext& context, bool value);
void ZnLegacyGetBlindTyping(ZnExecContext& context, bool* r_value);
void ZnLegacySetBlindTyping(ZnExecContext& context, bool value);
void ZnLegacyGetPowerKeys(ZnExecContext& context, bool* r_value);
void ZnLegacySetPowerKeys(ZnExecContext& context, bool value);
void ZnLegacyGetTextArrows(ZnExecContext& context, bool* r_value);
void ZnLegacySetTextArrows(ZnExecContext& context, bool value);
void ZnLegacyGetNoPixmaps(ZnExecContext& context, bool* r_value);
void ZnLegacySetNoPixmaps(ZnExecContext& context, bool value);
void ZnLegacyGetLowResolutionTimers(ZnExecContext& context, bool* r_value);
void ZnLegacySetLowResolutionTimers(ZnExecContext& context, bool value);
void ZnLegacyGetVcSharedMemory(ZnExecContext& context, bool* r_value);
void ZnLegacySetVcSharedMemory(ZnExecContext& context, bool value);
void ZnLegacyGetMultiple(ZnExecContext& context, bool* r_value);
void ZnLegacySetMultiple(ZnExecContext& context, bool value);
void ZnLegacyGetSoundChannel(ZnExecContext& context, uint32_t* r_value);
void ZnLegacySetSoundChannel(ZnExecContext& context, uint32_t value);
void ZnLegacyGetMultiSpace(ZnExecContext& context, uint32_t* r_value);
void ZnLegacySetMultiSpace(ZnExecContext& context, uint32_t value);
// The stored flag; any value set makes it true.
void ZnLegacyGetUserModify(ZnExecContext& context, bool* r_value);
void ZnLegacySetUserModify(ZnExecContext& context, bool value);
// true, "millions", false, "fixed" and empty; setting them does nothing.
void ZnLegacyGetEditMenus(ZnExecContext& context, bool* r_value);
void ZnLegacySetEditMenus(ZnExecContext& context, bool value);
void ZnLegacyGetBufferMode(ZnExecContext& context, ZnStringRef* r_value);
void ZnLegacySetBufferMode(ZnExecContext& context, ZnStringRef value);
void ZnLegacyGetMultiEffect(ZnExecContext& context, bool* r_value);
void ZnLegacySetMultiEffect(ZnExecContext& context, bool value);
void ZnLegacyGetColormap(ZnExecContext& context, ZnStringRef* r_value);
void ZnLegacySetColormap(ZnExecContext& context, ZnStringRef value);
void ZnLegacyGetStackFiles(ZnExecContext& context, ZnStringRef* r_value);
void ZnLegacySetStackFiles(ZnExecContext& context, ZnStringRef value);
// The long name of the menu-bar group, empty without one; set does nothing.
void ZnLegacyGetMenuBar(ZnExecContext& context, ZnStringRef* r_value);
void ZnLegacySetMenuBar(ZnExecContext& context, ZnStringRef value);
// The global text and print-text settings ("textalign" and
// "printtextalign" read through the same getter, and so on): empty;
// setting does nothing.
void ZnLegacyGetTextAlign(ZnExecContext& context, ZnValueRef* r_value);
void ZnLegacyGetTextFont(ZnExecContext& context, ZnValueRef* r_value);
void ZnLegacyGetTextHeight(ZnExecContext& context, ZnValueRef* r_value);
void ZnLegacyGetTextSize(ZnExecContext& context, ZnValueRef* r_value);
void ZnLegacyGetTextStyle(ZnExecContext& context, ZnValueRef* r_value);
void ZnLegacySetPrintTextAlign(ZnExecContext& context, ZnValueRef value);
void ZnLegacySetTextFont(ZnExecContext& context, ZnValueRef value);
void ZnLegacySetTextHeight(ZnExecContext& context, ZnValueRef value);
void ZnLegacySetTextSize(ZnExecContext& context, ZnValueRef value);
void ZnLegacySetTextStyle(ZnExecContext& context, ZnValueRef value);

// "import EPS from file": error 679 when disk access is forbidden, 264 when
// the default stack cannot be changed, 262 when the file cannot be read,
// 263 when it holds no EPS document; otherwise a new EPS object on the
// default stack's current card. The busy cursor shows meanwhile.
void ZnLegacyExecImportEps(ZnExecContext& context, ZnStringRef path);
