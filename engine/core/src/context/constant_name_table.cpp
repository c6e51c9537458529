// The constant-name table: the name globals and the order in which they are
// made and released.
#include "constant_name_table.h"

#include "engine/constant_names.h"

#ifndef KESTROVA_ENGINE_VERSION
#error "KESTROVA_ENGINE_VERSION (the engine version text) must be defined by the build"
#endif

// The macro must expand to a quoted literal, because a char array cannot be initialised from a
// bare number. The array has static storage, so its address is a constant that the table can hold.
const char kZnEngineVersionText[] = KESTROVA_ENGINE_VERSION;

// Variables and common words.
ZnNameRef Znmsgname = nullptr;
// These globals start as nullptr before any code runs, so a static constructor that reads one too
// early finds null and not garbage. The table keeps the address of the variable beside its text,
// and a name can be stored through that address later. A new name needs both a variable here and a
// row there.
ZnNameRef Zneachname = nullptr;
ZnNameRef Znitname = nullptr;
// The text is "Cancel" with a capital, unlike "each" and "it" before it. The variables are in
// lower case throughout, so the spelling of a name has to be read from its row.
ZnNameRef Zncancelname = nullptr;
ZnNameRef Znhelveticaname = nullptr;
// Shares the text "Win32" with Znwin32familyname. They are two variables with two rows, so each
// must be filled and given back on its own, and a search of the table by text meets this one
// first.
ZnNameRef Znwin32name = nullptr;
// The one row whose text is not a literal in the table: it points to kZnEngineVersionText, so this
// name changes with the build.
ZnNameRef Znversionname = nullptr;
ZnNameRef Znmetadataname = nullptr;
ZnNameRef Znrunsname = nullptr;
ZnNameRef Znstylename = nullptr;
ZnNameRef Zndownname = nullptr;
ZnNameRef Znupname = nullptr;
// The word "empty", five letters long, and not a name without characters.
ZnNameRef Znemptyname = nullptr;

// Clipboard and text formats.
ZnNameRef Znfilesname = nullptr;
// Singular, while the row before it is "files"; Znfilename further down is the singular "file".
ZnNameRef Znimagename = nullptr;
ZnNameRef Znobjectsname = nullptr;
ZnNameRef Znprivatename = nullptr;
// Plain "text". Znparentextname is a separate name with the text "(Text)", so one cannot stand in
// for the other.
ZnNameRef Zntextname = nullptr;
ZnNameRef Znstylesname = nullptr;
// Written as one word, "styledtext", whereas Znparenstyledtextname has two capitalised words
// inside its parentheses.
ZnNameRef Znstyledtextname = nullptr;
// "rtftext" and "htmltext" are names apart from "rtf" and "html" at the end of this group. Code
// that accepts both forms has to test both variables.
ZnNameRef Znrtftextname = nullptr;
ZnNameRef Znhtmltextname = nullptr;
// The text is "png" in lower case, while the raw clipboard calls its format "PNG".
// FindRepresentation compares exactly, so this text does not serve as a raw type there.
ZnNameRef Znpngname = nullptr;
ZnNameRef Zngifname = nullptr;
// The raw clipboard's name for this kind of picture is "JFIF", so going from "jpeg" to the raw
// type takes a mapping and not just a change of case.
ZnNameRef Znjpegname = nullptr;
// The three Windows picture names are written with spaces, as in "windows enhanced metafile",
// although the variables run the words together.
ZnNameRef Znwindowsbitmapname = nullptr;
ZnNameRef Znwindowsmetafilename = nullptr;
ZnNameRef Znwindowsenhancedmetafilename = nullptr;
ZnNameRef Znrtfname = nullptr;
ZnNameRef Znhtmlname = nullptr;

// Environment names.
ZnNameRef Znbrowsername = nullptr;
// Two words with a space, "command line"; the longer "development command line" is a name of its
// own and is not put together from two others.
ZnNameRef Zncommandlinename = nullptr;
ZnNameRef Zndevelopmentname = nullptr;
ZnNameRef Zndevelopmentcommandlinename = nullptr;
// "helper application" and, at the end of this group, "standalone application" also contain a
// space, so splitting a list of these names at spaces would break them.
ZnNameRef Znhelperapplicationname = nullptr;
ZnNameRef Zninstallername = nullptr;
ZnNameRef Znmobilename = nullptr;
ZnNameRef Znplayername = nullptr;
ZnNameRef Znservername = nullptr;
ZnNameRef Znstandaloneapplicationname = nullptr;

// Further words.
ZnNameRef Znallname = nullptr;
// "autokey" is all lower case, unlike the key messages further down, such as "arrowKey" and
// "tabKey".
ZnNameRef Znautokeyname = nullptr;
ZnNameRef Zndiskname = nullptr;
ZnNameRef Znactivatename = nullptr;
// One word without a space or an inner capital: "highlevel".
ZnNameRef Znhighlevelname = nullptr;
// Plain "system"; the form in parentheses, "(System)", is Znparensystemname.
ZnNameRef Znsystemname = nullptr;

