#pragma once
// The IDE's image sets by number: the command bars' icons and the project explorer's images. The
// numbers tie commands and tree nodes to images; the images themselves come from the widget style or are
// drawn, each when it is first painted.
#include <QIcon>

namespace zantro::ide {

// Icon number n of the main window's command bars; a null icon for -1 or an unknown number.
QIcon commandIcon(int number);
// Image n of the project explorer (tree nodes and the pane's own bars).
QIcon explorerIcon(int number);

}  // namespace zantro::ide
