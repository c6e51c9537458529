// Where text was clicked and lies under the mouse, the field and image
// that hold the selection, and the control with the keyboard focus.
#pragma once

#include <cstdint>

#include "foundation/foundation.h"

class ZnExecContext;

// The character, word, character chunk, word chunk and line of the click
// field at the click location; empty without a click field or text there.
void ZnInterfaceEvalClickChar(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceEvalClickText(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceEvalClickCharChunk(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceEvalClickChunk(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceEvalClickLine(ZnExecContext& context, ZnStringRef* r_text);
// "card field N" for a card's field in a stack with HyperCard addressing,
// else "field N".
void ZnInterfaceEvalClickField(ZnExecContext& context, ZnStringRef* r_text);
// The click stack's long name.
void ZnInterfaceEvalClickStack(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceEvalClickH(ZnExecContext& context, int32_t* r_h);
void ZnInterfaceEvalClickV(ZnExecContext& context, int32_t* r_v);
void ZnInterfaceEvalClickLoc(ZnExecContext& context, ZnStringRef* r_loc);
// The same of the field under the mouse at the mouse position.
void ZnInterfaceEvalMouseChar(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceEvalMouseText(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceEvalMouseCharChunk(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceEvalMouseChunk(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceEvalMouseLine(ZnExecContext& context, ZnStringRef* r_text);
// "control N" with the layer of the control under the mouse.
void ZnInterfaceEvalMouseControl(ZnExecContext& context, ZnStringRef* r_text);
// The mouse stack's short name.
void ZnInterfaceEvalMouseStack(ZnExecContext& context, ZnStringRef* r_text);
// "field N" of the field with the text selection; "image N" of the
// selected image (none is ever selected while images take no selection).
void ZnInterfaceEvalSelectedField(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceEvalSelectedImage(ZnExecContext& context, ZnStringRef* r_text);
// The long id of the control with the keyboard focus, else of the card.
void ZnInterfaceEvalFocusedObject(ZnExecContext& context, ZnStringRef* r_text);