// Character sets.
ZnNameRef Znansiname = nullptr;
ZnNameRef Znarabicname = nullptr;
ZnNameRef Znbulgarianname = nullptr;
// "chinese" and "simpleChinese" are two entries, so a test against this one does not cover the
// simplified set.
ZnNameRef Znchinesename = nullptr;
ZnNameRef Znenglishname = nullptr;
ZnNameRef Zngreekname = nullptr;
ZnNameRef Znhebrewname = nullptr;
ZnNameRef Znjapanesename = nullptr;
ZnNameRef Znkoreanname = nullptr;
ZnNameRef Znlithuanianname = nullptr;
ZnNameRef Znpolishname = nullptr;
ZnNameRef Znromanname = nullptr;
ZnNameRef Znrussianname = nullptr;
// The only character set here with a capital in its text, "simpleChinese"; the others are lower
// case throughout.
ZnNameRef Znsimplechinesename = nullptr;
ZnNameRef Znthainame = nullptr;
ZnNameRef Znturkishname = nullptr;
ZnNameRef Znukrainianname = nullptr;
ZnNameRef Znunicodename = nullptr;
// Written "utf8" without the hyphen of the standard's own name, so text that says "UTF-8" differs
// in more than case.
ZnNameRef Znutf8name = nullptr;
ZnNameRef Znvietnamesename = nullptr;

// Further words.
ZnNameRef Znwname = nullptr;
// The text is the single character "*", not the word.
ZnNameRef Znasteriskname = nullptr;

// Text styles.
ZnNameRef Znplainname = nullptr;
ZnNameRef Znboldname = nullptr;
ZnNameRef Znitalicname = nullptr;
// One name with a hyphen, "bold-italic". Both styles together are this entry, and neither "bold"
// nor "italic" equals it.
ZnNameRef Znbolditalicname = nullptr;
// An ordinary name with the text "unknown". It is not the same as a null variable, which means
// that no name has been stored yet.
ZnNameRef Znunknownname = nullptr;

// Processors and platforms.
ZnNameRef Znx86name = nullptr;
// The text is "x86_64"; the underscore is missing from the variable.
ZnNameRef Znx8664name = nullptr;
ZnNameRef Znmotorolapowerpcname = nullptr;
// "i386" and "x86" are separate texts for the same processor family, and a comparison with one
// does not find the other.
ZnNameRef Zni386name = nullptr;
// "ARM" is in capitals but "arm64" in the next row is in lower case, so one cannot be made from
// the other by adding the digits.
ZnNameRef Znarmname = nullptr;
ZnNameRef Znarm64name = nullptr;
// The local pair keeps a capital on the second word only: "local Mac" and "local Win32".
ZnNameRef Znlocalmacname = nullptr;
ZnNameRef Znlocalwin32name = nullptr;
ZnNameRef Znandroidname = nullptr;
// Lower case throughout, "iphone", like "android" and "wince" beside it, while the desktop
// platforms are written "Mac OS" and "Win32".
ZnNameRef Zniphonename = nullptr;
ZnNameRef Znwincename = nullptr;
ZnNameRef Znmacosname = nullptr;
// The second row with the text "Win32". A change to that spelling has to be made in both rows if
// the two are to stay equal.
ZnNameRef Znwin32familyname = nullptr;
// The plain word "done", listed with the platforms though it names none; the message "traceDone"
// is a different entry.
ZnNameRef Zndonename = nullptr;

// Screen visual classes.
ZnNameRef Znstaticgrayname = nullptr;
// The six classes carry the X11 spellings with inner capitals, "GrayScale" for example, and stand
// in the order of X11's class numbers, from StaticGray at 0 to DirectColor at 5.
ZnNameRef Zngrayscalename = nullptr;
ZnNameRef Znstaticcolorname = nullptr;
ZnNameRef Znpseudocolorname = nullptr;
ZnNameRef Zntruecolorname = nullptr;
ZnNameRef Zndirectcolorname = nullptr;

// Further words.
ZnNameRef Znboundsname = nullptr;
ZnNameRef Znpixelsname = nullptr;
// Two words with a space, "opaque pixels", and distinct from the plain "pixels" before it.
ZnNameRef Znopaquepixelsname = nullptr;

// Special folders.
ZnNameRef Zndesktopname = nullptr;
ZnNameRef Zndocumentsname = nullptr;
// The fixed word "engine", which does not vary with the build as the text of Znversionname does.
ZnNameRef Znenginename = nullptr;
ZnNameRef Znresourcesname = nullptr;
ZnNameRef Znfontsname = nullptr;
ZnNameRef Znhomename = nullptr;
ZnNameRef Znstartname = nullptr;
ZnNameRef Zntemporaryname = nullptr;
ZnNameRef Znsupportname = nullptr;
ZnNameRef Znapplename = nullptr;
// From here to the end of the group the folder words have a capital, "Control", "Extension" and
// "Preferences", whereas "desktop" to "support" above are in lower case.
ZnNameRef Zncontrolname = nullptr;
ZnNameRef Znextensionname = nullptr;
ZnNameRef Znpreferencesname = nullptr;

// Message results.
ZnNameRef Znunhandledname = nullptr;
// The results "unhandled", "handled" and "passed" are single words. The messages "messageHandled"
// and "messageNotHandled" have entries of their own further down.
ZnNameRef Znhandledname = nullptr;
ZnNameRef Znpassedname = nullptr;

