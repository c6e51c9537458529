// The keys of the properties array of each object type, in their stored
// order, each with the property whose value it receives ("name" reads the
// short name, except for the clips, which read the name). A key whose word
// names no property of this engine has the id 0 and reads as empty.
#include "properties/property_key_tables.h"

#include "objects/object.h"

namespace {

// Reading an array visits every entry of the type's table, from the last to the first, and stores
// one value under each key. An entry with a nonzero id must be readable for the type: one failed
// read ends the loop and the whole array is dropped, so the caller gets null and not a partial
// array. A read that succeeds without giving a value is stored as empty. Writing never looks at
// these tables, so adding an entry changes only what is read; whether the key can be written
// depends on its first word being a property keyword.
constexpr ZnPropertyKey kStackKeys[] = {
    {"altId", 224}, {"alwaysBuffer", 343}, {"backColor", 239}, {"backPattern", 248}, {"behavior", 617},
    {"blendLevel", 516}, {"borderColor", 241}, {"borderPattern", 250}, {"bottomColor", 243}, {"bottomPattern", 252},
    {"cantAbort", 312}, {"cantDelete", 314}, {"cantModify", 316}, {"decorations", 353}, {"destroyStack", 341},
    {"destroyWindow", 342}, {"dynamicPaths", 352}, {"editMenus", 148}, {"externals", 337}, {"fileName", 309},
    {"focusColor", 245}, {"focusPattern", 254}, {"foreColor", 238}, {"forePattern", 247}, {"formatForPrinting", 370},
    {"fullscreen", 305}, {"fullscreenmode", 306}, {"hcAddressing", 350}, {"hiliteColor", 240}, {"hilitePattern", 249},
    {"icon", 470}, {"iconic", 327}, {"id", 220}, {"linkColor", 174}, {"linkHiliteColor", 175},
    {"linkVisitedColor", 176}, {"liveResizing", 374}, {"maxHeight", 326}, {"maxWidth", 325}, {"menubar", 368},
    {"metal", 372}, {"minHeight", 324}, {"minWidth", 323}, {"name", 217}, {"rect", 263}, {"resizable", 321},
    {"scalefactor", 307}, {"shadow", 265}, {"shadowColor", 244}, {"shadowPattern", 253}, {"shadowOffset", 266},
    {"showInvisibles", 159}, {"startUpIconic", 328}, {"style", 456}, {"stackFiles", 27}, {"systemWindow", 373},
    {"textFont", 297}, {"textSize", 299}, {"textStyle", 658}, {"title", 493}, {"topColor", 242}, {"topPattern", 251},
    {"underlineLinks", 177}, {"visible", 272}, {"windowManagerPlace", 347}, {"windowShape", 371},
};

// "name" has the id 216 here, so it misses the special case for 217 and goes through the general
// value read even when the clip has no name. The key text is copied into the array as it is
// spelled, so clips give "altID" where the other tables that hold 224 give "altId".
constexpr ZnPropertyKey kAudioClipKeys[] = {
    {"altID", 224}, {"id", 220}, {"name", 216}, {"playLoudness", 41},
};

// None of these ids is among the priority properties, so when such an array is written back its
// keys are set in whatever order the array iterates. The "id" key is there to be read only: 220 is
// skipped on writing, so applying one clip's array to another does not try to change its id.
constexpr ZnPropertyKey kVideoClipKeys[] = {
    {"altID", 224}, {"dontRefresh", 408}, {"frameRate", 409}, {"id", 220}, {"name", 216}, {"playLoudness", 41},
    {"scale", 445},
};

// Cards list neither "rect" nor "lockLoc", so an array read from a card leaves those priority
// steps with nothing to fetch and they are passed over. A script can still add such a key: writing
// hands it to the card's property setter, and if that fails the status is put back to normal and
// the next key is tried.
constexpr ZnPropertyKey kCardKeys[] = {
    {"altId", 224}, {"backColor", 239}, {"backPattern", 248}, {"behavior", 617}, {"borderColor", 241},
    {"borderPattern", 250}, {"borderWidth", 274}, {"bottomColor", 243}, {"bottomPattern", 252}, {"blendLevel", 516},
    {"cantDelete", 314}, {"defaultButton", 403}, {"dontSearch", 547}, {"focusColor", 245}, {"focusPattern", 254},
    {"foreColor", 238}, {"forePattern", 247}, {"hiliteColor", 240}, {"hilitePattern", 249}, {"id", 220}, {"ink", 291},
    {"layer", 455}, {"mark", 402}, {"name", 217}, {"shadowColor", 244}, {"shadowPattern", 253}, {"shadowOffset", 266},
    {"showBorder", 226}, {"textFont", 297}, {"textSize", 299}, {"textStyle", 658}, {"threeD", 267}, {"topColor", 242},
    {"topPattern", 251},
};

// "lockLoc" (259) and "rect" (263) are priority properties, while "hScroll" (560) and "vScroll"
// (561) are not. Writing a group's array therefore sets the lock and the rectangle first and the
// scroll positions after them, wherever the entries stand in this table. To make a property come
// earlier on writing, change the priority list; moving its entry here has no such effect.
constexpr ZnPropertyKey kGroupKeys[] = {
    {"altId", 224}, {"backColor", 239}, {"backPattern", 248}, {"backgroundBehavior", 396}, {"behavior", 617},
    {"blendLevel", 516}, {"borderColor", 241}, {"borderPattern", 250}, {"borderWidth", 274}, {"bottomColor", 243},
    {"bottomPattern", 252}, {"boundingRect", 397}, {"cantDelete", 314}, {"cantSelect", 315}, {"clipsToRect", 645},
    {"colorOverlay", 657}, {"disabled", 260}, {"dontSearch", 547}, {"dropShadow", 653}, {"focusColor", 245},
    {"focusPattern", 254}, {"foreColor", 238}, {"forePattern", 247}, {"hiliteColor", 240}, {"hilitedButton", 391},
    {"hilitePattern", 249}, {"hScroll", 560}, {"hScrollbar", 562}, {"id", 220}, {"ink", 291}, {"innerGlow", 656},
    {"innerShadow", 654}, {"layer", 455}, {"layerMode", 621}, {"lockLoc", 259}, {"margins", 487}, {"name", 217},
    {"outerGlow", 655}, {"opaque", 262}, {"radioBehavior", 390}, {"rect", 263}, {"selectGroupedControls", 170},
    {"scrollbarWidth", 566}, {"shadowColor", 244}, {"shadowPattern", 253}, {"shadowOffset", 266},
    {"sharedBehavior", 401}, {"showBorder", 226}, {"showFocusBorder", 458}, {"showName", 476},
    {"tabGroupBehavior", 389}, {"textFont", 297}, {"textSize", 299}, {"textStyle", 658}, {"threeD", 267},
    {"topColor", 242}, {"topPattern", 251}, {"traversalOn", 457}, {"unboundedHScroll", 400},
    {"unboundedVScroll", 399}, {"label", 493}, {"toolTip", 365}, {"visible", 272}, {"vScroll", 561},
    {"vScrollbar", 563},
};

// "labelWidth" and "titleWidth" both have the id 494, so reading gives the same value under two
// keys. A script that changes the width in the array should change both: with 40 under one and 60
// under the other, each is set in turn and the one iterated last stays. "text" (568) comes before
// "menuHistory" (478) in the priority list, so the history is set when the button already has its
// new text.
constexpr ZnPropertyKey kButtonKeys[] = {
    {"accelKey", 484}, {"accelMods", 485}, {"accelText", 482}, {"altId", 224}, {"armed", 465}, {"armedIcon", 467},
    {"armBorder", 461}, {"armFill", 462}, {"autoArm", 459}, {"autoHilite", 460}, {"backColor", 239},
    {"backPattern", 248}, {"behavior", 617}, {"blendLevel", 516}, {"borderColor", 241}, {"borderPattern", 250},
    {"borderWidth", 274}, {"bottomColor", 243}, {"bottomPattern", 252}, {"cantSelect", 315}, {"colorOverlay", 657},
    {"default", 492}, {"disabled", 260}, {"disabledIcon", 468}, {"dropShadow", 653}, {"family", 495},
    {"focusColor", 245}, {"focusPattern", 254}, {"foreColor", 238}, {"forePattern", 247}, {"hilited", 466},
    {"hiliteBorder", 463}, {"hiliteColor", 240}, {"hiliteFill", 464}, {"hiliteIcon", 469}, {"hilitePattern", 249},
    {"hoverIcon", 472}, {"icon", 470}, {"iconGravity", 644}, {"id", 220}, {"ink", 291}, {"innerGlow", 656},
    {"innerShadow", 654}, {"label", 493}, {"labelWidth", 494}, {"layer", 455}, {"layerMode", 621}, {"lockLoc", 259},
    {"margins", 487}, {"menuHistory", 478}, {"menuLines", 479}, {"menuMouseButton", 477}, {"menuMode", 480},
    {"menuName", 481}, {"mnemonic", 486}, {"name", 217}, {"outerGlow", 655}, {"opaque", 262}, {"rect", 263},
    {"shadow", 265}, {"shadowColor", 244}, {"shadowOffset", 266}, {"shadowPattern", 253}, {"sharedHilite", 473},
    {"showBorder", 226}, {"showFocusBorder", 458}, {"showHilite", 474}, {"showIcon", 475}, {"showName", 476},
    {"style", 456}, {"textAlign", 296}, {"textFont", 297}, {"textSize", 299}, {"textStyle", 658}, {"threeD", 267},
    {"titleWidth", 494}, {"topColor", 242}, {"topPattern", 251}, {"traversalOn", 457}, {"text", 568},
    {"toolTip", 365}, {"visible", 272}, {"visitedIcon", 471},
};

// "style" (456) is set early as a priority property. "startValue" (543), "endValue" (544),
// "thumbPosition" (539) and "thumbSize" (538) are not, so they are set after it and in the array's
// own iteration order, with no promise that the range comes before the position.
constexpr ZnPropertyKey kScrollbarKeys[] = {
    {"altId", 224}, {"backColor", 239}, {"backPattern", 248}, {"behavior", 617}, {"blendLevel", 516},
    {"borderColor", 241}, {"borderPattern", 250}, {"borderWidth", 274}, {"bottomColor", 243}, {"bottomPattern", 252},
    {"cantSelect", 315}, {"colorOverlay", 657}, {"disabled", 260}, {"dropShadow", 653}, {"endValue", 544},
    {"focusColor", 245}, {"focusPattern", 254}, {"foreColor", 238}, {"forePattern", 247}, {"hiliteColor", 240},
    {"hilitePattern", 249}, {"id", 220}, {"ink", 291}, {"innerGlow", 656}, {"innerShadow", 654}, {"layer", 455},
    {"layerMode", 621}, {"lineInc", 540}, {"lockLoc", 259}, {"name", 217}, {"numberFormat", 17}, {"outerGlow", 655},
    {"opaque", 262}, {"pageInc", 541}, {"rect", 263}, {"shadowColor", 244}, {"shadowPattern", 253},
    {"shadowOffset", 266}, {"showBorder", 226}, {"showFocusBorder", 458}, {"showValue", 545}, {"startValue", 543},
    {"style", 456}, {"textFont", 297}, {"textSize", 299}, {"textStyle", 658}, {"threeD", 267}, {"thumbPosition", 539},
    {"toolTip", 365}, {"topColor", 242}, {"topPattern", 251}, {"traversalOn", 457}, {"visible", 272},
    {"thumbSize", 538},
};

// "fileName" (309) is a priority property, so on writing it is set before "startTime" (420),
// "endTime" (421), "playSelection" (423) and the other playback keys. Those are then applied to a
// player that has already been given its file.
constexpr ZnPropertyKey kPlayerKeys[] = {
    {"altId", 224}, {"alwaysBuffer", 343}, {"backColor", 239}, {"backPattern", 248}, {"behavior", 617},
    {"blendLevel", 516}, {"borderColor", 241}, {"borderPattern", 250}, {"borderWidth", 274}, {"bottomColor", 243},
    {"bottomPattern", 252}, {"callbacks", 410}, {"cantSelect", 315}, {"colorOverlay", 657}, {"disabled", 260},
    {"dropShadow", 653}, {"endTime", 421}, {"fileName", 309}, {"focusColor", 245}, {"focusPattern", 254},
    {"foreColor", 238}, {"forePattern", 247}, {"hiliteColor", 240}, {"hilitePattern", 249}, {"id", 220}, {"ink", 291},
    {"innerGlow", 656}, {"innerShadow", 654}, {"layer", 455}, {"layerMode", 621}, {"lockLoc", 259}, {"looping", 413},
    {"name", 217}, {"outerGlow", 655}, {"opaque", 262}, {"playRate", 415}, {"playSelection", 423}, {"rect", 263},
    {"shadowColor", 244}, {"shadowPattern", 253}, {"shadowOffset", 266}, {"showBadge", 416}, {"showBorder", 226},
    {"showController", 417}, {"showFocusBorder", 458}, {"showSelection", 424}, {"startTime", 420}, {"textFont", 297},
    {"textSize", 299}, {"textStyle", 658}, {"threeD", 267}, {"toolTip", 365}, {"topColor", 242}, {"topPattern", 251},
    {"traversalOn", 457}, {"visible", 272},
};

// Three of these keys depend on the priority order when written: "rect" (263) is set first, then
// "fileName" (309), then "text" (568). An array that holds both a file name and image text
// therefore has the text applied last of the three. "angle" (441) and the remaining keys without
// priority follow later.
constexpr ZnPropertyKey kImageKeys[] = {
    {"altId", 224}, {"angle", 441}, {"alwaysBuffer", 343}, {"backColor", 239}, {"backPattern", 248},
    {"behavior", 617}, {"blendLevel", 516}, {"borderColor", 241}, {"borderPattern", 250}, {"borderWidth", 274},
    {"bottomColor", 243}, {"bottomPattern", 252}, {"cantSelect", 315}, {"centerRect", 643}, {"colorOverlay", 657},
    {"constantMask", 515}, {"currentFrame", 511}, {"disabled", 260}, {"dontDither", 510}, {"dropShadow", 653},
    {"fileName", 309}, {"focusColor", 245}, {"focusPattern", 254}, {"foreColor", 238}, {"forePattern", 247},
    {"hiliteColor", 240}, {"hilitePattern", 249}, {"hotSpot", 502}, {"id", 220}, {"ink", 291}, {"innerGlow", 656},
    {"innerShadow", 654}, {"layer", 455}, {"layerMode", 621}, {"lockLoc", 259}, {"name", 217}, {"outerGlow", 655},
    {"opaque", 262}, {"palindromeFrames", 514}, {"rect", 263}, {"repeatCount", 513}, {"resizeQuality", 517},
    {"shadowColor", 244}, {"shadowPattern", 253}, {"shadowOffset", 266}, {"showBorder", 226},
    {"showFocusBorder", 458}, {"text", 568}, {"threeD", 267}, {"topColor", 242}, {"topPattern", 251},
    {"traversalOn", 457}, {"toolTip", 365}, {"visible", 272}, {"xHot", 503}, {"yHot", 504},
};

// On writing, "rect" (263) and then "style" (456) are set as priority properties, and "points"
// (519), "startAngle" (521), "arcAngle" (522) and "roundRadius" (523) come in the later pass. The
// shape details are thus applied to a graphic that already has its rectangle and style.
constexpr ZnPropertyKey kGraphicKeys[] = {
    {"altId", 224}, {"angle", 441}, {"antialiased", 532}, {"arcAngle", 522}, {"arrowSize", 524}, {"backColor", 239},
    {"backPattern", 248}, {"behavior", 617}, {"blendLevel", 516}, {"borderColor", 241}, {"borderPattern", 250},
    {"borderWidth", 274}, {"bottomColor", 243}, {"bottomPattern", 252}, {"cantSelect", 315}, {"colorOverlay", 657},
    {"dashes", 529}, {"disabled", 260}, {"dontResize", 518}, {"dropShadow", 653}, {"endArrow", 531}, {"filled", 282},
    {"focusColor", 245}, {"focusPattern", 254}, {"foreColor", 238}, {"forePattern", 247}, {"hiliteColor", 240},
    {"hilitePattern", 249}, {"id", 220}, {"ink", 291}, {"innerGlow", 656}, {"innerShadow", 654}, {"label", 493},
    {"layer", 455}, {"layerMode", 621}, {"lineSize", 285}, {"lockLoc", 259}, {"margins", 487}, {"markerDrawn", 525},
    {"markerFilled", 526}, {"markerPoints", 528}, {"name", 217}, {"points", 519}, {"polySides", 292},
    {"outerGlow", 655}, {"opaque", 262}, {"rect", 263}, {"roundEnds", 295}, {"roundRadius", 523},
    {"shadowColor", 244}, {"shadowPattern", 253}, {"shadowOffset", 266}, {"showBorder", 226},
    {"showFocusBorder", 458}, {"showName", 476}, {"startArrow", 530}, {"style", 456}, {"textFont", 297},
    {"textSize", 299}, {"textStyle", 658}, {"threeD", 267}, {"topColor", 242}, {"topPattern", 251},
    {"traversalOn", 457}, {"toolTip", 365}, {"visible", 272}, {"markerLineSize", 527}, {"startAngle", 521},
    {"fillRule", 533}, {"fillGradient", 651}, {"strokeGradient", 652}, {"editMode", 534}, {"capStyle", 535},
    {"joinStyle", 536}, {"miterLimit", 537},
};

// "boundingBox" has the id 397, which the group table lists as "boundingRect": the id decides
// which value is read, and the key only decides the name it is stored under. The two can differ
// between tables as long as each pair is right for its own type.
constexpr ZnPropertyKey kEpsKeys[] = {
    {"altId", 224}, {"backColor", 239}, {"backPattern", 248}, {"behavior", 617}, {"blendLevel", 516},
    {"borderColor", 241}, {"borderPattern", 250}, {"borderWidth", 274}, {"bottomColor", 243}, {"bottomPattern", 252},
    {"boundingBox", 397}, {"cantSelect", 315}, {"currentPage", 453}, {"disabled", 260}, {"focusColor", 245},
    {"focusPattern", 254}, {"foreColor", 238}, {"forePattern", 247}, {"hiliteColor", 240}, {"hilitePattern", 249},
    {"id", 220}, {"ink", 291}, {"layer", 455}, {"lockLoc", 259}, {"name", 217}, {"opaque", 262}, {"pageCount", 454},
    {"postScript", 440}, {"prolog", 442}, {"rect", 263}, {"retainImage", 443}, {"retainPostScript", 444},
    {"scale", 445}, {"scaleIndependently", 446}, {"shadowColor", 244}, {"shadowPattern", 253}, {"showBorder", 226},
    {"showFocusBorder", 458}, {"threeD", 267}, {"toolTip", 365}, {"topColor", 242}, {"topPattern", 251},
    {"traversalOn", 457}, {"visible", 272}, {"xExtent", 451}, {"xOffset", 449}, {"xScale", 447}, {"yExtent", 452},
    {"yOffset", 450}, {"yScale", 448},
};

// When this array is written, "rect" is set first, "id" is skipped, and "name" and "selectedColor"
// are left to the general pass.
constexpr ZnPropertyKey kColorPaletteKeys[] = {
    {"name", 217}, {"id", 220}, {"selectedColor", 608}, {"rect", 263},
};

// "cursorMovement" has the id 0, so no property is read for it and the key is stored with the
// empty string; it still appears in the array. The content is listed as "htmlText" (570) and there
// is no "text" key. On writing, "listBehavior" (567) is set just before "htmlText", and a "text"
// key added by a script is set after it, so it acts on the field last. The scroll keys follow in
// the general pass, once the content is in place.
constexpr ZnPropertyKey kFieldKeys[] = {
    {"altId", 224}, {"autoHilite", 460}, {"autoTab", 546}, {"backColor", 239}, {"backPattern", 248},
    {"behavior", 617}, {"blendLevel", 516}, {"borderColor", 241}, {"borderPattern", 250}, {"borderWidth", 274},
    {"bottomColor", 243}, {"bottomPattern", 252}, {"cantSelect", 315}, {"colorOverlay", 657}, {"cursorMovement", 0},
    {"disabled", 260}, {"dontSearch", 547}, {"dontWrap", 548}, {"dropShadow", 653}, {"firstIndent", 551},
    {"fixedLineHeight", 549}, {"focusColor", 245}, {"focusPattern", 254}, {"foreColor", 238}, {"forePattern", 247},
    {"hGrid", 585}, {"hiliteColor", 240}, {"hilitedLines", 580}, {"hilitePattern", 249}, {"hScroll", 560},
    {"hScrollbar", 562}, {"htmlText", 570}, {"id", 220}, {"ink", 291}, {"innerGlow", 656}, {"innerShadow", 654},
    {"layer", 455}, {"layerMode", 621}, {"listBehavior", 567}, {"lockLoc", 259}, {"lockText", 552}, {"margins", 487},
    {"multipleHilites", 578}, {"name", 217}, {"noncontiguousHilites", 579}, {"outerGlow", 655}, {"opaque", 262},
    {"rect", 263}, {"scrollbarWidth", 566}, {"shadow", 265}, {"shadowColor", 244}, {"shadowOffset", 266},
    {"shadowPattern", 253}, {"sharedText", 553}, {"showBorder", 226}, {"showFocusBorder", 458}, {"showLines", 554},
    {"style", 456}, {"tabStops", 581}, {"textAlign", 296}, {"textDirection", 642}, {"textFont", 297},
    {"textHeight", 298}, {"textSize", 299}, {"textStyle", 658}, {"threeD", 267}, {"threeDHilite", 583},
    {"toggleHilites", 582}, {"topColor", 242}, {"topPattern", 251}, {"toolTip", 365}, {"traversalOn", 457},
    {"vGrid", 586}, {"visible", 272}, {"vScroll", 561}, {"vScrollbar", 563},
};

// Taking the array by reference lets the compiler deduce N, so the count follows the list when
// entries are added or removed. A plain pointer would not compile here.
template <size_t N>
constexpr ZnPropertyKeyTable Table(const ZnPropertyKey (&keys)[N]) {
  // Only the address is kept, not a copy of the entries. It stays valid after the call because the
  // key arrays are constants at namespace scope. For the audio clip keys this gives a count of 4,
  // and the reading loop then visits the indexes 3, 2, 1 and 0.
  return {keys, static_cast<uint32_t>(N)};
}

}  // namespace

