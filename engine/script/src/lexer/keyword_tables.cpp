// The sorted keyword tables of the script language (all but the factor
// table). Each table is in ascending byte order of its lower-case names, as
// the binary search of the lexer requires; synonyms share an id.
#include "script/keyword_tables.h"

namespace {

// Table 0: socket words.
constexpr ZnKeywordEntry kZnSocketTable[] = {
    {"connections", 0, 0},
    {"datagram", 0, 1},
    {"datagrams", 0, 1},
    {"on", 0, 0},
    {"port", 0, 0},
    {"secure", 0, 2},
};

// Table 1: Apple-event words.
constexpr ZnKeywordEntry kZnAppleEventTable[] = {
    {"ae", 0, 1},
    {"appleevent", 0, 1},
    {"class", 0, 2},
    {"data", 0, 3},
    {"id", 0, 4},
    {"returnid", 0, 6},
    {"sender", 0, 7},
};

// Table 2: dialog kinds and program targets.
constexpr ZnKeywordEntry kZnDialogTable[] = {
    {"application", 0, 10},
    {"clear", 0, 1},
    {"color", 0, 2},
    {"directory", 0, 6},
    {"effect", 0, 3},
    {"error", 0, 4},
    {"file", 0, 5},
    {"files", 0, 16},
    {"folder", 0, 6},
    {"hint", 0, 22},
    {"info", 0, 7},
    {"information", 0, 7},
    {"page", 0, 19},
    {"password", 0, 8},
    {"plain", 0, 0},
    {"printer", 0, 9},
    {"process", 0, 10},
    {"program", 0, 10},
    {"question", 0, 11},
    {"record", 0, 12},
    {"setup", 0, 20},
    {"sheet", 0, 15},
    {"titled", 0, 13},
    {"types", 0, 17},
    {"warning", 0, 14},
};

// Table 3: statements.
constexpr ZnKeywordEntry kZnStatementTable[] = {
    {"_internal", 4, 55},
    {"accept", 4, 1},
    {"add", 4, 2},
    {"answer", 4, 3},
    {"ask", 4, 4},
    {"assert", 4, 5},
    {"beep", 4, 6},
    {"break", 4, 7},
    {"breakpoint", 4, 8},
    {"call", 4, 9},
    {"cancel", 4, 10},
    {"case", 5, 0},
    {"catch", 6, 0},
    {"choose", 4, 11},
    {"clear", 4, 26},
    {"click", 4, 12},
    {"clone", 4, 13},
    {"close", 4, 14},
    {"combine", 4, 15},
    {"command", 4, 104},
    {"compact", 4, 16},
    {"constant", 4, 17},
    {"convert", 4, 18},
    {"copy", 4, 19},
    {"create", 4, 20},
    {"crop", 4, 21},
    {"cut", 4, 22},
    {"debugdo", 4, 23},
    {"decrypt", 4, 24},
    {"default", 7, 0},
    {"define", 4, 25},
    {"dehilite", 4, 126},
    {"delete", 4, 26},
    {"disable", 4, 27},
    {"dispatch", 4, 28},
    {"divide", 4, 29},
    {"do", 4, 30},
    {"domenu", 4, 31},
    {"drag", 4, 32},
    {"drawer", 4, 33},
    {"edit", 4, 35},
    {"else", 9, 0},
    {"enable", 4, 36},
    {"encrypt", 4, 37},
    {"end", 10, 0},
    {"exit", 4, 38},
    {"export", 4, 39},
    {"filter", 4, 40},
    {"finally", 14, 0},
    {"find", 4, 41},
    {"flip", 4, 42},
    {"focus", 4, 43},
    {"function", 4, 104},
    {"get", 4, 44},
    {"getprop", 4, 104},
    {"global", 4, 45},
    {"go", 4, 46},
    {"grab", 4, 47},
    {"group", 4, 48},
    {"hide", 4, 49},
    {"hilite", 4, 50},
    {"if", 4, 51},
    {"import", 4, 52},
    {"include", 4, 53},
    {"insert", 4, 54},
    {"intersect", 4, 56},
    {"kill", 4, 57},
    {"launch", 4, 58},
    {"library", 4, 59},
    {"load", 4, 61},
    {"local", 4, 60},
    {"lock", 4, 62},
    {"mark", 4, 63},
    {"modal", 4, 64},
    {"modeless", 4, 65},
    {"move", 4, 66},
    {"multiply", 4, 67},
    {"new", 4, 20},
    {"next", 4, 68},
    {"on", 4, 104},
    {"open", 4, 69},
    {"option", 4, 70},
    {"palette", 4, 71},
    {"pass", 4, 72},
    {"paste", 4, 73},
    {"place", 4, 74},
    {"play", 4, 75},
    {"pop", 4, 76},
    {"popup", 4, 77},
    {"post", 4, 78},
    {"prepare", 4, 79},
    {"print", 4, 80},
    {"private", 4, 104},
    {"pulldown", 4, 81},
    {"push", 4, 82},
    {"put", 4, 83},
    {"quit", 4, 84},
    {"read", 4, 85},
    {"record", 4, 86},
    {"redo", 4, 87},
    {"relayer", 4, 88},
    {"release", 4, 115},
    {"remove", 4, 90},
    {"rename", 4, 91},
    {"repeat", 4, 92},
    {"replace", 4, 93},
    {"reply", 4, 94},
    {"request", 4, 95},
    {"require", 4, 96},
    {"reset", 4, 97},
    {"resolve", 4, 98},
    {"return", 4, 99},
    {"revert", 4, 100},
    {"rotate", 4, 102},
    {"save", 4, 103},
    {"secure", 4, 105},
    {"seek", 4, 106},
    {"select", 4, 107},
    {"send", 4, 108},
    {"set", 4, 109},
    {"setprop", 4, 104},
    {"sheet", 4, 110},
    {"show", 4, 111},
    {"sort", 4, 112},
    {"split", 4, 113},
    {"start", 4, 114},
    {"stop", 4, 115},
    {"subtract", 4, 116},
    {"switch", 4, 117},
    {"then", 8, 0},
    {"throw", 4, 118},
    {"toplevel", 4, 119},
    {"try", 4, 121},
    {"type", 4, 122},
    {"undefine", 4, 123},
    {"undo", 4, 124},
    {"ungroup", 4, 125},
    {"unhilite", 4, 126},
    {"union", 4, 127},
    {"unload", 4, 128},
    {"unlock", 4, 129},
    {"unmark", 4, 130},
    {"visual", 4, 131},
    {"wait", 4, 132},
    {"write", 4, 133},
};

// Table 4: date and time formats.
constexpr ZnKeywordEntry kZnDateFormatTable[] = {
    {"abbr", 13, 2},
    {"abbrev", 13, 2},
    {"abbreviated", 13, 2},
    {"date", 13, 11},
    {"dateitems", 13, 6},
    {"detailed", 13, 3},
    {"english", 13, 1000},
    {"internet", 13, 4},
    {"long", 13, 3},
    {"seconds", 13, 5},
    {"secs", 13, 5},
    {"short", 13, 1},
    {"system", 13, 2000},
    {"time", 13, 7},
};

// Table 5: cipher words.
constexpr ZnKeywordEntry kZnCipherTable[] = {
    {"bit", 0, 0},
    {"cert", 0, 6},
    {"iv", 0, 1},
    {"key", 0, 2},
    {"passphrase", 0, 12},
    {"password", 0, 3},
    {"private", 0, 11},
    {"privatekey", 0, 7},
    {"public", 0, 10},
    {"publickey", 0, 8},
    {"rsa", 0, 9},
    {"salt", 0, 4},
    {"using", 0, 5},
};

// Table 6: exit targets.
constexpr ZnKeywordEntry kZnExitTable[] = {
    {"hypercard", 0, 1},
    {"orbatine", 0, 1},
    {"repeat", 0, 2},
    {"supercard", 0, 1},
    {"switch", 0, 3},
    {"to", 0, 4},
    {"top", 0, 1},
};

// Table 7: export and import formats.
constexpr ZnKeywordEntry kZnExportFormatTable[] = {
    {"abgr", 0, 19},
    {"ac", 0, 1},
    {"aiff", 0, 13},
    {"argb", 0, 18},
    {"audioclip", 0, 1},
    {"bgra", 0, 21},
    {"bmp", 0, 27},
    {"display", 0, 2},
    {"eps", 0, 3},
    {"flc", 0, 10},
    {"fli", 0, 10},
    {"gif", 0, 4},
    {"jpeg", 0, 5},
    {"mask", 0, 6},
    {"paint", 0, 6},
    {"pbm", 0, 6},
    {"pgm", 0, 6},
    {"png", 0, 7},
    {"pnm", 0, 6},
    {"ppm", 0, 6},
    {"raw", 0, 17},
    {"rgba", 0, 20},
    {"snapshot", 0, 8},
    {"stack", 0, 9},
    {"ulaw", 0, 15},
    {"vc", 0, 10},
    {"videoclip", 0, 10},
    {"wave", 0, 14},
    {"xbm", 0, 11},
    {"xwd", 0, 12},
};

// Table 9: find forms.
constexpr ZnKeywordEntry kZnFindTable[] = {
    {"characters", 13, 4},
    {"chars", 13, 4},
    {"normal", 13, 1},
    {"string", 13, 5},
    {"whole", 13, 2},
    {"word", 13, 3},
    {"words", 13, 3},
};

// Table 10: flip directions.
constexpr ZnKeywordEntry kZnFlipTable[] = {
    {"down", 0, 2},
    {"horizontal", 0, 1},
    {"left", 0, 1},
    {"right", 0, 1},
    {"up", 0, 2},
    {"vertical", 0, 2},
};

// Table 11: go directions.
constexpr ZnKeywordEntry kZnGoTable[] = {
    {"back", 13, 2},
    {"backward", 13, 2},
    {"finish", 13, 4},
    {"forth", 13, 3},
    {"forward", 13, 3},
    {"help", 13, 7},
    {"home", 13, 5},
    {"recent", 13, 9},
    {"start", 13, 1},
};

// Table 12: handler words.
constexpr ZnKeywordEntry kZnHandlerTable[] = {
    {"after", 3, 6},
    {"before", 3, 5},
    {"command", 3, 1},
    {"constant", 29, 17},
    {"function", 3, 2},
    {"getprop", 3, 3},
    {"global", 29, 45},
    {"local", 29, 60},
    {"on", 3, 1},
    {"private", 3, 7},
    {"setprop", 3, 4},
    {"var", 29, 60},
    {"variable", 29, 60},
};

// Table 13: back and front.
constexpr ZnKeywordEntry kZnBackFrontTable[] = {
    {"back", 0, 0},
    {"front", 0, 1},
};

// Table 14: lock and unlock words.
constexpr ZnKeywordEntry kZnLockTable[] = {
    {"clipboard", 0, 10},
    {"colormap", 0, 1},
    {"cursor", 0, 2},
    {"dialog", 0, 3},
    {"dialogs", 0, 3},
    {"error", 0, 3},
    {"menus", 0, 4},
    {"messages", 0, 5},
    {"moves", 0, 6},
    {"recent", 0, 7},
    {"screen", 0, 8},
};

// Table 15: mark words.
constexpr ZnKeywordEntry kZnMarkTable[] = {
    {"all", 0, 1},
    {"by", 0, 2},
    {"cards", 0, 3},
    {"cds", 0, 3},
    {"finding", 0, 4},
    {"where", 0, 5},
};

// Table 16: file open modes.
constexpr ZnKeywordEntry kZnOpenModeTable[] = {
    {"append", 0, 0},
    {"appending", 0, 0},
    {"binary", 0, 7},
    {"neither", 0, 1},
    {"read", 0, 3},
    {"reading", 0, 3},
    {"text", 0, 6},
    {"update", 0, 5},
    {"updating", 0, 5},
    {"write", 0, 4},
    {"writing", 0, 4},
};

// Table 17: wait words.
constexpr ZnKeywordEntry kZnWaitTable[] = {
    {"messages", 0, 1},
    {"waiting", 0, 2},
};

// Table 18: open targets.
constexpr ZnKeywordEntry kZnOpenTargetTable[] = {
    {"directory", 0, 1},
    {"driver", 0, 2},
    {"file", 0, 3},
    {"folder", 0, 1},
    {"printing", 0, 5},
    {"process", 0, 6},
    {"socket", 0, 7},
    {"standarderror", 0, 8},
    {"standardinput", 0, 9},
    {"standardoutput", 0, 10},
    {"stderr", 0, 8},
    {"stdin", 0, 9},
    {"stdout", 0, 10},
};

// Table 19: play words.
constexpr ZnKeywordEntry kZnPlayTable[] = {
    {"ac", 0, 1},
    {"audioclip", 0, 1},
    {"back", 0, 2},
    {"forward", 0, 3},
    {"looping", 0, 4},
    {"options", 0, 5},
    {"pause", 0, 6},
    {"player", 0, 7},
    {"resume", 0, 8},
    {"step", 0, 9},
    {"stop", 0, 10},
    {"tempo", 0, 11},
    {"vc", 0, 12},
    {"video", 0, 13},
    {"videoclip", 0, 12},
};

// Table 20: record words.
constexpr ZnKeywordEntry kZnRecordTable[] = {
    {"best", 0, 0},
    {"better", 0, 1},
    {"good", 0, 2},
    {"pause", 0, 3},
    {"quality", 0, 4},
    {"resume", 0, 5},
    {"sound", 0, 6},
};

// Table 21: repeat forms.
constexpr ZnKeywordEntry kZnRepeatTable[] = {
    {"each", 0, 1},
    {"for", 0, 2},
    {"forever", 0, 3},
    {"step", 0, 4},
    {"times", 0, 8},
    {"until", 0, 5},
    {"while", 0, 6},
    {"with", 0, 7},
};

// Table 22: reset words.
constexpr ZnKeywordEntry kZnResetTable[] = {
    {"cursors", 0, 1},
    {"paint", 0, 2},
    {"printing", 0, 3},
    {"templateaudioclip", 0, 4},
    {"templatebutton", 0, 5},
    {"templatecard", 0, 6},
    {"templateeps", 0, 7},
    {"templatefield", 0, 8},
    {"templategraphic", 0, 9},
    {"templategroup", 0, 10},
    {"templateimage", 0, 11},
    {"templateplayer", 0, 12},
    {"templatescrollbar", 0, 13},
    {"templatestack", 0, 14},
    {"templatevideoclip", 0, 15},
};

// Table 23: show and hide words.
constexpr ZnKeywordEntry kZnShowHideTable[] = {
    {"all", 0, 1},
    {"background", 0, 3},
    {"bg", 0, 3},
    {"bkgnd", 0, 3},
    {"box", 0, 9},
    {"break", 0, 4},
    {"card", 0, 5},
    {"cards", 0, 5},
    {"cd", 0, 5},
    {"cds", 0, 5},
    {"groups", 0, 6},
    {"marked", 0, 7},
    {"menubar", 0, 8},
    {"message", 0, 9},
    {"msg", 0, 9},
    {"page", 0, 4},
    {"pattern", 0, 10},
    {"picture", 0, 11},
    {"taskbar", 0, 12},
    {"titlebar", 0, 13},
    {"tool", 0, 10},
    {"window", 0, 14},
};

// Table 24: sort words.
constexpr ZnKeywordEntry kZnSortTable[] = {
    {"ascending", 0, 12},
    {"binary", 0, 8},
    {"by", 0, 2},
    {"cards", 0, 6},
    {"cds", 0, 6},
    {"datetime", 0, 11},
    {"descending", 0, 13},
    {"in", 0, 1},
    {"international", 0, 10},
    {"items", 0, 4},
    {"lines", 0, 3},
    {"marked", 0, 5},
    {"numeric", 0, 9},
    {"of", 0, 1},
    {"text", 0, 7},
};

// Table 25: certificate words.
constexpr ZnKeywordEntry kZnCertificateTable[] = {
    {"certificate", 0, 1},
    {"verification", 0, 2},
};

// Table 26: start and stop words.
constexpr ZnKeywordEntry kZnStartStopTable[] = {
    {"drag", 0, 1},
    {"editing", 0, 2},
    {"library", 0, 8},
    {"me", 0, 4},
    {"moving", 0, 3},
    {"player", 0, 4},
    {"playing", 0, 5},
    {"recording", 0, 6},
    {"session", 0, 7},
    {"using", 0, 8},
};

// Table 27: modifiers.
constexpr ZnKeywordEntry kZnModifierTable[] = {
    {"anchor", 0, 6},
    {"bookmark", 0, 10},
    {"browser", 0, 2},
    {"callback", 13, 0},
    {"caller", 0, 18},
    {"closed", 0, 17},
    {"data", 0, 37},
    {"effects", 0, 12},
    {"elevated", 0, 9},
    {"empty", 13, 0},
    {"error", 0, 44},
    {"extension", 0, 34},
    {"failure", 0, 31},
    {"false", 0, 29},
    {"file", 0, 27},
    {"font", 0, 25},
    {"globally", 0, 26},
    {"host", 0, 33},
    {"initially", 0, 15},
    {"keyword", 13, 0},
    {"level", 0, 11},
    {"link", 0, 7},
    {"matching", 0, 23},
    {"message", 13, 0},
    {"new", 13, 0},
    {"nothing", 0, 1},
    {"only", 0, 32},
    {"open", 0, 16},
    {"optimized", 0, 4},
    {"options", 0, 5},
    {"path", 0, 36},
    {"pattern", 0, 20},
    {"preserving", 0, 41},
    {"real", 0, 39},
    {"recursively", 0, 24},
    {"regex", 0, 21},
    {"replacing", 0, 40},
    {"resource", 0, 35},
    {"standard", 0, 3},
    {"strictly", 0, 38},
    {"string", 0, 19},
    {"styles", 0, 42},
    {"success", 0, 30},
    {"true", 0, 28},
    {"unicode", 0, 13},
    {"url", 0, 14},
    {"urlresult", 0, 43},
    {"value", 0, 45},
    {"wildcard", 0, 22},
    {"without", 23, 12},
};

// Table 28: file-system targets.
constexpr ZnKeywordEntry kZnFileSystemTable[] = {
    {"directory", 0, 1},
    {"file", 0, 2},
    {"folder", 0, 1},
    {"process", 0, 3},
    {"url", 0, 4},
};

// Table 29: tools.
constexpr ZnKeywordEntry kZnToolTable[] = {
    {"browse", 16, 1},
    {"brush", 16, 2},
    {"bucket", 16, 3},
    {"button", 16, 4},
    {"can", 16, 0},
    {"curve", 16, 5},
    {"dropper", 16, 6},
    {"eraser", 16, 7},
    {"eye", 16, 6},
    {"field", 16, 8},
    {"graphic", 16, 9},
    {"help", 16, 10},
    {"image", 16, 11},
    {"lasso", 16, 12},
    {"line", 16, 13},
    {"oval", 16, 14},
    {"pencil", 16, 15},
    {"player", 16, 22},
    {"pointer", 16, 16},
    {"poly", 16, 17},
    {"polygon", 16, 17},
    {"rect", 16, 18},
    {"rectangle", 16, 18},
    {"reg", 16, 19},
    {"regular", 16, 19},
    {"round", 16, 20},
    {"rounded", 16, 20},
    {"scrollbar", 16, 21},
    {"select", 16, 24},
    {"spray", 16, 25},
    {"text", 16, 26},
    {"tool", 10, 0},
};

// Table 30: units.
constexpr ZnKeywordEntry kZnUnitTable[] = {
    {"byte", 0, 1},
    {"bytes", 0, 1},
    {"char", 0, 2},
    {"character", 0, 2},
    {"characters", 0, 2},
    {"chars", 0, 2},
    {"codepoint", 0, 3},
    {"codepoints", 0, 3},
    {"codeunit", 0, 4},
    {"codeunits", 0, 4},
    {"element", 0, 22},
    {"int1", 0, 5},
    {"int1s", 0, 5},
    {"int2", 0, 6},
    {"int2s", 0, 6},
    {"int4", 0, 7},
    {"int4s", 0, 7},
    {"int8", 0, 8},
    {"int8s", 0, 8},
    {"item", 0, 9},
    {"items", 0, 9},
    {"key", 0, 23},
    {"line", 0, 10},
    {"lines", 0, 10},
    {"paragraph", 0, 11},
    {"paragraphs", 0, 11},
    {"real4", 0, 12},
    {"real4s", 0, 12},
    {"real8", 0, 13},
    {"real8s", 0, 13},
    {"segment", 0, 16},
    {"segments", 0, 16},
    {"sentence", 0, 15},
    {"sentences", 0, 15},
    {"token", 0, 14},
    {"tokens", 0, 14},
    {"trueword", 0, 17},
    {"truewords", 0, 17},
    {"uint1", 0, 18},
    {"uint1s", 0, 18},
    {"uint2", 0, 19},
    {"uint2s", 0, 19},
    {"uint4", 0, 20},
    {"uint4s", 0, 20},
    {"uint8", 0, 21},
    {"uint8s", 0, 21},
    {"word", 0, 16},
    {"words", 0, 16},
};

// Table 31: type words.
constexpr ZnKeywordEntry kZnTypeTable[] = {
    {"a", 0, 0},
    {"among", 0, 1},
    {"an", 0, 0},
    {"array", 0, 9},
    {"ascii", 0, 10},
    {"boolean", 0, 5},
    {"color", 0, 2},
    {"date", 0, 3},
    {"integer", 0, 4},
    {"logical", 0, 5},
    {"number", 0, 6},
    {"point", 0, 7},
    {"rect", 0, 8},
    {"rectangle", 0, 8},
};

// Table 32: visual effect words.
constexpr ZnKeywordEntry kZnVisualEffectTable[] = {
    {"barn", 30, 14},
    {"black", 30, 37},
    {"blinds", 30, 26},
    {"bottom", 30, 11},
    {"card", 30, 38},
    {"center", 30, 12},
    {"checkerboard", 30, 16},
    {"close", 30, 3},
    {"curl", 30, 47},
    {"dissolve", 30, 17},
    {"door", 30, 15},
    {"down", 30, 7},
    {"effect", 30, 1},
    {"fast", 30, 33},
    {"flip", 30, 48},
    {"from", 30, 36},
    {"gray", 30, 39},
    {"grey", 30, 39},
    {"in", 30, 5},
    {"inverse", 30, 40},
    {"iris", 30, 18},
    {"left", 30, 8},
    {"normal", 30, 32},
    {"open", 30, 4},
    {"option", 30, 45},
    {"out", 30, 6},
    {"plain", 30, 19},
    {"push", 30, 20},
    {"reveal", 30, 21},
    {"right", 30, 9},
    {"scroll", 30, 22},
    {"shrink", 30, 23},
    {"slow", 30, 31},
    {"slowly", 30, 31},
    {"sound", 30, 43},
    {"stretch", 30, 24},
    {"to", 30, 35},
    {"top", 30, 13},
    {"up", 30, 10},
    {"venetian", 30, 25},
    {"very", 30, 29},
    {"white", 30, 41},
    {"wipe", 30, 27},
    {"with", 30, 42},
    {"zoom", 30, 28},
};

// Table 33: cookie and header words.
constexpr ZnKeywordEntry kZnCookieTable[] = {
    {"binary", 23, 19},
    {"content", 23, 17},
    {"cookie", 23, 20},
    {"header", 23, 15},
    {"httponly", 31, 6},
    {"markup", 23, 18},
    {"new", 31, 3},
    {"secure", 31, 5},
    {"unicode", 31, 4},
};

}  // namespace