// Dialog names and kinds.
ZnNameRef Znpagesetupdialogname = nullptr;
// This group mixes titles and short kinds. "pagesetup" is a kind, while Znpagesetupdialogname
// holds the title "Page Setup Dialog"; the two look alike as variables but not as text.
ZnNameRef Znpagesetupname = nullptr;
ZnNameRef Znprintdialogname = nullptr;
// The kind beside "Print Dialog" is "printer", not "print", so it cannot be derived from the
// title.
ZnNameRef Znprintername = nullptr;
ZnNameRef Zncolorchoosername = nullptr;
// The same pairing again: "color" is the short form and "Color Chooser" the title.
ZnNameRef Zncolorname = nullptr;
ZnNameRef Znfileselectorname = nullptr;
// "file" is the short form beside the title "File Selector". The plural "files" belongs to the
// clipboard group.
ZnNameRef Znfilename = nullptr;
ZnNameRef Znfoldername = nullptr;
// "folder" and "folders" are two entries, and taking the wrong one still compiles, since both
// variables have the same type.
ZnNameRef Znfoldersname = nullptr;
ZnNameRef Znanswerdialogname = nullptr;
ZnNameRef Znaskdialogname = nullptr;
ZnNameRef Znclearname = nullptr;
ZnNameRef Zneffectname = nullptr;
// Plain "error"; the message "errorDialog" and the messages that end in "Error" are separate
// names.
ZnNameRef Znerrorname = nullptr;
ZnNameRef Zninformationname = nullptr;
ZnNameRef Znpasswordname = nullptr;
ZnNameRef Znprogramname = nullptr;
ZnNameRef Znquestionname = nullptr;
ZnNameRef Znrecordname = nullptr;
ZnNameRef Zntitledname = nullptr;
ZnNameRef Znwarningname = nullptr;
// The title "Message Box" in two words, not to be confused with "message" and "(Message)", which
// have their own entries.
ZnNameRef Znmessageboxname = nullptr;
ZnNameRef Znhypercardimportstatusname = nullptr;

