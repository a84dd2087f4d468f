/*
 * Holds the main window's commands as constant rows and hands them out as read-only spans. The
 * command id ties the tables together: the same number picks a menu row, a toolbar button, a
 * caption, a place in the key order and a run-state row. A change to one command may therefore
 * touch several tables. The two functions at the end answer questions about a single id. Nothing
 * here changes at run time, so no call depends on an earlier one.
 */
#include "ide/window/commandtable.h"

namespace zantro::ide {

namespace {

// Each entry names its popup by id in the second field, and the popup's own row stands before it.
// Language is a popup inside Extras, but no row has CMD_LANGUAGE as its parent, so its entries
// have to come from outside this table. The initialisers are positional: the boolean before the
// key text starts a group, and the two after it are popup and hidden. Swapping those two would
// still compile.
constexpr CommandRow kMenu[] = {
    {CMD_FILE, 0, "File", -1, false, "", true, false},
    {CMD_NEW, CMD_FILE, "New Project", 1, true, "Ctrl+N", false, false},
    {CMD_OPEN, CMD_FILE, "Open Project...", 2, false, "Ctrl+O", false, false},
    {CMD_SAVE, CMD_FILE, "Save Project", 3, true, "Ctrl+S", false, false},
    {CMD_SAVE_AS, CMD_FILE, "Save Project As", -1, false, "", false, false},
    {CMD_CLOSE_ALL, CMD_FILE, "Close All", 4, false, "", false, false},
    {CMD_CREATE_DOC, CMD_FILE, "Create Documentation", 36, true, "", false, true},
    {CMD_COMPILE, CMD_FILE, "Compile Project", 37, true, "", false, false},
    {CMD_EXIT, CMD_FILE, "Exit", -1, true, "Alt+Q", false, false},

    {CMD_EDIT, 0, "Edit", -1, false, "", true, false},
    {CMD_UNDO, CMD_EDIT, "Undo", 9, true, "Ctrl+Z", false, false},
    {CMD_REDO, CMD_EDIT, "Redo", 10, false, "Ctrl+Y", false, false},
    // Cut, Copy and Paste only show their shortcut: the focused editor handles the keys itself.
    {CMD_CUT, CMD_EDIT, "Cut", 5, true, "", false, false},
    {CMD_COPY, CMD_EDIT, "Copy", 6, false, "", false, false},
    {CMD_PASTE, CMD_EDIT, "Paste", 7, false, "", false, false},
    {CMD_DELETE, CMD_EDIT, "Delete", 8, false, "", false, false},
    {CMD_SELECT_ALL, CMD_EDIT, "Select All", -1, false, "", false, true},
    {CMD_PRINT, CMD_EDIT, "Print", 12, true, "Ctrl+P", false, false},
    {CMD_REFRESH_AC, CMD_EDIT, "Refresh Autocompletion", 23, true, "Ctrl+R", false, false},
    {CMD_ADD_DOC, CMD_EDIT, "Add Documentation", 20, false, "Ctrl+D", false, false},
    {CMD_FIND, CMD_EDIT, "Find..", 11, true, "Ctrl+F", false, false},
    {CMD_FIND_NEXT, CMD_EDIT, "Find Next", -1, false, "F3", false, false},
    {CMD_REPLACE, CMD_EDIT, "Replace", -1, false, "Ctrl+H", false, false},
    {CMD_COMMENT, CMD_EDIT, "Comment", 31, true, "Ctrl+Shift+C", false, false},
    {CMD_UNCOMMENT, CMD_EDIT, "Uncomment", 32, false, "Ctrl+Shift+U", false, false},

    {CMD_PROJECT, 0, "Project", -1, false, "", true, false},
    {CMD_START, CMD_PROJECT, "Start", 13, true, "F5", false, false},
    {CMD_START_FULL, CMD_PROJECT, "Start With Full Compile", -1, false, "F6", false, false},
    {CMD_STOP, CMD_PROJECT, "Stop", 14, false, "Ctrl+Pause", false, false},
    {CMD_CANCEL, CMD_PROJECT, "Cancel", 15, false, "", false, false},
    {CMD_SINGLE_STEP, CMD_PROJECT, "Singlestep", -1, true, "F8", false, false},
    {CMD_PROCEDURE_STEP, CMD_PROJECT, "Procedurestep", -1, false, "F7", false, false},
    {CMD_BLOCK_STEP, CMD_PROJECT, "Blockstep", -1, false, "F9", false, false},
    {CMD_STEP_RETURN, CMD_PROJECT, "Step Return", -1, false, "F4", false, false},
    {CMD_STACKTRACE, CMD_PROJECT, "Show Stacktrace", 16, false, "Ctrl+L", false, false},
    {CMD_TOGGLE_BREAKPOINT, CMD_PROJECT, "Toggle Breakpoint", 25, true, "Ctrl+B", false, false},
    {CMD_TOGGLE_BOOKMARK, CMD_PROJECT, "Toggle Bookmark", -1, false, "F11", false, false},
    {CMD_NEXT_BOOKMARK, CMD_PROJECT, "Next Bookmark", 17, false, "F12", false, false},
    {CMD_EXEC_FOLDER, CMD_PROJECT, "Open Execution Directory", 39, true, "", false, false},
    {CMD_REFERENCES, CMD_PROJECT, "References (Classpath)...", 24, false, "F1", false, false},

    {CMD_EXTRAS, 0, "Extras", -1, false, "", true, false},
    {CMD_OPTIONS, CMD_EXTRAS, "Options", 26, false, "", false, true},
    {CMD_LANGUAGE, CMD_EXTRAS, "Language", 29, false, "", true, false},

    {CMD_HELP, 0, "?", -1, false, "", true, false},
    {CMD_HOMEPAGE, CMD_HELP, "Homepage", 27, true, "Ctrl+Shift+H", false, false},
    {CMD_FORUM, CMD_HELP, "Userforum", 28, false, "Ctrl+Shift+B", false, false},
    {CMD_SNAPSHOT, CMD_HELP, "Get Latest Snapshot", 38, true, "", false, false},
    {CMD_UPDATE, CMD_HELP, "Update Zantro", 33, false, "", false, false},
    {CMD_ASSEMBLER, CMD_HELP, "Assembler", -1, false, "", false, false},
    {CMD_INFO, CMD_HELP, "Info", 35, false, "Ctrl+F1", false, false},
};

// Buttons repeat the icon number of their menu row, so a changed icon has to be edited in both
// tables. Add Bookmark, Remove Bookmark, Last Page and Next Page have no menu row, and this is
// where their icons are set.
constexpr ToolbarRow kToolbar[] = {
    {CMD_NEW, 1, false, ""},          {CMD_OPEN, 2, false, ""},         {CMD_SAVE, 3, false, ""},
    {CMD_CUT, 5, true, ""},           {CMD_COPY, 6, false, ""},         {CMD_PASTE, 7, false, ""},
    {CMD_FIND, 11, false, ""},        {CMD_UNDO, 9, true, ""},          {CMD_REDO, 10, false, ""},
    {CMD_START, 13, true, ""},        {CMD_STOP, 14, false, ""},        {CMD_CANCEL, 15, false, ""},
    {CMD_STACKTRACE, 16, false, ""},  {CMD_NEXT_BOOKMARK, 17, true, ""}, {CMD_ADD_BOOKMARK, 18, false, ""},
    {CMD_REMOVE_BOOKMARK, 19, false, ""}, {CMD_COMMENT, 31, true, ""}, {CMD_UNCOMMENT, 32, false, ""},
    {CMD_ADD_DOC, 20, true, ""},      {CMD_LAST_PAGE, 21, true, "Last Page"}, {CMD_NEXT_PAGE, 22, false, "Next Page"},
};

// Preview starts hidden. Its id is 260, which kCaptions pairs with the key "mnuLookAndFeel".
constexpr ContextRow kSourceContext[] = {
    {CMD_CUT, "Cut", 5, true, false},      {CMD_COPY, "Copy", 6, false, false},
    {CMD_PASTE, "Paste", 7, false, false}, {CMD_DELETE, "Delete", 8, false, false},
    {CMD_PREVIEW, "Preview", 44, true, true},
};

// Definition is in no menu, so findMenuRow gives nullptr for it. The other entries share their ids
// with the menu bar.
constexpr ContextRow kDesignContext[] = {
    {CMD_CUT, "Cut", 5, true, false},        {CMD_COPY, "Copy", 6, false, false},
    {CMD_PASTE, "Paste", 7, false, false},   {CMD_DELETE, "Delete", 8, false, false},
    {CMD_UNDO, "Undo", 9, true, false},      {CMD_REDO, "Redo", 10, false, false},
    {CMD_DEFINITION, "Definition", 41, true, false}, {CMD_FIND, "Find..", 11, true, false},
};

// The ids are plain numbers here and must match CommandId, because the key names are no reliable
// guide: "mnuEndBlockStep" is 226, which is CMD_PROCEDURE_STEP. Order matters for 233, where
// "GotoFlag" comes after "mnuGotoMarker" and so supplies the final text. CMD_ASSEMBLER (244) has
// no row, so this table gives it no translated caption.
constexpr CaptionRow kCaptions[] = {
    {"mnuFile", 200, ""}, {"mnuNew", 201, ""}, {"mnuOpen", 202, ""}, {"mnuSave", 203, ""},
    {"mnuSaveAs", 204, ""}, {"mnuClose", 205, ""}, {"mnuCreateDoc", 206, "Create Documentation..."},
    {"mnuCreate", 207, ""}, {"mnuEnd", 208, ""}, {"mnuEdit", 210, ""}, {"mnuUndo", 211, ""},
    {"mnuRedo", 212, ""}, {"mnuCut", 213, ""}, {"mnuCopy", 214, ""}, {"mnuPaste", 215, ""},
    {"mnuDelete", 216, ""}, {"mnuPrint", 217, ""}, {"mnuSelectAll", 255, ""}, {"mnuRefreshAC", 218, ""},
    {"mnuAddDoc", 219, ""}, {"mnuSearch", 220, ""}, {"mnuSearchThrough", 221, ""}, {"mnuReplace", 222, ""},
    {"mnuComment", 249, ""}, {"mnuUnComment", 250, ""}, {"mnuGotoDefinition", 256, ""},
    {"mnuLookAndFeel", 260, ""}, {"mnuProject", 223, ""}, {"mnuRun", 224, ""}, {"mnuRunFull", 225, ""},
    {"mnuWorkingDirectory", 234, ""}, {"mnuEndBlockStep", 226, ""}, {"mnuSingleStep", 227, ""},
    {"mnuBlockStep", 228, ""}, {"mnuReturnStep", 229, "Step Return"}, {"mnuStackTrace", 230, ""},
    {"mnuToggleBreakpoint", 231, "Toggle Breakpoint"}, {"mnuToggleMarker", 232, ""}, {"mnuGotoMarker", 233, ""},
    {"mnuImports", 235, ""}, {"mnuStop", 247, "Stop"}, {"mnuCancel", 248, "Cancel"}, {"GotoFlag", 233, ""},
    {"AddFlag", 251, ""}, {"RemoveFlag", 252, ""}, {"mnuNextPage", 254, ""}, {"mnuLastPage", 253, ""},
    {"mnuExtras", 236, ""}, {"mnuOptions", 237, ""}, {"mnuLanguageList", 238, ""}, {"mnuHelp", 239, ""},
    {"mnuWebPage", 240, ""}, {"mnuWebCommunity", 241, ""}, {"mnuUpdate", 243, "Update Zantro"},
    {"mnuUpdateSnapshot", 242, "Get Latest Snapshot"}, {"mnuInfo", 246, ""},
};

// These 29 ids are exactly the kMenu rows with a non-empty key text, each listed once. The key
// itself stands only in kMenu, so a new shortcut needs both the text there and the id here. Cut,
// Copy and Paste (213 to 215) are absent because their key text is empty.
constexpr int32_t kKeyOrder[] = {201, 202, 203, 208, 211, 212, 218, 219, 217, 220, 221, 222, 249, 250, 224,
                                 225, 229, 247, 227, 228, 226, 230, 231, 232, 233, 235, 240, 241, 246};

// The three flags are indexed by run state. State 0 enables only the two start commands, state 1
// everything in the table except Stop, and state 2 only Stop and Cancel. Cancel, for example, is
// {false, true, true}: off in state 0, on in 1 and 2.
constexpr RunStateRow kRunStates[] = {
    {CMD_START, {true, true, false}},       {CMD_START_FULL, {true, true, false}},
    {CMD_SINGLE_STEP, {false, true, false}}, {CMD_BLOCK_STEP, {false, true, false}},
    {CMD_PROCEDURE_STEP, {false, true, false}}, {CMD_STEP_RETURN, {false, true, false}},
    {CMD_STOP, {false, false, true}},       {CMD_CANCEL, {false, true, true}},
    {CMD_STACKTRACE, {false, true, false}},
};

}  // namespace

// The spans point straight at the static arrays, so they stay valid for the whole run and take
// their length from the array. Adding a row needs no count to be updated.
std::span<const CommandRow> menuRows() { return kMenu; }
std::span<const ToolbarRow> toolbarRows() { return kToolbar; }
std::span<const ContextRow> sourceContextRows() { return kSourceContext; }
std::span<const ContextRow> designContextRows() { return kDesignContext; }
std::span<const CaptionRow> captionRows() { return kCaptions; }
std::span<const int32_t> keyBindingOrder() { return kKeyOrder; }
std::span<const RunStateRow> runStateRows() { return kRunStates; }

// Searches kMenu from the top; ids are unique there, so the first match is the only one. The
// pointer refers to the static row and must not be freed. Hidden rows are found too, while
// toolbar-only and context-only ids give nullptr, so callers have to check.
const CommandRow* findMenuRow(int32_t id) {
  for (const CommandRow& row : kMenu) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

// Of these eight commands, Cut, Paste and Delete have no key text in kMenu, so for key bindings
// the answer matters for Undo, Redo, Add Documentation, Comment and Uncomment. An id not listed,
// even an unknown one, gives false.
bool editsTheCode(int32_t id) {
  switch (id) {
    case CMD_UNDO:
    case CMD_REDO:
    case CMD_CUT:
    case CMD_PASTE:
    case CMD_DELETE:
    case CMD_ADD_DOC:
    case CMD_COMMENT:
    case CMD_UNCOMMENT:
      return true;
    default:
      return false;
  }
}

}  // namespace zantro::ide
