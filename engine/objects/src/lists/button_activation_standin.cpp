// Waits for the controls.
#include "lists/button_activation_standin.h"

#include "foundation/foundation.h"
#include "objects/object.h"

// Sends mouseUp with the number 1; button must not be null.
void ZnButtonActivateStandIn(ZnObject* button) { button->SendMessageWithNumber(ZnNAME("mouseUp"), 1); }
