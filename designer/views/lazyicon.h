#pragma once
// An icon whose pictures are made when something first paints or measures it: the icons of menus that are
// never opened and of panes that are never shown cost nothing at start-up. It shows exactly what the icon
// made by the function shows.
#include <functional>

#include <QIcon>

namespace zantro::designer {

// The icon made by `make` at its first use; `make` must give an icon that is not null.
QIcon lazyIcon(std::function<QIcon()> make);

}  // namespace zantro::designer