// Message names.
ZnNameRef Znappleeventname = nullptr;
// The message names begin in lower case and mark each later word with a capital, as in "arrowKey".
// The variables do not show where the words divide, so a new row needs its text written with care.
ZnNameRef Znarrowkeyname = nullptr;
ZnNameRef Znasserterrorname = nullptr;
ZnNameRef Znbackspacekeyname = nullptr;
ZnNameRef Znclosebackgroundname = nullptr;
ZnNameRef Znclosecardname = nullptr;
ZnNameRef Znclosecontrolname = nullptr;
ZnNameRef Znclosefieldname = nullptr;
ZnNameRef Znclosestackname = nullptr;
// "closeStackRequest" is a message apart from "closeStack", and a handler for one does not match
// the text of the other.
ZnNameRef Znclosestackrequestname = nullptr;
ZnNameRef Zncolorchangedname = nullptr;
ZnNameRef Zncommandkeydownname = nullptr;
ZnNameRef Zncontrolkeydownname = nullptr;
ZnNameRef Zncopykeyname = nullptr;
ZnNameRef Zncurrenttimechangedname = nullptr;
ZnNameRef Zncutkeyname = nullptr;
// The text is "debugStr"; the similar Znqtdebugstrname has "QTDebugStr", which starts with
// capitals.
ZnNameRef Zndebugstrname = nullptr;
ZnNameRef Zndeletebackgroundname = nullptr;
ZnNameRef Zndeletebuttonname = nullptr;
ZnNameRef Zndeletecardname = nullptr;
// The abbreviation stays in capitals, "deleteEPS", where the usual pattern would give "deleteEps".
ZnNameRef Zndeleteepsname = nullptr;
ZnNameRef Zndeletefieldname = nullptr;
ZnNameRef Zndeletegraphicname = nullptr;
ZnNameRef Zndeletegroupname = nullptr;
ZnNameRef Zndeleteimagename = nullptr;
ZnNameRef Zndeletekeyname = nullptr;
ZnNameRef Zndeletescrollbarname = nullptr;
ZnNameRef Zndeleteplayername = nullptr;
ZnNameRef Zndeletestackname = nullptr;
ZnNameRef Zndeletewidgetname = nullptr;
// The URL messages keep all three letters in capitals, here "deleteURL", as do "getURL", "loadURL"
// and "putURL".
ZnNameRef Zndeleteurlname = nullptr;
ZnNameRef Zndesktopchangedname = nullptr;
ZnNameRef Zndragdropname = nullptr;
ZnNameRef Zndragendname = nullptr;
ZnNameRef Zndragentername = nullptr;
ZnNameRef Zndragleavename = nullptr;
ZnNameRef Zndragmovename = nullptr;
ZnNameRef Zndragstartname = nullptr;
ZnNameRef Zneditscriptname = nullptr;
ZnNameRef Znenterinfieldname = nullptr;
ZnNameRef Znenterkeyname = nullptr;
ZnNameRef Znerrordialogname = nullptr;
ZnNameRef Znescapekeyname = nullptr;
ZnNameRef Znevalname = nullptr;
ZnNameRef Znexitfieldname = nullptr;
ZnNameRef Znfocusinname = nullptr;
ZnNameRef Znfocusoutname = nullptr;
ZnNameRef Znfunctionkeyname = nullptr;
// Only the plural ending is in lower case: "getCachedURLs".
ZnNameRef Zngetcachedurlsname = nullptr;
ZnNameRef Zngeturlname = nullptr;
ZnNameRef Zngeturlstatusname = nullptr;
ZnNameRef Zngradienteditendedname = nullptr;
ZnNameRef Zngradienteditstartedname = nullptr;
ZnNameRef Znhelpname = nullptr;
// The text has a capital inside the first noun, "hotSpotClicked", so it counts as two words here.
ZnNameRef Znhotspotclickedname = nullptr;
ZnNameRef Zniconmenupickname = nullptr;
ZnNameRef Zniconmenuopeningname = nullptr;
// The "statusIcon" messages repeat "iconMenuPick" and "iconMenuOpening" with a prefix and add two
// for clicks. They are full names of their own, with no link between the rows.
ZnNameRef Znstatusiconmenupickname = nullptr;
ZnNameRef Znstatusiconmenuopeningname = nullptr;
ZnNameRef Znstatusiconclickname = nullptr;
ZnNameRef Znstatusicondoubleclickname = nullptr;
ZnNameRef Zniconifystackname = nullptr;
ZnNameRef Znidchangedname = nullptr;
ZnNameRef Znidlename = nullptr;
// The series is "internal", "internal2" and "internal3"; the first carries no number.
ZnNameRef Zninternalname = nullptr;
ZnNameRef Zninternal2name = nullptr;
ZnNameRef Zninternal3name = nullptr;
ZnNameRef Znkeydownname = nullptr;
ZnNameRef Znkeyupname = nullptr;
ZnNameRef Znkeyboardactivatedname = nullptr;
ZnNameRef Znkeyboarddeactivatedname = nullptr;
ZnNameRef Znlibrarystackname = nullptr;
ZnNameRef Znlinkclickedname = nullptr;
ZnNameRef Znloadurlname = nullptr;
ZnNameRef Znmainstackchangedname = nullptr;
// The text is "_mainStacksChanged" with a leading underscore that the variable does not show. It
// differs from the variable above by a single "s", so the two are easily exchanged.
ZnNameRef Znmainstackschangedname = nullptr;
ZnNameRef Znmenupickname = nullptr;
ZnNameRef Znmessagename = nullptr;
ZnNameRef Znmessagehandledname = nullptr;
// The "Not" stands in the middle, "messageNotHandled"; the result "unhandled" is another name.
ZnNameRef Znmessagenothandledname = nullptr;
ZnNameRef Znmousedoubledownname = nullptr;
ZnNameRef Znmousedoubleupname = nullptr;
ZnNameRef Znmousedownname = nullptr;
// The backdrop variants are whole names, "mouseDownInBackdrop" here and "mouseUpInBackdrop" below,
// so a comparison with "mouseDown" does not find them.
ZnNameRef Znmousedowninbackdropname = nullptr;
ZnNameRef Znmouseentername = nullptr;
ZnNameRef Znmouseleavename = nullptr;
ZnNameRef Znmousemovename = nullptr;
ZnNameRef Znmousereleasename = nullptr;
ZnNameRef Znmousestilldownname = nullptr;
ZnNameRef Znmouseupname = nullptr;
ZnNameRef Znmouseupinbackdropname = nullptr;
ZnNameRef Znmousewithinname = nullptr;
ZnNameRef Znmovecontrolname = nullptr;
ZnNameRef Znmovestackname = nullptr;
ZnNameRef Znmovestoppedname = nullptr;
ZnNameRef Znmovietouchedname = nullptr;
ZnNameRef Znnamechangedname = nullptr;
ZnNameRef Znnewbackgroundname = nullptr;
ZnNameRef Znnewcardname = nullptr;
ZnNameRef Znnewstackname = nullptr;
ZnNameRef Znnewtoolname = nullptr;
ZnNameRef Znnodechangedname = nullptr;
ZnNameRef Znobjectselectionendedname = nullptr;
ZnNameRef Znobjectselectionstartedname = nullptr;
ZnNameRef Znopenbackgroundname = nullptr;
ZnNameRef Znopencardname = nullptr;
ZnNameRef Znopencontrolname = nullptr;
ZnNameRef Znopenfieldname = nullptr;
ZnNameRef Znopenstackname = nullptr;
ZnNameRef Znoptionkeydownname = nullptr;
ZnNameRef Znpastekeyname = nullptr;
ZnNameRef Znplaypausedname = nullptr;
ZnNameRef Znplayratechangedname = nullptr;
ZnNameRef Znplaystartedname = nullptr;
ZnNameRef Znplaystoppedname = nullptr;
ZnNameRef Znposturlname = nullptr;
// The "preOpen" messages have a capital O. There are four, for background, card, control and
// stack; "openField" has no counterpart among them.
ZnNameRef Znpreopenbackgroundname = nullptr;
ZnNameRef Znpreopencardname = nullptr;
ZnNameRef Znpreopencontrolname = nullptr;
ZnNameRef Znpreopenstackname = nullptr;
ZnNameRef Znpropertychangedname = nullptr;
ZnNameRef Znputurlname = nullptr;
ZnNameRef Znqtdebugstrname = nullptr;
ZnNameRef Znrawkeydownname = nullptr;
ZnNameRef Znrawkeyupname = nullptr;
ZnNameRef Znrelaunchname = nullptr;
ZnNameRef Znreleasestackname = nullptr;
ZnNameRef Znreloadstackname = nullptr;
ZnNameRef Znresizecontrolname = nullptr;
// "resizeControlEnded" and "resizeControlStarted" stand beside the plain "resizeControl", three
// separate messages whose texts share the same start.
ZnNameRef Znresizecontrolendedname = nullptr;
ZnNameRef Znresizecontrolstartedname = nullptr;
ZnNameRef Znresizestackname = nullptr;
ZnNameRef Znresolutionerrorname = nullptr;
ZnNameRef Znresumename = nullptr;
ZnNameRef Znresumestackname = nullptr;
ZnNameRef Znreturninfieldname = nullptr;
ZnNameRef Znreturnkeyname = nullptr;
ZnNameRef Znsavestackrequestname = nullptr;
ZnNameRef Znscriptparsingerrorname = nullptr;
ZnNameRef Znscriptexecutionerrorname = nullptr;
ZnNameRef Znscrollbarbeginningname = nullptr;
ZnNameRef Znscrollbardragname = nullptr;
ZnNameRef Znscrollbarendname = nullptr;
// The directions are shortened in the text as well: "scrollbarLineDec" and "scrollbarLineInc", and
// the same for the page pair.
ZnNameRef Znscrollbarlinedecname = nullptr;
ZnNameRef Znscrollbarlineincname = nullptr;
ZnNameRef Znscrollbarpagedecname = nullptr;
ZnNameRef Znscrollbarpageincname = nullptr;
ZnNameRef Znselectedobjectchangedname = nullptr;
ZnNameRef Znselectionchangedname = nullptr;
ZnNameRef Znshellname = nullptr;
ZnNameRef Znsignalname = nullptr;
// Written "shutDown" with an inner capital, and "startUp" likewise, although both are often
// written as one word.
ZnNameRef Znshutdownname = nullptr;
ZnNameRef Znshutdownrequestname = nullptr;
ZnNameRef Znsocketerrorname = nullptr;
ZnNameRef Znsocketclosedname = nullptr;
ZnNameRef Znsockettimeoutname = nullptr;
ZnNameRef Znstartupname = nullptr;
ZnNameRef Znsuspendname = nullptr;
ZnNameRef Znsuspendstackname = nullptr;
ZnNameRef Zntabkeyname = nullptr;
ZnNameRef Zntextchangedname = nullptr;
ZnNameRef Zntracename = nullptr;
ZnNameRef Zntracebreakname = nullptr;
ZnNameRef Zntracedonename = nullptr;
ZnNameRef Zntraceerrorname = nullptr;
ZnNameRef Znundochangedname = nullptr;
ZnNameRef Znundokeyname = nullptr;
ZnNameRef Znuniconifystackname = nullptr;
ZnNameRef Znunloadurlname = nullptr;
ZnNameRef Znupdatescreenname = nullptr;
ZnNameRef Znupdatevariablename = nullptr;
// In the clip messages only the media word has a capital: "deleteAudioclip", not
// "deleteAudioClip". The same holds for the three names after it.
ZnNameRef Zndeleteaudioclipname = nullptr;
ZnNameRef Zndeletevideoclipname = nullptr;
ZnNameRef Znnewaudioclipname = nullptr;
ZnNameRef Znnewvideoclipname = nullptr;