// The position in this array is the table number, so the order must follow the numbers in the
// table comments and match kZnKeywordTableSizes row for row. kZnFactorTable fills slot 8, between
// the export formats and the find forms. A new table in the middle would shift all later numbers.
// The number matters because one spelling can carry different ids: "stop" is {4, 115} in table 3
// but {0, 10} in tables 19 and 26 differ, the latter having no such word. Searching the wrong
// table therefore yields another meaning or no match.
const ZnKeywordEntry* const kZnKeywordTables[kZnKeywordTableCount] = {
    kZnSocketTable,
    kZnAppleEventTable,
    kZnDialogTable,
    kZnStatementTable,
    kZnDateFormatTable,
    kZnCipherTable,
    kZnExitTable,
    kZnExportFormatTable,
    kZnFactorTable,
    kZnFindTable,
    kZnFlipTable,
    kZnGoTable,
    kZnHandlerTable,
    kZnBackFrontTable,
    kZnLockTable,
    kZnMarkTable,
    kZnOpenModeTable,
    kZnWaitTable,
    kZnOpenTargetTable,
    kZnPlayTable,
    kZnRecordTable,
    kZnRepeatTable,
    kZnResetTable,
    kZnShowHideTable,
    kZnSortTable,
    kZnCertificateTable,
    kZnStartStopTable,
    kZnModifierTable,
    kZnFileSystemTable,
    kZnToolTable,
    kZnUnitTable,
    kZnTypeTable,
    kZnVisualEffectTable,
    kZnCookieTable,
};

