/*
 * Recognises statements, declarations, constants and calls of classic Basic that the language
 * refuses, and gives back either the name to show for them or the key of the message that explains
 * them. Each public function takes the source by const reference and looks at words by their
 * offset from the cursor, ahead or behind, so asking does not consume anything. An empty result,
 * or a record left as constructed, means that nothing was recognised. The functions share only
 * constant tables and keep no state between calls, but some rest on knowledge of the caller's,
 * such as that a name is undeclared.
 */
#include "compiler/translator/classicstatements.h"

#include <cctype>
#include <string_view>

#include "compiler/context/keywords.h"
#include "foundation/strings.h"

namespace zantro::classic {

namespace {

// Statements that take a file number ("Print #1, ..."): a "#" never begins an expression, so the
// shape is classic whatever the word names in the program.
struct FileStatement {
    // Compared without regard to letter case, so the lower-case spelling here is only a convention
    // of the table.
    std::string_view word;
    // The name reported to the user. It carries the "#" for some statements and not for others, so
    // it can't be derived from the word: "print" gives "Print #", but "lock" gives "Lock".
    const char* statement;
};
// Consulted only after the next word has proved to be "#", and only for a first word that has no
// keyword number of its own. That is why Get is absent: it arrives as BK_GET and is answered in
// the switch of statementAt.
constexpr FileStatement kFileStatements[] = {
    {"print", "Print #"}, {"input", "Input #"}, {"write", "Write #"}, {"put", "Put"},
    {"seek", "Seek"},     {"lock", "Lock"},     {"unlock", "Unlock"}, {"width", "Width #"},
    {"close", "Close"},
};

// Statements written as a call of a procedure; they count only when the program declares nothing of
// the name (a class of its own may well have a Close or an Open).
constexpr std::string_view kProcedureLike[] = {
    "Open",     "Close",    "Reset",   "GoSub",      "Return",      "LSet",        "RSet",
    "Kill",     "MkDir",    "RmDir",   "ChDir",      "ChDrive",     "FileCopy",    "Name",
    "SetAttr",  "SendKeys", "AppActivate", "SaveSetting", "DeleteSetting", "Unload", "Seek",
    "Lock",     "Unlock",   "Put",     "Width",    "Load",   "Get",
};

// The Def statements that give names by their first letter a type.
constexpr std::string_view kDefTypes[] = {"DefBool", "DefByte", "DefCur", "DefDate", "DefDbl", "DefDec",
                                          "DefInt",  "DefLng",  "DefLngLng", "DefLngPtr", "DefObj",
                                          "DefSng",  "DefStr",  "DefVar"};

// Classic's named constants of what the language does not have, by the message that says what to write:
// Show's modal argument, the values of MousePointer and ScaleMode, of BackStyle, Align, a TextBox's
// ScrollBars and Appearance, of dragging controls, of drawing on a form (DrawMode, DrawStyle, the patterns of
// FillStyle, a Shape's BorderStyle), the Clipboard's formats, RightToLeft, LoadResPicture's kinds,
// App.LogEvent's, StartUpPosition's, ZOrder's, PopupMenu's and those of the links between programs (DDE), a
// ListBox's Style, an MDI form's Arrange, PaintPicture's raster operations, the Printer's, App's StartMode and
// LogMode, the pictures', a button's Style, IMEMode's, the Calendar's, the Data control's, the OLE container's,
// a UserControl's and a menu's numbered Shortcut.
// Where the language has the feature its constants are defined with classic's values (vbShapeCircle).
struct RefusedConstant {
    // The full name of the constant; the lookup compares whole words without regard to case, so a
    // prefix such as "vbOLE" would match nothing but itself.
    std::string_view name;
    // Key of the message, not its text. Many rows point to the same literal, which lives as long
    // as the program, so the raw pointer needs no owner.
    const char* key;
};
// The keys are named once here and the table below refers to them by identifier: a misspelt
// identifier stops the build, while a misspelt literal in one row would pass unnoticed.
constexpr const char* kModal = "GLOBAL::UNSUPPORTED_MODAL_CONSTANT";
constexpr const char* kPointer = "GLOBAL::UNSUPPORTED_POINTER_CONSTANT";
constexpr const char* kScale = "GLOBAL::UNSUPPORTED_SCALE_CONSTANT";
constexpr const char* kBackStyle = "GLOBAL::UNSUPPORTED_BACKSTYLE_CONSTANT";
constexpr const char* kAlign = "GLOBAL::UNSUPPORTED_ALIGN_CONSTANT";
// Takes vbHorizontal and vbVertical; the similar vbHorizontalLine and vbVerticalLine are fill
// patterns and belong to kDrawing.
constexpr const char* kScrollBars = "GLOBAL::UNSUPPORTED_SCROLLBARS_CONSTANT";
constexpr const char* kAppearance = "GLOBAL::UNSUPPORTED_APPEARANCE_CONSTANT";
// Covers dragging of both kinds, so vbOLEDragManual, vbOLEDropNone and their like are listed under
// this key and not under kOle.
constexpr const char* kDrag = "GLOBAL::UNSUPPORTED_DRAG_CONSTANT";
constexpr const char* kDrawing = "GLOBAL::UNSUPPORTED_DRAWING_CONSTANT";
constexpr const char* kClipboard = "GLOBAL::UNSUPPORTED_CLIPBOARD_CONSTANT";
constexpr const char* kRightToLeft = "GLOBAL::UNSUPPORTED_RIGHTTOLEFT_CONSTANT";
constexpr const char* kResource = "GLOBAL::UNSUPPORTED_RESOURCE_CONSTANT";
// Only the event types (vbLogEventTypeError and the like). The log modes such as vbLogAuto and
// vbLogToFile go with kApp.
constexpr const char* kLogEvent = "GLOBAL::UNSUPPORTED_LOGEVENT_CONSTANT";
constexpr const char* kStartUp = "GLOBAL::UNSUPPORTED_STARTUP_CONSTANT";
constexpr const char* kZOrder = "GLOBAL::UNSUPPORTED_ZORDER_CONSTANT";
constexpr const char* kPopupMenu = "GLOBAL::UNSUPPORTED_POPUPMENU_CONSTANT";
constexpr const char* kLink = "GLOBAL::UNSUPPORTED_LINK_CONSTANT";
constexpr const char* kListStyle = "GLOBAL::UNSUPPORTED_LISTSTYLE_CONSTANT";
constexpr const char* kArrange = "GLOBAL::UNSUPPORTED_ARRANGE_CONSTANT";
constexpr const char* kRasterOp = "GLOBAL::UNSUPPORTED_RASTEROP_CONSTANT";
constexpr const char* kPrinter = "GLOBAL::UNSUPPORTED_PRINTER_CONSTANT";
constexpr const char* kApp = "GLOBAL::UNSUPPORTED_APPMODE_CONSTANT";
constexpr const char* kPicture = "GLOBAL::UNSUPPORTED_PICTURE_CONSTANT";
constexpr const char* kButtonStyle = "GLOBAL::UNSUPPORTED_BUTTONSTYLE_CONSTANT";
constexpr const char* kIme = "GLOBAL::UNSUPPORTED_IME_CONSTANT";
constexpr const char* kCalendar = "GLOBAL::UNSUPPORTED_CALENDAR_CONSTANT";
constexpr const char* kData = "GLOBAL::UNSUPPORTED_DATA_CONSTANT";
constexpr const char* kOle = "GLOBAL::UNSUPPORTED_OLE_CONSTANT";
constexpr const char* kUserControl = "GLOBAL::UNSUPPORTED_USERCONTROL_CONSTANT";
constexpr const char* kShortcut = "GLOBAL::UNSUPPORTED_SHORTCUT_CONSTANT";
// Searched from top to bottom by classicFunctionRefusalAt, where the first equal name wins. The
// order of the rows therefore matters only if a name is entered twice, and then the later row is
// never reached. A new row needs just the name and one of the keys above.
constexpr RefusedConstant kRefusedConstants[] = {
    {"vbModal", kModal},           {"vbModeless", kModal},
    {"vbDefault", kPointer},       {"vbArrow", kPointer},          {"vbCrosshair", kPointer},
    {"vbIbeam", kPointer},         {"vbIconPointer", kPointer},    {"vbSizePointer", kPointer},
    {"vbSizeNESW", kPointer},      {"vbSizeNS", kPointer},         {"vbSizeNWSE", kPointer},
    {"vbSizeWE", kPointer},        {"vbUpArrow", kPointer},        {"vbHourglass", kPointer},
    {"vbNoDrop", kPointer},        {"vbArrowHourglass", kPointer}, {"vbArrowQuestion", kPointer},
    {"vbSizeAll", kPointer},       {"vbCustom", kPointer},
    {"vbUser", kScale},            {"vbTwips", kScale},            {"vbPoints", kScale},
    {"vbPixels", kScale},          {"vbCharacters", kScale},       {"vbInches", kScale},
    {"vbMillimeters", kScale},     {"vbCentimeters", kScale},      {"vbHimetric", kScale},
    {"vbContainerPosition", kScale}, {"vbContainerSize", kScale},
    {"vbTransparent", kBackStyle}, {"vbOpaque", kBackStyle},
    {"vbAlignNone", kAlign},       {"vbAlignTop", kAlign},         {"vbAlignBottom", kAlign},
    {"vbAlignLeft", kAlign},       {"vbAlignRight", kAlign},
    {"vbSBNone", kScrollBars},     {"vbHorizontal", kScrollBars},  {"vbVertical", kScrollBars},
    {"vbBoth", kScrollBars},
    {"vbFlat", kAppearance},       {"vb3D", kAppearance},
    {"vbEnter", kDrag},            {"vbLeave", kDrag},             {"vbOver", kDrag},
    {"vbManual", kDrag},           {"vbAutomatic", kDrag},         {"vbBeginDrag", kDrag},
    {"vbEndDrag", kDrag},          {"vbOLEDragManual", kDrag},     {"vbOLEDragAutomatic", kDrag},
    {"vbOLEDropNone", kDrag},      {"vbOLEDropManual", kDrag},     {"vbOLEDropAutomatic", kDrag},
    {"vbDropEffectNone", kDrag},   {"vbDropEffectCopy", kDrag},    {"vbDropEffectMove", kDrag},
    {"vbDropEffectScroll", kDrag},
    {"vbSolid", kDrawing},         {"vbDash", kDrawing},           {"vbDot", kDrawing},
    {"vbDashDot", kDrawing},       {"vbDashDotDot", kDrawing},     {"vbInvisible", kDrawing},
    {"vbInsideSolid", kDrawing},   {"vbBSSolid", kDrawing},        {"vbBSDash", kDrawing},
    {"vbBSDot", kDrawing},         {"vbBSDashDot", kDrawing},      {"vbBSDashDotDot", kDrawing},
    {"vbBSInsideSolid", kDrawing}, {"vbHorizontalLine", kDrawing}, {"vbVerticalLine", kDrawing},
    {"vbUpwardDiagonal", kDrawing}, {"vbDownwardDiagonal", kDrawing}, {"vbCross", kDrawing},
    {"vbDiagonalCross", kDrawing}, {"vbBlackness", kDrawing},      {"vbNotMergePen", kDrawing},
    {"vbMaskNotPen", kDrawing},    {"vbNotCopyPen", kDrawing},     {"vbMaskPenNot", kDrawing},
    {"vbInvert", kDrawing},        {"vbXorPen", kDrawing},         {"vbNotMaskPen", kDrawing},
    {"vbMaskPen", kDrawing},       {"vbNotXorPen", kDrawing},      {"vbNop", kDrawing},
    {"vbMergeNotPen", kDrawing},   {"vbCopyPen", kDrawing},        {"vbMergePenNot", kDrawing},
    {"vbMergePen", kDrawing},      {"vbWhiteness", kDrawing},
    {"vbCFLink", kClipboard},      {"vbCFRTF", kClipboard},        {"vbCFText", kClipboard},
    {"vbCFBitmap", kClipboard},    {"vbCFMetafile", kClipboard},   {"vbCFDIB", kClipboard},
    {"vbCFPalette", kClipboard},   {"vbCFEMetafile", kClipboard},  {"vbCFFiles", kClipboard},
    {"vbRightToLeft", kRightToLeft},
    {"vbResBitmap", kResource},    {"vbResIcon", kResource},       {"vbResCursor", kResource},
    {"vbLogEventTypeError", kLogEvent}, {"vbLogEventTypeWarning", kLogEvent},
    {"vbLogEventTypeInformation", kLogEvent},
    {"vbStartUpManual", kStartUp}, {"vbStartUpOwner", kStartUp},   {"vbStartUpScreen", kStartUp},
    {"vbStartUpWindowsDefault", kStartUp},
    {"vbBringToFront", kZOrder},   {"vbSendToBack", kZOrder},
    {"vbPopupMenuLeftAlign", kPopupMenu}, {"vbPopupMenuCenterAlign", kPopupMenu},
    {"vbPopupMenuRightAlign", kPopupMenu}, {"vbPopupMenuLeftButton", kPopupMenu},
    {"vbPopupMenuRightButton", kPopupMenu},
    {"vbLinkNone", kLink},         {"vbLinkSource", kLink},        {"vbLinkAutomatic", kLink},
    {"vbLinkManual", kLink},       {"vbLinkNotify", kLink},
    {"vbWrongFormat", kLink},      {"vbDDESourceClosed", kLink},   {"vbTooManyLinks", kLink},
    {"vbDataTransferFailed", kLink},
    {"vbListBoxStandard", kListStyle}, {"vbListBoxCheckbox", kListStyle},
    {"vbCascade", kArrange}, {"vbTileHorizontal", kArrange}, {"vbTileVertical", kArrange},
    {"vbArrangeIcons", kArrange},
    {"vbDstInvert", kRasterOp}, {"vbMergeCopy", kRasterOp}, {"vbMergePaint", kRasterOp},
    {"vbNotSrcCopy", kRasterOp}, {"vbNotSrcErase", kRasterOp}, {"vbPatCopy", kRasterOp},
    {"vbPatInvert", kRasterOp}, {"vbPatPaint", kRasterOp}, {"vbSrcAnd", kRasterOp}, {"vbSrcCopy", kRasterOp},
    {"vbSrcErase", kRasterOp}, {"vbSrcInvert", kRasterOp}, {"vbSrcPaint", kRasterOp},
    {"vbPRCMMonochrome", kPrinter}, {"vbPRCMColor", kPrinter}, {"vbPRDPSimplex", kPrinter},
    {"vbPRDPHorizontal", kPrinter}, {"vbPRDPVertical", kPrinter}, {"vbPRORPortrait", kPrinter},
    {"vbPRORLandscape", kPrinter}, {"vbPRPQDraft", kPrinter}, {"vbPRPQLow", kPrinter},
    {"vbPRPQMedium", kPrinter}, {"vbPRPQHigh", kPrinter}, {"vbPRBNUpper", kPrinter}, {"vbPRBNLower", kPrinter},
    {"vbPRBNMiddle", kPrinter}, {"vbPRBNManual", kPrinter}, {"vbPRBNEnvelope", kPrinter},
    {"vbPRBNEnvManual", kPrinter}, {"vbPRBNAuto", kPrinter}, {"vbPRBNTractor", kPrinter},
    {"vbPRBNSmallFmt", kPrinter}, {"vbPRBNLargeFmt", kPrinter}, {"vbPRBNLargeCapacity", kPrinter},
    {"vbPRBNCassette", kPrinter}, {"vbPRPSLetter", kPrinter}, {"vbPRPSLetterSmall", kPrinter},
    {"vbPRPSTabloid", kPrinter}, {"vbPRPSLedger", kPrinter}, {"vbPRPSLegal", kPrinter},
    {"vbPRPSStatement", kPrinter}, {"vbPRPSExecutive", kPrinter}, {"vbPRPSA3", kPrinter},
    {"vbPRPSA4", kPrinter}, {"vbPRPSA4Small", kPrinter}, {"vbPRPSA5", kPrinter}, {"vbPRPSB4", kPrinter},
    {"vbPRPSB5", kPrinter}, {"vbPRPSFolio", kPrinter}, {"vbPRPSQuarto", kPrinter}, {"vbPRPS10x14", kPrinter},
    {"vbPRPS11x17", kPrinter}, {"vbPRPSNote", kPrinter}, {"vbPRPSEnv9", kPrinter}, {"vbPRPSEnv10", kPrinter},
    {"vbPRPSEnv11", kPrinter}, {"vbPRPSEnv12", kPrinter}, {"vbPRPSEnv14", kPrinter}, {"vbPRPSCSheet", kPrinter},
    {"vbPRPSDSheet", kPrinter}, {"vbPRPSESheet", kPrinter}, {"vbPRPSEnvDL", kPrinter},
    {"vbPRPSEnvC3", kPrinter}, {"vbPRPSEnvC4", kPrinter}, {"vbPRPSEnvC5", kPrinter}, {"vbPRPSEnvC6", kPrinter},
    {"vbPRPSEnvC65", kPrinter}, {"vbPRPSEnvB4", kPrinter}, {"vbPRPSEnvB5", kPrinter}, {"vbPRPSEnvB6", kPrinter},
    {"vbPRPSEnvItaly", kPrinter}, {"vbPRPSEnvMonarch", kPrinter}, {"vbPRPSEnvPersonal", kPrinter},
    {"vbPRPSFanfoldUS", kPrinter}, {"vbPRPSFanfoldStdGerman", kPrinter}, {"vbPRPSFanfoldLglGerman", kPrinter},
    {"vbPRPSUser", kPrinter},
    {"vbSModeStandalone", kApp}, {"vbSModeAutomation", kApp}, {"vbLogAuto", kApp}, {"vbLogOff", kApp},
    {"vbLogToFile", kApp}, {"vbLogToNT", kApp}, {"vbLogOverwrite", kApp}, {"vbLogThreadID", kApp},
    {"vbPicTypeNone", kPicture}, {"vbPicTypeBitmap", kPicture}, {"vbPicTypeMetafile", kPicture},
    {"vbPicTypeIcon", kPicture}, {"vbPicTypeEMetafile", kPicture}, {"vbLPSmall", kPicture},
    {"vbLPLarge", kPicture}, {"vbLPSmallShell", kPicture}, {"vbLPLargeShell", kPicture},
    {"vbLPCustom", kPicture}, {"vbLPDefault", kPicture}, {"vbLPMonochrome", kPicture},
    {"vbLPVGAColor", kPicture}, {"vbLPColor", kPicture}, {"vbPaletteModeHalftone", kPicture},
    {"vbPaletteModeUseZOrder", kPicture}, {"vbPaletteModeCustom", kPicture},
    {"vbPaletteModeContainer", kPicture}, {"vbPaletteModeNone", kPicture}, {"vbPaletteModeObject", kPicture},
    {"vbButtonStandard", kButtonStyle}, {"vbButtonGraphical", kButtonStyle},
    {"vbIMENoOp", kIme}, {"vbIMEOn", kIme}, {"vbIMEOff", kIme}, {"vbIMEDisable", kIme}, {"vbIMEHiragana", kIme},
    {"vbIMEKatakanaDbl", kIme}, {"vbIMEKatakanaSng", kIme}, {"vbIMEAlphaDbl", kIme}, {"vbIMEAlphaSng", kIme},
    {"vbIMEModeNoControl", kIme}, {"vbIMEModeOn", kIme}, {"vbIMEModeOff", kIme}, {"vbIMEModeDisable", kIme},
    {"vbIMEModeHiragana", kIme}, {"vbIMEModeKatakana", kIme}, {"vbIMEModeKatakanaHalf", kIme},
    {"vbIMEModeAlphaFull", kIme}, {"vbIMEModeAlpha", kIme}, {"vbIMEModeHangulFull", kIme},
    {"vbIMEModeHangul", kIme},
    {"vbCalGreg", kCalendar}, {"vbCalHijri", kCalendar},
    {"vbBOFActionMoveFirst", kData}, {"vbBOFActionBOF", kData}, {"vbEOFActionMoveLast", kData},
    {"vbEOFActionEOF", kData}, {"vbEOFActionAddNew", kData}, {"vbDataErrContinue", kData},
    {"vbDataErrDisplay", kData}, {"vbDataActionCancel", kData}, {"vbDataActionMoveFirst", kData},
    {"vbDataActionMovePrevious", kData}, {"vbDataActionMoveNext", kData}, {"vbDataActionMoveLast", kData},
    {"vbDataActionAddNew", kData}, {"vbDataActionUpdate", kData}, {"vbDataActionDelete", kData},
    {"vbDataActionFind", kData}, {"vbDataActionBookmark", kData}, {"vbDataActionClose", kData},
    {"vbDataActionUnload", kData}, {"vbRSTypeTable", kData}, {"vbRSTypeDynaset", kData},
    {"vbRSTypeSnapShot", kData}, {"vbUseDefaultCursor", kData}, {"vbUseODBCCursor", kData},
    {"vbUseServerSideCursor", kData}, {"vbUseJet", kData}, {"vbUseODBC", kData},
    {"vbOLELinked", kOle}, {"vbOLEEmbedded", kOle}, {"vbOLEEither", kOle}, {"vbOLENone", kOle},
    {"vbOLEActivateManual", kOle}, {"vbOLEActivateGetFocus", kOle}, {"vbOLEActivateDoubleclick", kOle},
    {"vbOLEActivateAuto", kOle}, {"vbOLESizeClip", kOle}, {"vbOLESizeStretch", kOle},
    {"vbOLESizeAutoSize", kOle}, {"vbOLESizeZoom", kOle}, {"vbOLEDisplayContent", kOle},
    {"vbOLEDisplayIcon", kOle}, {"vbOLEUpdateAutomatic", kOle}, {"vbOLEUpdateFrozen", kOle},
    {"vbOLEUpdateManual", kOle}, {"vbOLECreateEmbed", kOle}, {"vbOLECreateLink", kOle}, {"vbOLECopy", kOle},
    {"vbOLEPaste", kOle}, {"vbOLEUpdate", kOle}, {"vbOLEActivate", kOle}, {"vbOLEClose", kOle},
    {"vbOLEDelete", kOle}, {"vbOLESaveToFile", kOle}, {"vbOLEReadFromFile", kOle}, {"vbOLEInsertObjDlg", kOle},
    {"vbOLEPasteSpecialDlg", kOle}, {"vbOLEFetchVerbs", kOle}, {"vbOLESaveToOle1File", kOle},
    {"vbOLEChanged", kOle}, {"vbOLESaved", kOle}, {"vbOLEClosed", kOle}, {"vbOLERenamed", kOle},
    {"vbOLEPrimary", kOle}, {"vbOLEShow", kOle}, {"vbOLEOpen", kOle}, {"vbOLEHide", kOle},
    {"vbOLEUIActivate", kOle}, {"vbOLEInPlaceActivate", kOle}, {"vbOLEDiscardUndoState", kOle},
    {"vbAsyncReadSynchronousDownload", kUserControl}, {"vbAsyncReadOfflineOperation", kUserControl},
    {"vbAsyncReadForceUpdate", kUserControl}, {"vbAsyncReadResynchronize", kUserControl},
    {"vbAsyncReadGetFromCacheIfNetFail", kUserControl}, {"vbAsyncStatusCodeError", kUserControl},
    {"vbAsyncStatusCodeFindingResource", kUserControl}, {"vbAsyncStatusCodeConnecting", kUserControl},
    {"vbAsyncStatusCodeRedirecting", kUserControl}, {"vbAsyncStatusCodeBeginDownloadData", kUserControl},
    {"vbAsyncStatusCodeDownloadingData", kUserControl}, {"vbAsyncStatusCodeEndDownloadData", kUserControl},
    {"vbAsyncStatusCodeUsingCachedCopy", kUserControl}, {"vbAsyncStatusCodeSendingRequest", kUserControl},
    {"vbAsyncStatusCodeMIMETypeAvailable", kUserControl},
    {"vbAsyncStatusCodeCacheFileNameAvailable", kUserControl},
    {"vbAsyncStatusCodeBeginSyncOperation", kUserControl}, {"vbAsyncStatusCodeEndSyncOperation", kUserControl},
    {"vbAsyncTypePicture", kUserControl}, {"vbAsyncTypeFile", kUserControl},
    {"vbAsyncTypeByteArray", kUserControl}, {"vbHitResultOutside", kUserControl},
    {"vbHitResultTransparent", kUserControl}, {"vbHitResultClose", kUserControl},
    {"vbHitResultHit", kUserControl}, {"vbNoExtender", kUserControl}, {"vbExtender", kUserControl},
    {"vbCtrlA", kShortcut}, {"vbCtrlB", kShortcut}, {"vbCtrlC", kShortcut}, {"vbCtrlD", kShortcut},
    {"vbCtrlE", kShortcut}, {"vbCtrlF", kShortcut}, {"vbCtrlG", kShortcut}, {"vbCtrlH", kShortcut},
    {"vbCtrlI", kShortcut}, {"vbCtrlJ", kShortcut}, {"vbCtrlK", kShortcut}, {"vbCtrlL", kShortcut},
    {"vbCtrlM", kShortcut}, {"vbCtrlN", kShortcut}, {"vbCtrlO", kShortcut}, {"vbCtrlP", kShortcut},
    {"vbCtrlQ", kShortcut}, {"vbCtrlR", kShortcut}, {"vbCtrlS", kShortcut}, {"vbCtrlT", kShortcut},
    {"vbCtrlU", kShortcut}, {"vbCtrlV", kShortcut}, {"vbCtrlW", kShortcut}, {"vbCtrlX", kShortcut},
    {"vbCtrlY", kShortcut}, {"vbCtrlZ", kShortcut}, {"vbF1", kShortcut}, {"vbF2", kShortcut},
    {"vbF3", kShortcut}, {"vbF4", kShortcut}, {"vbF5", kShortcut}, {"vbF6", kShortcut}, {"vbF7", kShortcut},
    {"vbF8", kShortcut}, {"vbF9", kShortcut}, {"vbF10", kShortcut}, {"vbF11", kShortcut}, {"vbF12", kShortcut},
    {"vbCtrlF1", kShortcut}, {"vbCtrlF2", kShortcut}, {"vbCtrlF3", kShortcut}, {"vbCtrlF4", kShortcut},
    {"vbCtrlF5", kShortcut}, {"vbCtrlF6", kShortcut}, {"vbCtrlF7", kShortcut}, {"vbCtrlF8", kShortcut},
    {"vbCtrlF9", kShortcut}, {"vbCtrlF10", kShortcut}, {"vbCtrlF11", kShortcut}, {"vbCtrlF12", kShortcut},
    {"vbShiftF1", kShortcut}, {"vbShiftF2", kShortcut}, {"vbShiftF3", kShortcut}, {"vbShiftF4", kShortcut},
    {"vbShiftF5", kShortcut}, {"vbShiftF6", kShortcut}, {"vbShiftF7", kShortcut}, {"vbShiftF8", kShortcut},
    {"vbShiftF9", kShortcut}, {"vbShiftF10", kShortcut}, {"vbShiftF11", kShortcut}, {"vbShiftF12", kShortcut},
    {"vbShiftCtrlF1", kShortcut}, {"vbShiftCtrlF2", kShortcut}, {"vbShiftCtrlF3", kShortcut},
    {"vbShiftCtrlF4", kShortcut}, {"vbShiftCtrlF5", kShortcut}, {"vbShiftCtrlF6", kShortcut},
    {"vbShiftCtrlF7", kShortcut}, {"vbShiftCtrlF8", kShortcut}, {"vbShiftCtrlF9", kShortcut},
    {"vbShiftCtrlF10", kShortcut}, {"vbShiftCtrlF11", kShortcut}, {"vbShiftCtrlF12", kShortcut},
    {"vbCtrlIns", kShortcut}, {"vbShiftIns", kShortcut}, {"vbShiftDel", kShortcut}, {"vbAltBksp", kShortcut},
};

// The end test comes first, so a word beyond the end is never fetched and simply doesn't match.
// Callers can thus chain several offsets with && without checking the length of the statement
// themselves.
bool isWord(const cSrc& src, int32_t offset, std::string_view text) {
    return !src.getWordEOWByOffset(offset) && equalsNoCase(src.getWordView(offset), text);
}

// "On n GoTo a, b" and "On n GoSub a, b": the word that follows the index, when one does.
const char* computedJump(const cSrc& src) {
    // Starts at 1 because word 0 is the On itself. The index may be an expression of any length,
    // so it is skipped word by word and not parsed: in "On k + 1 GoSub a, b" the words +, 1 and k
    // are passed over and GoSub is met at offset 4.
    for (int32_t i = 1; !src.getWordEOWByOffset(i); ++i) {
        // GoTo is known by its keyword number, whereas GoSub on the next line is compared by its
        // text.
        if (src.getKeyWordByOffset(i) == BK_GOTO) return "On ... GoTo";
        if (equalsNoCase(src.getWordView(i), "GoSub")) return "On ... GoSub";
    }
    // No jump word before the end. The caller must test for this null before making a std::string
    // of it, since constructing one from a null pointer is undefined.
    return nullptr;
}

}  // namespace

// Decides by the shape of the statement alone, without asking what the program declares. Keywords
// are settled in the switch; a word without a keyword number goes on to the tests for "#" below
// it. The result is the display name of the classic statement, or "" when the words don't form
// one.
std::string statementAt(const cSrc& src) {
    if (src.getWordEOW()) return {};
    switch (src.getKeyWord()) {
    // "Resume Next" is told apart by the second word; everything else, a bare "Resume" or "Resume
    // 10" alike, is reported as "Resume".
    case BK_RESUME: return src.getKeyWordByOffset(1) == BK_NEXT ? "Resume Next" : "Resume";
    case BK_ERROR: return "Error";
    case BK_GET: return "Get";
    // Only an End that stands alone is the statement. With a word after it, as in "End If" or "End
    // Sub", it closes a block and must not be reported.
    case BK_END: return src.getWordEOWByOffset(1) ? "End" : std::string();
    case BK_ON: {
        // Has to be tested before the search for a jump: in "On Error GoTo handler" the search
        // would meet GoTo at offset 2 and report the error handler as "On ... GoTo".
        if (src.getKeyWordByOffset(1) == BK_ERROR) return {};
        const char* jump = computedJump(src);
        return jump ? jump : std::string();
    }
    // The statement that sets the system date ("Date" is a type word, never a variable).
    case BK_X_Date: return src.getKeyWordByOffset(1) == BK_V_EQUAL ? "Date" : std::string();
    // Words without a keyword number, such as Print or Line, leave the switch here and are
    // compared by their text below.
    case -1: break;
    // Any other keyword begins something that is not handled here, so the "#" tests are not tried
    // for it.
    default: return {};
    }
    // Needs a test of its own ahead of the general one, because here the "#" is the third word: in
    // "Line Input #1, s" offset 1 holds Input, and the next check would give up.
    if (isWord(src, 0, "Line") && isWord(src, 1, "Input") && isWord(src, 2, "#")) return "Line Input #";
    // From here on the "#" is certain, which is what makes a table match conclusive. "Close #1" is
    // reported as "Close"; a "Close" without the "#" yields "" here and is left to
    // statementOfUndeclaredName.
    if (!isWord(src, 1, "#")) return {};
    for (const FileStatement& f : kFileStatements) {
        if (equalsNoCase(src.getWordView(), f.word)) return f.statement;
    }
    return {};
}

// Looks at three words in a row and ignores the case of the names, so "err.raise 5" is found as
// well. There is no separate test for an empty statement, because the first isWord already fails
// at the end of the words.
std::string memberStatementAt(const cSrc& src) {
    // The Err object's Raise: the language raises errors with Throw.
    if (isWord(src, 0, "Err") && src.getKeyWordByOffset(1) == BK_V_DOT && isWord(src, 2, "Raise")) return "Err.Raise";
    return {};
}

// The caller must have found out already that the program declares nothing of this name; the
// function doesn't look it up. Called for a declared name, it would report a program's own Close
// or Load as a classic statement.
std::string statementOfUndeclaredName(const cSrc& src) {
    if (src.getWordEOW()) return {};
    // Unlike statementAt this does not ask for the "#": with Line known to be undeclared, the two
    // words are enough.
    if (isWord(src, 0, "Line") && isWord(src, 1, "Input")) return "Line Input #";
    for (std::string_view name : kProcedureLike) {
        // Returns the spelling of the table and not that of the source, so "gosub" is shown as
        // "GoSub".
        if (equalsNoCase(src.getWordView(), name)) return std::string(name);
    }
    return {};
}

// Recognises setting the clock by an assignment, so the word must be followed directly by "=":
// "Time = t" gives "Time", while a Time read inside an expression gives "". Plain Date is missing
// from the list because it has a keyword number and is answered by statementAt.
std::string clockStatementAt(const cSrc& src) {
    if (src.getWordEOW() || src.getKeyWordByOffset(1) != BK_V_EQUAL) return {};
    for (std::string_view name : {"Time", "Time$", "Date$"}) {
        // The whole written word is compared, "$" included. "Time" and "Time$" are therefore
        // separate entries, and the name returned keeps the form the user wrote, apart from its
        // letter case.
        if (equalsNoCase(src.getWrittenWord(), name)) return std::string(name);
    }
    return {};
}

// Returns a message key, unlike the functions above, whose result is a name to show. The functions
// are tried first and then the table of constants: "vbhourglass" gives
// "GLOBAL::UNSUPPORTED_POINTER_CONSTANT". Only the word at the cursor counts; what follows it is
// not examined, and neither is whether the program declares the name.
std::string classicFunctionRefusalAt(const cSrc& src) {
    if (src.getWordEOW()) return {};
    const std::string_view word = src.getWrittenWord();
    if (equalsNoCase(word, "Command") || equalsNoCase(word, "Command$")) return "GLOBAL::UNSUPPORTED_COMMAND";
    if (equalsNoCase(word, "Erl")) return "GLOBAL::UNSUPPORTED_ERL";
    // Error as a word that yields text. The statement of the same name is recognised separately,
    // through BK_ERROR in statementAt.
    if (equalsNoCase(word, "Error") || equalsNoCase(word, "Error$")) return "GLOBAL::UNSUPPORTED_ERROR_TEXT";
    for (const RefusedConstant& c : kRefusedConstants) {
        if (equalsNoCase(word, c.name)) return c.key;
    }
    return {};
}

// For words that begin a declaration. "defint A-Z" gives "DefInt", in the table's spelling; the
// letters after it are not read.
std::string declarationAt(const cSrc& src) {
    if (src.getWordEOW()) return {};
    for (std::string_view name : kDefTypes) {
        if (equalsNoCase(src.getWordView(), name)) return std::string(name);
    }
    // Two words suffice for the match, so the full name is returned even while "Module" is not
    // written yet.
    if (src.getKeyWord() == BK_OPTION && src.getKeyWordByOffset(1) == BK_PRIVATE) return "Option Private Module";
    return {};
}

// Walks over the head of a Declare with one running offset. In Private Declare PtrSafe Function
// Beep Lib "kernel32" the offset goes from 0 past Private, Declare and PtrSafe to 3, where
// Function stands; the name is then at 4, Lib at 5 and the library at 6. Name and library are
// filled in as far as they are written.
LibraryDeclare libraryDeclareAt(const cSrc& src) {
    LibraryDeclare d;
    if (src.getWordEOW()) return d;
    int32_t at = 0;
    const int32_t first = src.getKeyWord();
    // At most one access word is skipped. The offset stays 0 without one, so that Declare is
    // expected as the first word.
    if (first == BK_PRIVATE || first == BK_PUBLIC || first == BK_GLOBAL || first == BK_FRIEND) ++at;
    if (!isWord(src, at, "Declare")) return d;
    ++at;
    // The 64-bit form of later versions.
    if (isWord(src, at, "PtrSafe")) ++at;
    const int32_t kind = src.getKeyWordByOffset(at);
    // Without Sub or Function the record goes back as constructed. So a line that merely starts
    // with a word "Declare", for instance a call of that name, is not taken for a library
    // declaration.
    if (src.getWordEOWByOffset(at) || (kind != BK_SUB && kind != BK_FUNCTION)) return d;
    // Set before the name and the library are read: an unfinished "Declare Sub" already counts as
    // found, and the caller has to reckon with an empty name or library.
    d.found = true;
    d.kind = kind == BK_SUB ? "Sub" : "Function";
    if (!src.getWordEOWByOffset(at + 1)) d.name = std::string(src.getWordView(at + 1));
    // Lib is looked for only directly behind the name, and the word after it must exist. Otherwise
    // the library stays as it was constructed while the rest of the record remains valid.
    if (src.getKeyWordByOffset(at + 2) == BK_LIB && !src.getWordEOWByOffset(at + 3)) {
        std::string_view library = src.getWordView(at + 3);
        // The length is tested first, because front() and back() of an empty view are undefined
        // and a lone quote would otherwise pass as both the opening and the closing one. A word
        // without both quotes is taken over unchanged.
        if (library.size() >= 2 && library.front() == '"' && library.back() == '"') {
            library = library.substr(1, library.size() - 2);
        }
        // Copies the text, so the record doesn't depend on the source whose words were viewed.
        d.library = std::string(library);
    }
    return d;
}

// Meant for a cursor on the word where a statement was expected to end, which is why it also looks
// one word back. It returns a message key together with the text to put into the message; an empty
// record means that there is no special explanation.
StatementEndRefusal statementEndRefusalAt(const cSrc& src) {
    if (src.getWrittenWord() == "*" && equalsNoCase(src.getWrittenWord(-1), "String")) {
        const std::string_view length = src.getWrittenWord(1);
        // In "Dim s As String * 20" the cursor is on "*" and the argument becomes "20". If nothing
        // follows the "*", the message shows "n" in place of the length.
        return {"GLOBAL::UNSUPPORTED_FIXED_STRING", length.empty() ? "n" : std::string(length)};
    }
    if (equalsNoCase(src.getWrittenWord(), "Date")) return {"GLOBAL::UNSUPPORTED_DATE_VALUE", {}};
    return {};
}

// Reads backwards from a member name to the control before its dot and returns that control as
// written plus the call of its Click procedure. "Command1.Value" with the cursor on Value gives
// "Command1" and "Command1_Click"; for an element of a control array, "Command1(2).Value" gives
// "Command1(2)" and "Command1_Click(2)".
ButtonClick buttonClickAt(const cSrc& src) {
    if (src.getWrittenWord(-1) != ".") return {};
    // Offset -1 is the dot, so -2 is the last word of the control: its name, or the ")" that
    // closes an index.
    int32_t first = -2;
    if (src.getWrittenWord(first) == ")") {
        // Goes back to the "(" that matches, counting nested pairs, so an index such as "(pos(3))"
        // is passed as a whole. For "Command1(2)" first runs from -2 over -3 (the 2) to -4 (the
        // bracket).
        for (int depth = 1; depth > 0;) {
            const std::string_view w = src.getWrittenWord(--first);
            // An empty word means that the words ran out before the bracket was matched. Without
            // this exit an unbalanced ")" would keep the loop going.
            if (w.empty()) return {};
            if (w == ")") ++depth;
            if (w == "(") --depth;
        }
        // The loop stops on the "(" itself; the name is one word further back.
        --first;
    }
    const std::string_view name = src.getWrittenWord(first);
    const std::string_view last = src.getWrittenWord(-2);
    if (name.empty() || last.empty()) return {};
    // Spans from the start of the name to the end of the last word by subtracting their pointers,
    // which keeps the index exactly as written, spaces included. This requires both views to point
    // into the same buffer; words held in separate strings would make the subtraction undefined.
    // Without an index both views are the same word and the span is just the name.
    const std::string button(name.data(), static_cast<size_t>(last.data() + last.size() - name.data()));
    // "_Click" goes between the name and the rest, because the index becomes the argument of the
    // procedure: "Command1" + "_Click" + "(2)".
    return {button, std::string(name) + "_Click" + button.substr(name.size())};
}

// Builds the method call to suggest for an Unload statement: "Unload Form1" gives "Form1.Unload".
// It never returns an empty string; whatever isn't a single plain name falls back to "Me.Unload".
std::string unloadCallAt(const cSrc& src) {
    const int32_t at = equalsNoCase(src.getWrittenWord(), "Unload") ? 1 : 0;  // the cursor may be past it
    const std::string_view form = src.getWrittenWord(at);
    // The name counts only when it is the last word. In "Unload Forms(0)" more words follow, so
    // the first one alone would name the wrong thing and the fallback is used. The test for an
    // empty view precedes form[0], which would otherwise read past its end.
    const bool named = !src.getWordEOWByOffset(at) && src.getWordEOWByOffset(at + 1) && !form.empty() &&
                       (std::isalpha(static_cast<unsigned char>(form[0])) || form[0] == '_');
    // Both branches must be string views for the conditional to have one type, and the result
    // becomes a std::string before ".Unload" can be appended.
    return std::string(named ? form : std::string_view("Me")) + ".Unload";
}

}  // namespace zantro::classic