// Parenthesised names.
ZnNameRef Znparendefaultname = nullptr;
// The parentheses belong to the text, "(Styled Text)", and so does the space. A comparison with
// the bare words fails.
ZnNameRef Znparenstyledtextname = nullptr;
ZnNameRef Znparenmenuname = nullptr;
ZnNameRef Znparentextname = nullptr;
ZnNameRef Znparenmessagename = nullptr;
ZnNameRef Znparentooltipname = nullptr;
// Last variable and last row. The rows follow the order of the definitions, which lets the two
// lists be checked against each other from top to bottom.
ZnNameRef Znparensystemname = nullptr;

// constinit makes the build fail unless the whole table is a constant, so it is complete before
// any static constructor runs. The rows are const, but the variables they point to can still be
// written. kZnConstantNameCount has to change with the rows: one row too many does not compile,
// while one too few leaves a last entry with null pointers. Nothing ties a text to its variable
// except standing in the same row, so two exchanged texts would still compile.
constinit const ZnConstantNameEntry kZnConstantNameTable[kZnConstantNameCount] = {
    // Variables and common words.
    {&Znmsgname, "msg"},
    {&Zneachname, "each"},
    {&Znitname, "it"},
    {&Zncancelname, "Cancel"},
    {&Znhelveticaname, "Helvetica"},
    {&Znwin32name, "Win32"},
    {&Znversionname, kZnEngineVersionText},
    {&Znmetadataname, "metadata"},
    {&Znrunsname, "runs"},
    {&Znstylename, "style"},
    {&Zndownname, "down"},
    {&Znupname, "up"},
    {&Znemptyname, "empty"},
    // Clipboard and text formats.
    {&Znfilesname, "files"},
    {&Znimagename, "image"},
    {&Znobjectsname, "objects"},
    {&Znprivatename, "private"},
    {&Zntextname, "text"},
    {&Znstylesname, "styles"},
    {&Znstyledtextname, "styledtext"},
    {&Znrtftextname, "rtftext"},
    {&Znhtmltextname, "htmltext"},
    {&Znpngname, "png"},
    {&Zngifname, "gif"},
    {&Znjpegname, "jpeg"},
    {&Znwindowsbitmapname, "windows bitmap"},
    {&Znwindowsmetafilename, "windows metafile"},
    {&Znwindowsenhancedmetafilename, "windows enhanced metafile"},
    {&Znrtfname, "rtf"},
    {&Znhtmlname, "html"},
    // Environment names.
    {&Znbrowsername, "browser"},
    {&Zncommandlinename, "command line"},
    {&Zndevelopmentname, "development"},
    {&Zndevelopmentcommandlinename, "development command line"},
    {&Znhelperapplicationname, "helper application"},
    {&Zninstallername, "installer"},
    {&Znmobilename, "mobile"},
    {&Znplayername, "player"},
    {&Znservername, "server"},
    {&Znstandaloneapplicationname, "standalone application"},
    // Further words.
    {&Znallname, "all"},
    {&Znautokeyname, "autokey"},
    {&Zndiskname, "disk"},
    {&Znactivatename, "activate"},
    {&Znhighlevelname, "highlevel"},
    {&Znsystemname, "system"},
    // Character sets.
    {&Znansiname, "ansi"},
    {&Znarabicname, "arabic"},
    {&Znbulgarianname, "bulgarian"},
    {&Znchinesename, "chinese"},
    {&Znenglishname, "english"},
    {&Zngreekname, "greek"},
    {&Znhebrewname, "hebrew"},
    {&Znjapanesename, "japanese"},
    {&Znkoreanname, "korean"},
    {&Znlithuanianname, "lithuanian"},
    {&Znpolishname, "polish"},
    {&Znromanname, "roman"},
    {&Znrussianname, "russian"},
    {&Znsimplechinesename, "simpleChinese"},
    {&Znthainame, "thai"},
    {&Znturkishname, "turkish"},
    {&Znukrainianname, "ukrainian"},
    {&Znunicodename, "unicode"},
    {&Znutf8name, "utf8"},
    {&Znvietnamesename, "vietnamese"},
    // Further words.
    {&Znwname, "w"},
    {&Znasteriskname, "*"},
    // Text styles.
    {&Znplainname, "plain"},
    {&Znboldname, "bold"},
    {&Znitalicname, "italic"},
    {&Znbolditalicname, "bold-italic"},
    {&Znunknownname, "unknown"},
    // Processors and platforms.
    {&Znx86name, "x86"},
    {&Znx8664name, "x86_64"},
    {&Znmotorolapowerpcname, "Motorola PowerPC"},
    {&Zni386name, "i386"},
    {&Znarmname, "ARM"},
    {&Znarm64name, "arm64"},
    {&Znlocalmacname, "local Mac"},
    {&Znlocalwin32name, "local Win32"},
    {&Znandroidname, "android"},
    {&Zniphonename, "iphone"},
    {&Znwincename, "wince"},
    {&Znmacosname, "Mac OS"},
    {&Znwin32familyname, "Win32"},
    {&Zndonename, "done"},
    // Screen visual classes.
    {&Znstaticgrayname, "StaticGray"},
    {&Zngrayscalename, "GrayScale"},
    {&Znstaticcolorname, "StaticColor"},
    {&Znpseudocolorname, "PseudoColor"},
    {&Zntruecolorname, "TrueColor"},
    {&Zndirectcolorname, "DirectColor"},
    // Further words.
    {&Znboundsname, "bounds"},
    {&Znpixelsname, "pixels"},
    {&Znopaquepixelsname, "opaque pixels"},
    // Special folders.
    {&Zndesktopname, "desktop"},
    {&Zndocumentsname, "documents"},
    {&Znenginename, "engine"},
    {&Znresourcesname, "resources"},
    {&Znfontsname, "fonts"},
    {&Znhomename, "home"},
    {&Znstartname, "start"},
    {&Zntemporaryname, "temporary"},
    {&Znsupportname, "support"},
    {&Znapplename, "Apple"},
    {&Zncontrolname, "Control"},
    {&Znextensionname, "Extension"},
    {&Znpreferencesname, "Preferences"},
    // Message results.
    {&Znunhandledname, "unhandled"},
    {&Znhandledname, "handled"},
    {&Znpassedname, "passed"},
    // Dialog names and kinds.
    {&Znpagesetupdialogname, "Page Setup Dialog"},
    {&Znpagesetupname, "pagesetup"},
    {&Znprintdialogname, "Print Dialog"},
    {&Znprintername, "printer"},
    {&Zncolorchoosername, "Color Chooser"},
    {&Zncolorname, "color"},
    {&Znfileselectorname, "File Selector"},
    {&Znfilename, "file"},
    {&Znfoldername, "folder"},
    {&Znfoldersname, "folders"},
    {&Znanswerdialogname, "Answer Dialog"},
    {&Znaskdialogname, "Ask Dialog"},
    {&Znclearname, "clear"},
    {&Zneffectname, "effect"},
    {&Znerrorname, "error"},
    {&Zninformationname, "information"},
    {&Znpasswordname, "password"},
    {&Znprogramname, "program"},
    {&Znquestionname, "question"},
    {&Znrecordname, "record"},
    {&Zntitledname, "titled"},
    {&Znwarningname, "warning"},
    {&Znmessageboxname, "Message Box"},
    {&Znhypercardimportstatusname, "HyperCard Import Status"},
    // Message names.
    {&Znappleeventname, "appleEvent"},
    {&Znarrowkeyname, "arrowKey"},
    {&Znasserterrorname, "assertError"},
    {&Znbackspacekeyname, "backspaceKey"},
    {&Znclosebackgroundname, "closeBackground"},
    {&Znclosecardname, "closeCard"},
    {&Znclosecontrolname, "closeControl"},
    {&Znclosefieldname, "closeField"},
    {&Znclosestackname, "closeStack"},
    {&Znclosestackrequestname, "closeStackRequest"},
    {&Zncolorchangedname, "colorChanged"},
    {&Zncommandkeydownname, "commandKeyDown"},
    {&Zncontrolkeydownname, "controlKeyDown"},
    {&Zncopykeyname, "copyKey"},
    {&Zncurrenttimechangedname, "currentTimeChanged"},
    {&Zncutkeyname, "cutKey"},
    {&Zndebugstrname, "debugStr"},
    {&Zndeletebackgroundname, "deleteBackground"},
    {&Zndeletebuttonname, "deleteButton"},
    {&Zndeletecardname, "deleteCard"},
    {&Zndeleteepsname, "deleteEPS"},
    {&Zndeletefieldname, "deleteField"},
    {&Zndeletegraphicname, "deleteGraphic"},
    {&Zndeletegroupname, "deleteGroup"},
    {&Zndeleteimagename, "deleteImage"},
    {&Zndeletekeyname, "deleteKey"},
    {&Zndeletescrollbarname, "deleteScrollbar"},
    {&Zndeleteplayername, "deletePlayer"},
    {&Zndeletestackname, "deleteStack"},
    {&Zndeletewidgetname, "deleteWidget"},
    {&Zndeleteurlname, "deleteURL"},
    {&Zndesktopchangedname, "desktopChanged"},
    {&Zndragdropname, "dragDrop"},
    {&Zndragendname, "dragEnd"},
    {&Zndragentername, "dragEnter"},
    {&Zndragleavename, "dragLeave"},
    {&Zndragmovename, "dragMove"},
    {&Zndragstartname, "dragStart"},
    {&Zneditscriptname, "editScript"},
    {&Znenterinfieldname, "enterInField"},
    {&Znenterkeyname, "enterKey"},
    {&Znerrordialogname, "errorDialog"},
    {&Znescapekeyname, "escapeKey"},
    {&Znevalname, "eval"},
    {&Znexitfieldname, "exitField"},
    {&Znfocusinname, "focusIn"},
    {&Znfocusoutname, "focusOut"},
    {&Znfunctionkeyname, "functionKey"},
    {&Zngetcachedurlsname, "getCachedURLs"},
    {&Zngeturlname, "getURL"},
    {&Zngeturlstatusname, "getURLStatus"},
    {&Zngradienteditendedname, "gradientEditEnded"},
    {&Zngradienteditstartedname, "gradientEditStarted"},
    {&Znhelpname, "help"},
    {&Znhotspotclickedname, "hotSpotClicked"},
    {&Zniconmenupickname, "iconMenuPick"},
    {&Zniconmenuopeningname, "iconMenuOpening"},
    {&Znstatusiconmenupickname, "statusIconMenuPick"},
    {&Znstatusiconmenuopeningname, "statusIconMenuOpening"},
    {&Znstatusiconclickname, "statusIconClick"},
    {&Znstatusicondoubleclickname, "statusIconDoubleClick"},
    {&Zniconifystackname, "iconifyStack"},
    {&Znidchangedname, "idChanged"},
    {&Znidlename, "idle"},
    {&Zninternalname, "internal"},
    {&Zninternal2name, "internal2"},
    {&Zninternal3name, "internal3"},
    {&Znkeydownname, "keyDown"},
    {&Znkeyupname, "keyUp"},
    {&Znkeyboardactivatedname, "keyboardActivated"},
    {&Znkeyboarddeactivatedname, "keyboardDeactivated"},
    {&Znlibrarystackname, "libraryStack"},
    {&Znlinkclickedname, "linkClicked"},
    {&Znloadurlname, "loadURL"},
    {&Znmainstackchangedname, "mainStackChanged"},
    {&Znmainstackschangedname, "_mainStacksChanged"},
    {&Znmenupickname, "menuPick"},
    {&Znmessagename, "message"},
    {&Znmessagehandledname, "messageHandled"},
    {&Znmessagenothandledname, "messageNotHandled"},
    {&Znmousedoubledownname, "mouseDoubleDown"},
    {&Znmousedoubleupname, "mouseDoubleUp"},
    {&Znmousedownname, "mouseDown"},
    {&Znmousedowninbackdropname, "mouseDownInBackdrop"},
    {&Znmouseentername, "mouseEnter"},
    {&Znmouseleavename, "mouseLeave"},
    {&Znmousemovename, "mouseMove"},
    {&Znmousereleasename, "mouseRelease"},
    {&Znmousestilldownname, "mouseStillDown"},
    {&Znmouseupname, "mouseUp"},
    {&Znmouseupinbackdropname, "mouseUpInBackdrop"},
    {&Znmousewithinname, "mouseWithin"},
    {&Znmovecontrolname, "moveControl"},
    {&Znmovestackname, "moveStack"},
    {&Znmovestoppedname, "moveStopped"},
    {&Znmovietouchedname, "movieTouched"},
    {&Znnamechangedname, "nameChanged"},
    {&Znnewbackgroundname, "newBackground"},
    {&Znnewcardname, "newCard"},
    {&Znnewstackname, "newStack"},
    {&Znnewtoolname, "newTool"},
    {&Znnodechangedname, "nodeChanged"},
    {&Znobjectselectionendedname, "objectSelectionEnded"},
    {&Znobjectselectionstartedname, "objectSelectionStarted"},
    {&Znopenbackgroundname, "openBackground"},
    {&Znopencardname, "openCard"},
    {&Znopencontrolname, "openControl"},
    {&Znopenfieldname, "openField"},
    {&Znopenstackname, "openStack"},
    {&Znoptionkeydownname, "optionKeyDown"},
    {&Znpastekeyname, "pasteKey"},
    {&Znplaypausedname, "playPaused"},
    {&Znplayratechangedname, "playRateChanged"},
    {&Znplaystartedname, "playStarted"},
    {&Znplaystoppedname, "playStopped"},
    {&Znposturlname, "postURL"},
    {&Znpreopenbackgroundname, "preOpenBackground"},
    {&Znpreopencardname, "preOpenCard"},
    {&Znpreopencontrolname, "preOpenControl"},
    {&Znpreopenstackname, "preOpenStack"},
    {&Znpropertychangedname, "propertyChanged"},
    {&Znputurlname, "putURL"},
    {&Znqtdebugstrname, "QTDebugStr"},
    {&Znrawkeydownname, "rawKeyDown"},
    {&Znrawkeyupname, "rawKeyUp"},
    {&Znrelaunchname, "relaunch"},
    {&Znreleasestackname, "releaseStack"},
    {&Znreloadstackname, "reloadStack"},
    {&Znresizecontrolname, "resizeControl"},
    {&Znresizecontrolendedname, "resizeControlEnded"},
    {&Znresizecontrolstartedname, "resizeControlStarted"},
    {&Znresizestackname, "resizeStack"},
    {&Znresolutionerrorname, "resolutionError"},
    {&Znresumename, "resume"},
    {&Znresumestackname, "resumeStack"},
    {&Znreturninfieldname, "returnInField"},
    {&Znreturnkeyname, "returnKey"},
    {&Znsavestackrequestname, "saveStackRequest"},
    {&Znscriptparsingerrorname, "scriptParsingError"},
    {&Znscriptexecutionerrorname, "scriptExecutionError"},
    {&Znscrollbarbeginningname, "scrollbarBeginning"},
    {&Znscrollbardragname, "scrollbarDrag"},
    {&Znscrollbarendname, "scrollbarEnd"},
    {&Znscrollbarlinedecname, "scrollbarLineDec"},
    {&Znscrollbarlineincname, "scrollbarLineInc"},
    {&Znscrollbarpagedecname, "scrollbarPageDec"},
    {&Znscrollbarpageincname, "scrollbarPageInc"},
    {&Znselectedobjectchangedname, "selectedObjectChanged"},
    {&Znselectionchangedname, "selectionChanged"},
    {&Znshellname, "shell"},
    {&Znsignalname, "signal"},
    {&Znshutdownname, "shutDown"},
    {&Znshutdownrequestname, "shutDownRequest"},
    {&Znsocketerrorname, "socketError"},
    {&Znsocketclosedname, "socketClosed"},
    {&Znsockettimeoutname, "socketTimeout"},
    {&Znstartupname, "startUp"},
    {&Znsuspendname, "suspend"},
    {&Znsuspendstackname, "suspendStack"},
    {&Zntabkeyname, "tabKey"},
    {&Zntextchangedname, "textChanged"},
    {&Zntracename, "trace"},
    {&Zntracebreakname, "traceBreak"},
    {&Zntracedonename, "traceDone"},
    {&Zntraceerrorname, "traceError"},
    {&Znundochangedname, "undoChanged"},
    {&Znundokeyname, "undoKey"},
    {&Znuniconifystackname, "uniconifyStack"},
    {&Znunloadurlname, "unloadURL"},
    {&Znupdatescreenname, "updateScreen"},
    {&Znupdatevariablename, "updateVariable"},
    {&Zndeleteaudioclipname, "deleteAudioclip"},
    {&Zndeletevideoclipname, "deleteVideoclip"},
    {&Znnewaudioclipname, "newAudioclip"},
    {&Znnewvideoclipname, "newVideoclip"},
    // Parenthesised names.
    {&Znparendefaultname, "(Default)"},
    {&Znparenstyledtextname, "(Styled Text)"},
    {&Znparenmenuname, "(Menu)"},
    {&Znparentextname, "(Text)"},
    {&Znparenmessagename, "(Message)"},
    {&Znparentooltipname, "(Tooltip)"},
    {&Znparensystemname, "(System)"},
};
