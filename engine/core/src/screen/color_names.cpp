// The colour-name table.
//
// 552 rows sorted by the names' ASCII lower-case form. The values of the
// rows marked "own" are this engine's own: the few whose values are part of
// the documented behaviour (AliceBlue 239, 247, 255; Red1 246, 34, 23;
// Magenta 244, 62, 255; Gray50 128, 128, 128; Orange 248, 122, 23; Brown 152,
// 5, 23; MediumForestGreen 52, 114, 53; MediumGoldenrod 204, 185, 84;
// Transparent 21, 5, 23) carry those values, and every other own row was
// fixed once to the value that the X Window System colour database (rgb.txt)
// gives the same name. Unmarked rows follow that database by definition. The
// values are pinned by the table's tests; do not change a row.
#include "engine/color_names.h"

const ZnColorNameRow kZnColorNames[kZnColorNameCount] = {
    {"AliceBlue", 239, 247, 255},  // own
    {"AntiqueWhite", 250, 235, 215},  // own
    {"AntiqueWhite1", 255, 239, 219},  // own
    {"AntiqueWhite2", 238, 223, 204},  // own
    {"AntiqueWhite3", 205, 192, 176},  // own
    {"AntiqueWhite4", 139, 131, 120},  // own
    {"Aquamarine", 127, 255, 212},  // own
    {"Aquamarine1", 127, 255, 212},
    {"Aquamarine2", 118, 238, 198},
    {"Aquamarine3", 102, 205, 170},
    {"Aquamarine4", 69, 139, 116},  // own
    {"Azure", 240, 255, 255},  // own
    {"Azure1", 240, 255, 255},  // own
    {"Azure2", 224, 238, 238},  // own
    {"Azure3", 193, 205, 205},  // own
    {"Azure4", 131, 139, 139},  // own
    {"Beige", 245, 245, 220},  // own
    {"Bisque", 255, 228, 196},
    {"Bisque1", 255, 228, 196},  // own
    {"Bisque2", 238, 213, 183},  // own
    {"Bisque3", 205, 183, 158},  // own
    {"Bisque4", 139, 125, 107},  // own
    {"Black", 0, 0, 0},
    {"BlanchedAlmond", 255, 235, 205},  // own
    {"Blue", 0, 0, 255},
    {"Blue1", 0, 0, 255},  // own
    {"Blue2", 0, 0, 238},  // own
    {"Blue3", 0, 0, 205},  // own
    {"Blue4", 0, 0, 139},  // own
    {"BlueViolet", 138, 43, 226},
    {"Brown", 152, 5, 23},  // own
    {"Brown1", 255, 64, 64},  // own
    {"Brown2", 238, 59, 59},  // own
    {"Brown3", 205, 51, 51},  // own
    {"Brown4", 139, 35, 35},  // own
    {"Burlywood", 222, 184, 135},  // own
    {"Burlywood1", 255, 211, 155},  // own
    {"Burlywood2", 238, 197, 145},  // own
    {"Burlywood3", 205, 170, 125},  // own
    {"Burlywood4", 139, 115, 85},  // own
    {"CadetBlue", 95, 158, 160},  // own
    {"CadetBlue1", 152, 245, 255},
    {"CadetBlue2", 142, 229, 238},  // own
    {"CadetBlue3", 122, 197, 205},  // own
    {"CadetBlue4", 83, 134, 139},  // own
    {"Chartreuse", 127, 255, 0},
    {"Chartreuse1", 127, 255, 0},
    {"Chartreuse2", 118, 238, 0},
    {"Chartreuse3", 102, 205, 0},
    {"Chartreuse4", 69, 139, 0},  // own
    {"Chocolate", 210, 105, 30},  // own
    {"Chocolate1", 255, 127, 36},  // own
    {"Chocolate2", 238, 118, 33},  // own
    {"Chocolate3", 205, 102, 29},  // own
    {"Chocolate4", 139, 69, 19},  // own
    {"Coral", 255, 127, 80},  // own
    {"Coral1", 255, 114, 86},  // own
    {"Coral2", 238, 106, 80},  // own
    {"Coral3", 205, 91, 69},  // own
    {"Coral4", 139, 62, 47},  // own
    {"CornflowerBlue", 100, 149, 237},
    {"CornSilk", 255, 248, 220},  // own
    {"CornSilk1", 255, 248, 220},  // own
    {"CornSilk2", 238, 232, 205},  // own
    {"CornSilk3", 205, 200, 177},  // own
    {"CornSilk4", 139, 136, 120},  // own
    {"Cyan", 0, 255, 255},
    {"Cyan1", 0, 255, 255},  // own
    {"Cyan2", 0, 238, 238},  // own
    {"Cyan3", 0, 205, 205},  // own
    {"Cyan4", 0, 139, 139},  // own
    {"DarkBlue", 0, 0, 139},
    {"DarkCyan", 0, 139, 139},
    {"DarkGoldenrod", 184, 134, 11},  // own
    {"DarkGoldenrod1", 255, 185, 15},  // own
    {"DarkGoldenrod2", 238, 173, 14},  // own
    {"DarkGoldenrod3", 205, 149, 12},  // own
    {"DarkGoldenrod4", 139, 101, 8},  // own
    {"DarkGray", 169, 169, 169},
    {"DarkGreen", 0, 100, 0},
    {"DarkKhaki", 189, 183, 107},  // own
    {"DarkMagenta", 139, 0, 139},
    {"DarkOliveGreen", 85, 107, 47},  // own
    {"DarkOliveGreen1", 202, 255, 112},
    {"DarkOliveGreen2", 188, 238, 104},  // own
    {"DarkOliveGreen3", 162, 205, 90},  // own
    {"DarkOliveGreen4", 110, 139, 61},  // own
    {"DarkOrange", 255, 140, 0},  // own
    {"DarkOrange1", 255, 127, 0},  // own
    {"DarkOrange2", 238, 118, 0},  // own
    {"DarkOrange3", 205, 102, 0},  // own
    {"DarkOrange4", 139, 69, 0},  // own
    {"DarkOrchid", 153, 50, 204},  // own
    {"DarkOrchid1", 191, 62, 255},  // own
    {"DarkOrchid2", 178, 58, 238},  // own
    {"DarkOrchid3", 154, 50, 205},  // own
    {"DarkOrchid4", 104, 34, 139},
    {"DarkRed", 139, 0, 0},
    {"DarkSalmon", 233, 150, 122},  // own
    {"DarkSeaGreen", 143, 188, 143},  // own
    {"DarkSeaGreen1", 193, 255, 193},
    {"DarkSeaGreen2", 180, 238, 180},
    {"DarkSeaGreen3", 155, 205, 155},  // own
    {"DarkSeaGreen4", 105, 139, 105},
    {"DarkSlateBlue", 72, 61, 139},  // own
    {"DarkSlateGray", 47, 79, 79},  // own
    {"DarkSlateGray1", 151, 255, 255},
    {"DarkSlateGray2", 141, 238, 238},
    {"DarkSlateGray3", 121, 205, 205},  // own
    {"DarkSlateGray4", 82, 139, 139},  // own
    {"DarkTurquoise", 0, 206, 209},  // own
    {"DarkViolet", 148, 0, 211},  // own
    {"DeepPink", 255, 20, 147},  // own
    {"DeepPink1", 255, 20, 147},
    {"DeepPink2", 238, 18, 137},  // own
    {"DeepPink3", 205, 16, 118},  // own
    {"DeepPink4", 139, 10, 80},  // own
    {"DeepSkyBlue", 0, 191, 255},
    {"DeepSkyBlue1", 0, 191, 255},  // own
    {"DeepSkyBlue2", 0, 178, 238},
    {"DeepSkyBlue3", 0, 154, 205},
    {"DeepSkyBlue4", 0, 104, 139},
    {"DimGray", 105, 105, 105},  // own
    {"DodgerBlue", 30, 144, 255},  // own
    {"DodgerBlue1", 30, 144, 255},
    {"DodgerBlue2", 28, 134, 238},
    {"DodgerBlue3", 24, 116, 205},
    {"DodgerBlue4", 16, 78, 139},
    {"Firebrick", 178, 34, 34},  // own
    {"Firebrick1", 255, 48, 48},  // own
    {"Firebrick2", 238, 44, 44},  // own
    {"Firebrick3", 205, 38, 38},  // own
    {"Firebrick4", 139, 26, 26},  // own
    {"FloralWhite", 255, 250, 240},  // own
    {"ForestGreen", 34, 139, 34},
    {"Gainsboro", 220, 220, 220},  // own
    {"GhostWhite", 248, 248, 255},  // own
    {"Gold", 255, 215, 0},  // own
    {"Gold1", 255, 215, 0},  // own
    {"Gold2", 238, 201, 0},  // own
    {"Gold3", 205, 173, 0},  // own
    {"Gold4", 139, 117, 0},  // own
    {"Goldenrod", 218, 165, 32},
    {"Goldenrod1", 255, 193, 37},  // own
    {"Goldenrod2", 238, 180, 34},  // own
    {"Goldenrod3", 205, 155, 29},  // own
    {"Goldenrod4", 139, 105, 20},  // own
    {"Gray", 190, 190, 190},
    {"Gray0", 0, 0, 0},
    {"Gray1", 3, 3, 3},
    {"Gray10", 26, 26, 26},
    {"Gray100", 255, 255, 255},
    {"Gray11", 28, 28, 28},
    {"Gray12", 31, 31, 31},
    {"Gray13", 33, 33, 33},
    {"Gray14", 36, 36, 36},
    {"Gray15", 38, 38, 38},
    {"Gray16", 41, 41, 41},
    {"Gray17", 43, 43, 43},
    {"Gray18", 46, 46, 46},
    {"Gray19", 48, 48, 48},
    {"Gray2", 5, 5, 5},
    {"Gray20", 51, 51, 51},
    {"Gray21", 54, 54, 54},
    {"Gray22", 56, 56, 56},
    {"Gray23", 59, 59, 59},
    {"Gray24", 61, 61, 61},
    {"Gray25", 64, 64, 64},
    {"Gray26", 66, 66, 66},
    {"Gray27", 69, 69, 69},
    {"Gray28", 71, 71, 71},
    {"Gray29", 74, 74, 74},
    {"Gray3", 8, 8, 8},
    {"Gray30", 77, 77, 77},
    {"Gray31", 79, 79, 79},
    {"Gray32", 82, 82, 82},
    {"Gray33", 84, 84, 84},
    {"Gray34", 87, 87, 87},
    {"Gray35", 89, 89, 89},
    {"Gray36", 92, 92, 92},
    {"Gray37", 94, 94, 94},
    {"Gray38", 97, 97, 97},
    {"Gray39", 99, 99, 99},
    {"Gray4", 10, 10, 10},
    {"Gray40", 102, 102, 102},
    {"Gray41", 105, 105, 105},
    {"Gray42", 107, 107, 107},
    {"Gray43", 110, 110, 110},
    {"Gray44", 112, 112, 112},
    {"Gray45", 115, 115, 115},
    {"Gray46", 117, 117, 117},
    {"Gray47", 120, 120, 120},
    {"Gray48", 122, 122, 122},
    {"Gray49", 125, 125, 125},
    {"Gray5", 13, 13, 13},
    {"Gray50", 128, 128, 128},  // own
    {"Gray51", 130, 130, 130},
    {"Gray52", 133, 133, 133},
    {"Gray53", 135, 135, 135},
    {"Gray54", 138, 138, 138},
    {"Gray55", 140, 140, 140},
    {"Gray56", 143, 143, 143},
    {"Gray57", 145, 145, 145},
    {"Gray58", 148, 148, 148},
    {"Gray59", 150, 150, 150},
    {"Gray6", 15, 15, 15},
    {"Gray60", 153, 153, 153},
    {"Gray61", 156, 156, 156},
    {"Gray62", 158, 158, 158},
    {"Gray63", 161, 161, 161},
    {"Gray64", 163, 163, 163},
    {"Gray65", 166, 166, 166},
    {"Gray66", 168, 168, 168},
    {"Gray67", 171, 171, 171},
    {"Gray68", 173, 173, 173},
    {"Gray69", 176, 176, 176},
    {"Gray7", 18, 18, 18},
    {"Gray70", 179, 179, 179},
    {"Gray71", 181, 181, 181},
    {"Gray72", 184, 184, 184},
    {"Gray73", 186, 186, 186},
    {"Gray74", 189, 189, 189},
    {"Gray75", 191, 191, 191},
    {"Gray76", 194, 194, 194},
    {"Gray77", 196, 196, 196},
    {"Gray78", 199, 199, 199},
    {"Gray79", 201, 201, 201},
    {"Gray8", 20, 20, 20},
    {"Gray80", 204, 204, 204},
    {"Gray81", 207, 207, 207},
    {"Gray82", 209, 209, 209},
    {"Gray83", 212, 212, 212},
    {"Gray84", 214, 214, 214},
    {"Gray85", 217, 217, 217},
    {"Gray86", 219, 219, 219},
    {"Gray87", 222, 222, 222},
    {"Gray88", 224, 224, 224},
    {"Gray89", 227, 227, 227},
    {"Gray9", 23, 23, 23},
    {"Gray90", 229, 229, 229},  // own
    {"Gray91", 232, 232, 232},
    {"Gray92", 235, 235, 235},
    {"Gray93", 237, 237, 237},
    {"Gray94", 240, 240, 240},
    {"Gray95", 242, 242, 242},
    {"Gray96", 245, 245, 245},
    {"Gray97", 247, 247, 247},
    {"Gray98", 250, 250, 250},
    {"Gray99", 252, 252, 252},
    {"Green", 0, 255, 0},
    {"Green1", 0, 255, 0},  // own
    {"Green2", 0, 238, 0},
    {"Green3", 0, 205, 0},
    {"Green4", 0, 139, 0},
    {"GreenYellow", 173, 255, 47},
    {"Honeydew", 240, 255, 240},  // own
    {"Honeydew1", 240, 255, 240},
    {"Honeydew2", 224, 238, 224},  // own
    {"Honeydew3", 193, 205, 193},  // own
    {"Honeydew4", 131, 139, 131},  // own
    {"HotPink", 255, 105, 180},  // own
    {"HotPink1", 255, 110, 180},  // own
    {"HotPink2", 238, 106, 167},  // own
    {"HotPink3", 205, 96, 144},  // own
    {"HotPink4", 139, 58, 98},  // own
    {"IndianRed", 205, 92, 92},
    {"IndianRed1", 255, 106, 106},  // own
    {"IndianRed2", 238, 99, 99},  // own
    {"IndianRed3", 205, 85, 85},  // own
    {"IndianRed4", 139, 58, 58},  // own
    {"Ivory", 255, 255, 240},  // own
    {"Ivory1", 255, 255, 240},  // own
    {"Ivory2", 238, 238, 224},  // own
    {"Ivory3", 205, 205, 193},  // own
    {"Ivory4", 139, 139, 131},  // own
    {"Khaki", 240, 230, 140},  // own
    {"Khaki1", 255, 246, 143},  // own
    {"Khaki2", 238, 230, 133},  // own
    {"Khaki3", 205, 198, 115},  // own
    {"Khaki4", 139, 134, 78},  // own
    {"Lavender", 230, 230, 250},  // own
    {"LavenderBlush", 255, 240, 245},  // own
    {"LavenderBlush1", 255, 240, 245},
    {"LavenderBlush2", 238, 224, 229},  // own
    {"LavenderBlush3", 205, 193, 197},  // own
    {"LavenderBlush4", 139, 131, 134},  // own
    {"LawnGreen", 124, 252, 0},
    {"LemonChiffon", 255, 250, 205},  // own
    {"LemonChiffon1", 255, 250, 205},
    {"LemonChiffon2", 238, 233, 191},
    {"LemonChiffon3", 205, 201, 165},
    {"LemonChiffon4", 139, 137, 112},
    {"LightBlue", 173, 216, 230},
    {"LightBlue1", 191, 239, 255},  // own
    {"LightBlue2", 178, 223, 238},  // own
    {"LightBlue3", 154, 192, 205},  // own
    {"LightBlue4", 104, 131, 139},
    {"LightCoral", 240, 128, 128},  // own
    {"LightCyan", 224, 255, 255},
    {"LightCyan1", 224, 255, 255},
    {"LightCyan2", 209, 238, 238},  // own
    {"LightCyan3", 180, 205, 205},  // own
    {"LightCyan4", 122, 139, 139},  // own
    {"LightGoldenrod", 238, 221, 130},  // own
    {"LightGoldenrod1", 255, 236, 139},  // own
    {"LightGoldenrod2", 238, 220, 130},  // own
    {"LightGoldenrod3", 205, 190, 112},  // own
    {"LightGoldenrod4", 139, 129, 76},  // own
    {"LightGoldenrodYellow", 250, 250, 210},  // own
    {"LightGray", 211, 211, 211},  // own
    {"LightGreen", 144, 238, 144},
    {"LightPink", 255, 182, 193},  // own
    {"LightPink1", 255, 174, 185},  // own
    {"LightPink2", 238, 162, 173},  // own
    {"LightPink3", 205, 140, 149},  // own
    {"LightPink4", 139, 95, 101},  // own
    {"LightSalmon", 255, 160, 122},  // own
    {"LightSalmon1", 255, 160, 122},
    {"LightSalmon2", 238, 149, 114},  // own
    {"LightSalmon3", 205, 129, 98},  // own
    {"LightSalmon4", 139, 87, 66},  // own
    {"LightSeaGreen", 32, 178, 170},
    {"LightSkyBlue", 135, 206, 250},  // own
    {"LightSkyBlue1", 176, 226, 255},  // own
    {"LightSkyBlue2", 164, 211, 238},  // own
    {"LightSkyBlue3", 141, 182, 205},  // own
    {"LightSkyBlue4", 96, 123, 139},  // own
    {"LightSlateBlue", 132, 112, 255},  // own
    {"LightSlateGray", 119, 136, 153},  // own
    {"LightSteelBlue", 176, 196, 222},  // own
    {"LightSteelBlue1", 202, 225, 255},  // own
    {"LightSteelBlue2", 188, 210, 238},  // own
    {"LightSteelBlue3", 162, 181, 205},  // own
    {"LightSteelBlue4", 110, 123, 139},  // own
    {"LightYellow", 255, 255, 224},  // own
    {"LightYellow1", 255, 255, 224},
    {"LightYellow2", 238, 238, 209},  // own
    {"LightYellow3", 205, 205, 180},  // own
    {"LightYellow4", 139, 139, 122},  // own
    {"LimeGreen", 50, 205, 50},
    {"Linen", 250, 240, 230},  // own
    {"Magenta", 244, 62, 255},  // own
    {"Magenta1", 255, 0, 255},
    {"Magenta2", 238, 0, 238},  // own
    {"Magenta3", 205, 0, 205},  // own
    {"Magenta4", 139, 0, 139},  // own
    {"Maroon", 176, 48, 96},  // own
    {"Maroon1", 255, 52, 179},  // own
    {"Maroon2", 238, 48, 167},  // own
    {"Maroon3", 205, 41, 144},  // own
    {"Maroon4", 139, 28, 98},  // own
    {"MediumAquamarine", 102, 205, 170},
    {"MediumBlue", 0, 0, 205},
    {"MediumForestGreen", 52, 114, 53},  // own
    {"MediumGoldenrod", 204, 185, 84},  // own
    {"MediumOrchid", 186, 85, 211},  // own
    {"MediumOrchid1", 224, 102, 255},  // own
    {"MediumOrchid2", 209, 95, 238},  // own
    {"MediumOrchid3", 180, 82, 205},  // own
    {"MediumOrchid4", 122, 55, 139},  // own
    {"MediumPurple", 147, 112, 219},  // own
    {"MediumPurple1", 171, 130, 255},
    {"MediumPurple2", 159, 121, 238},
    {"MediumPurple3", 137, 104, 205},
    {"MediumPurple4", 93, 71, 139},
    {"MediumSeaGreen", 60, 179, 113},  // own
    {"MediumSlateBlue", 123, 104, 238},
    {"MediumSpringGreen", 0, 250, 154},
    {"MediumTurquoise", 72, 209, 204},  // own
    {"MediumVioletRed", 199, 21, 133},
    {"MidnightBlue", 25, 25, 112},  // own
    {"MintCream", 245, 255, 250},  // own
    {"MistyRose", 255, 228, 225},  // own
    {"MistyRose1", 255, 228, 225},
    {"MistyRose2", 238, 213, 210},  // own
    {"MistyRose3", 205, 183, 181},  // own
    {"MistyRose4", 139, 125, 123},  // own
    {"Moccasin", 255, 228, 181},  // own
    {"NavajoWhite", 255, 222, 173},  // own
    {"NavajoWhite1", 255, 222, 173},
    {"NavajoWhite2", 238, 207, 161},  // own
    {"NavajoWhite3", 205, 179, 139},  // own
    {"NavajoWhite4", 139, 121, 94},  // own
    {"Navy", 0, 0, 128},
    {"NavyBlue", 0, 0, 128},
    {"OldLace", 253, 245, 230},  // own
    {"OliveDrab", 107, 142, 35},  // own
    {"OliveDrab1", 192, 255, 62},
    {"OliveDrab2", 179, 238, 58},
    {"OliveDrab3", 154, 205, 50},  // own
    {"OliveDrab4", 105, 139, 34},
    {"Orange", 248, 122, 23},  // own
    {"Orange1", 255, 165, 0},  // own
    {"Orange2", 238, 154, 0},  // own
    {"Orange3", 205, 133, 0},  // own
    {"Orange4", 139, 90, 0},  // own
    {"OrangeRed", 255, 69, 0},  // own
    {"OrangeRed1", 255, 69, 0},
    {"OrangeRed2", 238, 64, 0},  // own
    {"OrangeRed3", 205, 55, 0},  // own
    {"OrangeRed4", 139, 37, 0},  // own
    {"Orchid", 218, 112, 214},
    {"Orchid1", 255, 131, 250},  // own
    {"Orchid2", 238, 122, 233},  // own
    {"Orchid3", 205, 105, 201},  // own
    {"Orchid4", 139, 71, 137},  // own
    {"PaleGoldenrod", 238, 232, 170},  // own
    {"PaleGreen", 152, 251, 152},  // own
    {"PaleGreen1", 154, 255, 154},
    {"PaleGreen2", 144, 238, 144},
    {"PaleGreen3", 124, 205, 124},
    {"PaleGreen4", 84, 139, 84},  // own
    {"PaleTurquoise", 175, 238, 238},  // own
    {"PaleTurquoise1", 187, 255, 255},
    {"PaleTurquoise2", 174, 238, 238},  // own
    {"PaleTurquoise3", 150, 205, 205},  // own
    {"PaleTurquoise4", 102, 139, 139},
    {"PaleVioletRed", 219, 112, 147},  // own
    {"PaleVioletRed1", 255, 130, 171},  // own
    {"PaleVioletRed2", 238, 121, 159},  // own
    {"PaleVioletRed3", 205, 104, 137},  // own
    {"PaleVioletRed4", 139, 71, 93},  // own
    {"PapayaWhip", 255, 239, 213},  // own
    {"PeachPuff", 255, 218, 185},  // own
    {"PeachPuff1", 255, 218, 185},
    {"PeachPuff2", 238, 203, 173},  // own
    {"PeachPuff3", 205, 175, 149},  // own
    {"PeachPuff4", 139, 119, 101},  // own
    {"Peru", 205, 133, 63},  // own
    {"Pink", 255, 192, 203},  // own
    {"Pink1", 255, 181, 197},
    {"Pink2", 238, 169, 184},  // own
    {"Pink3", 205, 145, 158},  // own
    {"Pink4", 139, 99, 108},  // own
    {"Plum", 221, 160, 221},  // own
    {"Plum1", 255, 187, 255},  // own
    {"Plum2", 238, 174, 238},  // own
    {"Plum3", 205, 150, 205},  // own
    {"Plum4", 139, 102, 139},  // own
    {"PowderBlue", 176, 224, 230},  // own
    {"Purple", 160, 32, 240},  // own
    {"Purple1", 155, 48, 255},  // own
    {"Purple2", 145, 44, 238},  // own
    {"Purple3", 125, 38, 205},  // own
    {"Purple4", 85, 26, 139},  // own
    {"Red", 255, 0, 0},
    {"Red1", 246, 34, 23},  // own
    {"Red2", 238, 0, 0},  // own
    {"Red3", 205, 0, 0},  // own
    {"Red4", 139, 0, 0},  // own
    {"RosyBrown", 188, 143, 143},  // own
    {"RosyBrown1", 255, 193, 193},  // own
    {"RosyBrown2", 238, 180, 180},  // own
    {"RosyBrown3", 205, 155, 155},  // own
    {"RosyBrown4", 139, 105, 105},  // own
    {"RoyalBlue", 65, 105, 225},  // own
    {"RoyalBlue1", 72, 118, 255},  // own
    {"RoyalBlue2", 67, 110, 238},  // own
    {"RoyalBlue3", 58, 95, 205},  // own
    {"RoyalBlue4", 39, 64, 139},  // own
    {"SaddleBrown", 139, 69, 19},  // own
    {"Salmon", 250, 128, 114},  // own
    {"Salmon1", 255, 140, 105},  // own
    {"Salmon2", 238, 130, 98},  // own
    {"Salmon3", 205, 112, 84},  // own
    {"Salmon4", 139, 76, 57},  // own
    {"SandyBrown", 244, 164, 96},  // own
    {"SeaGreen", 46, 139, 87},
    {"SeaGreen1", 84, 255, 159},  // own
    {"SeaGreen2", 78, 238, 148},  // own
    {"SeaGreen3", 67, 205, 128},
    {"SeaGreen4", 46, 139, 87},
    {"Seashell", 255, 245, 238},  // own
    {"Seashell1", 255, 245, 238},
    {"Seashell2", 238, 229, 222},
    {"Seashell3", 205, 197, 191},
    {"Seashell4", 139, 134, 130},
    {"Sienna", 160, 82, 45},
    {"Sienna1", 255, 130, 71},  // own
    {"Sienna2", 238, 121, 66},  // own
    {"Sienna3", 205, 104, 57},  // own
    {"Sienna4", 139, 71, 38},  // own
    {"SkyBlue", 135, 206, 235},  // own
    {"SkyBlue1", 135, 206, 255},  // own
    {"SkyBlue2", 126, 192, 238},  // own
    {"SkyBlue3", 108, 166, 205},  // own
    {"SkyBlue4", 74, 112, 139},  // own
    {"SlateBlue", 106, 90, 205},
    {"SlateBlue1", 131, 111, 255},  // own
    {"SlateBlue2", 122, 103, 238},  // own
    {"SlateBlue3", 105, 89, 205},
    {"SlateBlue4", 71, 60, 139},  // own
    {"SlateGray", 112, 128, 144},  // own
    {"SlateGray1", 198, 226, 255},  // own
    {"SlateGray2", 185, 211, 238},  // own
    {"SlateGray3", 159, 182, 205},  // own
    {"SlateGray4", 108, 123, 139},
    {"Snow", 255, 250, 250},  // own
    {"Snow1", 255, 250, 250},
    {"Snow2", 238, 233, 233},  // own
    {"Snow3", 205, 201, 201},  // own
    {"Snow4", 139, 137, 137},  // own
    {"SpringGreen", 0, 255, 127},
    {"SpringGreen1", 0, 255, 127},  // own
    {"SpringGreen2", 0, 238, 118},
    {"SpringGreen3", 0, 205, 102},
    {"SpringGreen4", 0, 139, 69},
    {"SteelBlue", 70, 130, 180},
    {"SteelBlue1", 99, 184, 255},  // own
    {"SteelBlue2", 92, 172, 238},  // own
    {"SteelBlue3", 79, 148, 205},  // own
    {"SteelBlue4", 54, 100, 139},  // own
    {"Tan", 210, 180, 140},
    {"Tan1", 255, 165, 79},  // own
    {"Tan2", 238, 154, 73},  // own
    {"Tan3", 205, 133, 63},  // own
    {"Tan4", 139, 90, 43},  // own
    {"Thistle", 216, 191, 216},  // own
    {"Thistle1", 255, 225, 255},  // own
    {"Thistle2", 238, 210, 238},  // own
    {"Thistle3", 205, 181, 205},  // own
    {"Thistle4", 139, 123, 139},  // own
    {"Tomato", 255, 99, 71},  // own
    {"Tomato1", 255, 99, 71},
    {"Tomato2", 238, 92, 66},  // own
    {"Tomato3", 205, 79, 57},  // own
    {"Tomato4", 139, 54, 38},  // own
    {"Transparent", 21, 5, 23},  // own
    {"Turquoise", 64, 224, 208},
    {"Turquoise1", 0, 245, 255},
    {"Turquoise2", 0, 229, 238},
    {"Turquoise3", 0, 197, 205},
    {"Turquoise4", 0, 134, 139},
    {"Violet", 238, 130, 238},  // own
    {"VioletRed", 208, 32, 144},
    {"VioletRed1", 255, 62, 150},  // own
    {"VioletRed2", 238, 58, 140},  // own
    {"VioletRed3", 205, 50, 120},  // own
    {"VioletRed4", 139, 34, 82},  // own
    {"Wheat", 245, 222, 179},  // own
    {"Wheat1", 255, 231, 186},  // own
    {"Wheat2", 238, 216, 174},  // own
    {"Wheat3", 205, 186, 150},  // own
    {"Wheat4", 139, 126, 102},  // own
    {"White", 255, 255, 255},
    {"WhiteSmoke", 245, 245, 245},  // own
    {"Yellow", 255, 255, 0},
    {"Yellow1", 255, 255, 0},
    {"Yellow2", 238, 238, 0},  // own
    {"Yellow3", 205, 205, 0},  // own
    {"Yellow4", 139, 139, 0},  // own
    {"YellowGreen", 154, 205, 50},
};
