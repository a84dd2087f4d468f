#pragma once
// Texts that reach the window system (titles, labels, status panes, tree entries, message boxes) come
// from outside: project and file names, paths, server replies. A title of megabytes breaks the display
// connection, so each kind of place takes a bounded cut, ended by "…" when something was left out.
#include <cstddef>
#include <string>
#include <string_view>

#include <QString>

namespace zantro::ide {

// Characters a window title keeps.
inline constexpr size_t kTitleLimit = 256;
// Characters a one-line label, status pane or tree entry keeps.
inline constexpr size_t kLabelLimit = 1024;
// Characters a message box keeps.
inline constexpr size_t kMessageLimit = 8192;
// Characters a message box whose text scrolls keeps (its text is no window property, as a title is).
inline constexpr size_t kLongMessageLimit = 4 * 1024 * 1024;

// The text cut to at most `limit` characters (code points), never inside a UTF-8 sequence.
std::string boundedText(std::string_view text, size_t limit);
// The same as a QString, for handing to a widget.
QString shownText(std::string_view text, size_t limit);

}  // namespace zantro::ide
