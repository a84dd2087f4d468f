#pragma once
// Bringing the IDE's window to the front (at a stop, when a window of its own closes), so that the keys
// the user presses next (F8, F5) reach it, also on an X display without a window manager.
class QWidget;

namespace zantro::editor {

// Raises and activates the window; where no window manager hands the keyboard focus over, it gives the
// window the focus itself.
void bringWindowToFront(QWidget& window);

// A click into the window gives it the keyboard where no window manager does (a window manager hands it
// over itself); nothing when the window has it already.
void takeKeyboardOnClick(QWidget& window);

}  // namespace zantro::editor
