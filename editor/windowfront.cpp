#include "editor/windowfront.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef ZANTRO_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace zantro::editor {

namespace {

#ifdef ZANTRO_HAVE_XCB
xcb_connection_t* xcbConnection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// A window manager announces itself with a window named on the root window.
bool hasWindowManager(xcb_connection_t* c, xcb_window_t root) {
  const char* name = "_NET_SUPPORTING_WM_CHECK";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
  if (!atom) return false;
  const xcb_atom_t check = atom->atom;
  std::free(atom);
  if (check == XCB_ATOM_NONE) return false;
  xcb_get_property_reply_t* property =
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
  if (!property) return false;
  const bool announced = xcb_get_property_value_length(property) >= 4;
  std::free(property);
  return announced;
}

// Without a window manager the activation asks the X server for the focus with the time of the last event
// this program saw. A click in the debugged program's window gave that window the focus later, and the
// server ignores a request older than that: the keys would stay with the program. The current time is
// never older.
// `onlyAway`: only when the keyboard is with another window (the window's toolkit may count it active
// although the keys went to the program's window: no window manager told it otherwise).
void takeKeyboardFocus(QWidget& top, bool onlyAway = false) {
  xcb_connection_t* c = xcbConnection();
  if (!c || !top.windowHandle()) return;
  const xcb_setup_t* setup = xcb_get_setup(c);
  if (!setup) return;
  const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
  if (!screen.rem || hasWindowManager(c, screen.data->root)) return;
  const xcb_window_t own = xcb_window_t(top.winId());
  if (onlyAway) {
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool ours = focus && focus->focus == own;
    std::free(focus);
    if (ours) return;
  }
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, own, XCB_CURRENT_TIME);
  xcb_flush(c);
}
#endif

}  // namespace

void bringWindowToFront(QWidget& window) {
  QWidget& top = *window.window();
  top.raise();
  top.activateWindow();
#ifdef ZANTRO_HAVE_XCB
  if (top.isVisible()) takeKeyboardFocus(top);
#endif
}

void takeKeyboardOnClick(QWidget& window) {
#ifdef ZANTRO_HAVE_XCB
  QWidget& top = *window.window();
  if (top.isVisible()) takeKeyboardFocus(top, true);
#endif
}

}  // namespace zantro::editor