// Gives the key table for an object type. The result tells whether the type is known, not whether
// it has keys, so a caller must be ready for true with a count of 0. The table still belongs to
// this code and must not be freed or changed.
bool ZnPropertyKeyTableForType(uint32_t type, ZnPropertyKeyTable* r_table) {
  // A new object type needs its own case here as well as its own key list. Without one, reading
  // its properties array gives null and leaves the context's status as it was, so nothing reports
  // the missing case.
  switch (type) {
    case kZnObjectTypeStack:
      *r_table = Table(kStackKeys);
      return true;
    case kZnObjectTypeAudioClip:
      *r_table = Table(kAudioClipKeys);
      return true;
    case kZnObjectTypeVideoClip:
      *r_table = Table(kVideoClipKeys);
      return true;
    case kZnObjectTypeCard:
      *r_table = Table(kCardKeys);
      return true;
    case kZnObjectTypeGroup:
      *r_table = Table(kGroupKeys);
      return true;
    case kZnObjectTypeButton:
      *r_table = Table(kButtonKeys);
      return true;
    case kZnObjectTypeScrollbar:
      *r_table = Table(kScrollbarKeys);
      return true;
    case kZnObjectTypePlayer:
      *r_table = Table(kPlayerKeys);
      return true;
    case kZnObjectTypeImage:
      *r_table = Table(kImageKeys);
      return true;
    case kZnObjectTypeGraphic:
      *r_table = Table(kGraphicKeys);
      return true;
    case kZnObjectTypeEps:
      *r_table = Table(kEpsKeys);
      return true;
    case kZnObjectTypeColorPalette:
      *r_table = Table(kColorPaletteKeys);
      return true;
    case kZnObjectTypeField:
      *r_table = Table(kFieldKeys);
      return true;
    case kZnObjectTypeWidget:
      // Widgets list no properties.
      *r_table = {nullptr, 0};
      // True with an empty table differs from the default case: the reading loop runs zero times
      // and the caller gets an array without keys, where false would give it no array at all.
      return true;
    default:
      // The caller's table is left untouched, so it must be initialized beforehand if it is to be
      // used after a false result. The reader of the properties array returns at once in this
      // case, before it creates an array.
      return false;
  }
}
