#pragma once
// The one table of the main window's commands: every menu entry, toolbar button, key binding and context
// menu entry with its fixed id, and the language keys that caption them. The window builds its bars from
// these rows; nothing else lists a command.
#include <cstdint>
#include <span>

namespace zantro::ide {

// Command ids of the main window (fixed; the language entries are kLanguageFirst + index).
enum CommandId : int32_t {
  CMD_FILE = 200, CMD_NEW = 201, CMD_OPEN = 202, CMD_SAVE = 203, CMD_SAVE_AS = 204, CMD_CLOSE_ALL = 205,
  CMD_CREATE_DOC = 206, CMD_COMPILE = 207, CMD_EXIT = 208,
  CMD_EDIT = 210, CMD_UNDO = 211, CMD_REDO = 212, CMD_CUT = 213, CMD_COPY = 214, CMD_PASTE = 215,
  CMD_DELETE = 216, CMD_PRINT = 217, CMD_REFRESH_AC = 218, CMD_ADD_DOC = 219, CMD_FIND = 220,
  CMD_FIND_NEXT = 221, CMD_REPLACE = 222,
  CMD_PROJECT = 223, CMD_START = 224, CMD_START_FULL = 225, CMD_PROCEDURE_STEP = 226, CMD_SINGLE_STEP = 227,
  CMD_BLOCK_STEP = 228, CMD_STEP_RETURN = 229, CMD_STACKTRACE = 230, CMD_TOGGLE_BREAKPOINT = 231,
  CMD_TOGGLE_BOOKMARK = 232, CMD_NEXT_BOOKMARK = 233, CMD_EXEC_FOLDER = 234, CMD_REFERENCES = 235,
  CMD_EXTRAS = 236, CMD_OPTIONS = 237, CMD_LANGUAGE = 238,
  CMD_HELP = 239, CMD_HOMEPAGE = 240, CMD_FORUM = 241, CMD_SNAPSHOT = 242, CMD_UPDATE = 243, CMD_ASSEMBLER = 244,
  CMD_INFO = 246, CMD_STOP = 247, CMD_CANCEL = 248, CMD_COMMENT = 249, CMD_UNCOMMENT = 250,
  CMD_ADD_BOOKMARK = 251, CMD_REMOVE_BOOKMARK = 252, CMD_LAST_PAGE = 253, CMD_NEXT_PAGE = 254,
  CMD_SELECT_ALL = 255, CMD_DEFINITION = 256, CMD_PREVIEW = 260,
  CMD_SOURCE_CONTEXT = 401, CMD_DESIGN_CONTEXT = 402,
  CMD_LANGUAGE_FIRST = 500, CMD_LANGUAGE_LAST = 560,
};

// Where a row's entry stands.
enum CommandPlace : uint8_t {
  PLACE_MENU = 1,         // the menu bar (under the popup `parent`)
  PLACE_SOURCE_CTX = 2,   // context menu 401 "SourceContext" (the design surface)
  PLACE_DESIGN_CTX = 4,   // context menu 402 "DesignContext" (the code editor)
};

struct CommandRow {
  int32_t id;
  int32_t parent;       // the menu popup the entry belongs to (0 for the top-level popups)
  const char* caption;  // built-in caption, shown until a language is applied
  int icon;             // icon number, -1 for none
  bool group;           // begins a group (a separator before it)
  const char* keys;     // key binding ("" for none)
  bool popup;           // a popup owning further entries
  bool hidden;          // hidden after creation
};

struct ToolbarRow {
  int32_t id;
  int icon;
  bool group;
  const char* tip;  // tooltip and description ("" for all but Last Page and Next Page)
};

struct ContextRow {
  int32_t id;
  const char* caption;
  int icon;
  bool group;
  bool hidden;
};

struct CaptionRow {
  const char* key;  // item of section "MainForm"
  int32_t id;
  const char* defaultText;  // "" = the key itself shows when the language lacks it
};

// The menu bar in building order: each popup is followed by its entries.
std::span<const CommandRow> menuRows();
std::span<const ToolbarRow> toolbarRows();
std::span<const ContextRow> sourceContextRows();  // 401
std::span<const ContextRow> designContextRows();  // 402
// The language captions in calling order (233 is captioned twice; the second text stays).
std::span<const CaptionRow> captionRows();
// The key bindings in the order they are added.
std::span<const int32_t> keyBindingOrder();
// The row of a menu command, nullptr when the id is in no menu.
const CommandRow* findMenuRow(int32_t id);
// Whether the command changes the code's text (Undo, Comment, Add Documentation ...): its key binding is
// held while the code view holds typing.
bool editsTheCode(int32_t id);

// The nine commands that follow the run state, and their enabled state in states 0, 1 and 2.
struct RunStateRow {
  int32_t id;
  bool enabled[3];
};
std::span<const RunStateRow> runStateRows();

}  // namespace zantro::ide