// Entry counts, kept by hand, because the pointers in kZnKeywordTables no longer carry the array
// lengths. Slot i must hold the exact number of rows of table i: slot 10 is 6 for the six flip
// directions, and slot 13 is 2 for back and front. Adding or removing a keyword means changing its
// count here as well. A count that is too high lets a search read past the end of the table, and
// one that is too low hides the last words in sort order; with 5 in slot 10, "vertical" would not
// be found. The compiler does not check the two against each other.
const uint16_t kZnKeywordTableSizes[kZnKeywordTableCount] = {
    6,  // Socket
    7,  // AppleEvent
    25,  // Dialog
    145,  // Statement
    14,  // DateFormat
    13,  // Cipher
    7,  // Exit
    30,  // ExportFormat
    1220,  // Factor
    7,  // Find
    6,  // Flip
    9,  // Go
    13,  // Handler
    2,  // BackFront
    11,  // Lock
    6,  // Mark
    11,  // OpenMode
    2,  // Wait
    13,  // OpenTarget
    15,  // Play
    7,  // Record
    8,  // Repeat
    15,  // Reset
    22,  // ShowHide
    15,  // Sort
    2,  // Certificate
    10,  // StartStop
    50,  // Modifier
    5,  // FileSystem
    32,  // Tool
    48,  // Unit
    14,  // Type
    45,  // VisualEffect
    9,  // Cookie
};
