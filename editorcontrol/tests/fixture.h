#pragma once
// A shown control and a recorder of its events, for the control's tests.

#include "editorcontrol/scin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// Readable texts in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace zantro::editorcontrol::testing {

// Every event of the control as one line of text, in order ("ChangeDocument B", "CharAdded 13", …).
class EventLog {
 public:
  explicit EventLog(Scin &s) {
    QObject::connect(&s, &Scin::ChangeHiddenMode, [this](bool a) { add("ChangeHiddenMode", a ? "1" : "0"); });
    QObject::connect(&s, &Scin::ChangeDocument, [this](const QString &n) { add("ChangeDocument", n); });
    QObject::connect(&s, &Scin::ChangeCurrentDebugLine, [this](int l) { add("ChangeCurrentDebugLine", l); });
    QObject::connect(&s, &Scin::OpenAutoCompletion, [this] { add("OpenAutoCompletion", ""); });
    QObject::connect(&s, &Scin::CharAdded, [this](int c) { add("CharAdded", c); });
    QObject::connect(&s, &Scin::MarginClick, [this](int l) { add("MarginClick", l); });
    QObject::connect(&s, &Scin::ContextMenu, [this] { add("ContextMenu", ""); });
    QObject::connect(&s, &Scin::ToolTipClick, [this](int p) { add("ToolTipClick", p); });
  }
  QStringList only(const QString &event) const {
    QStringList r;
    for (const QString &e : lines)
      if (e.startsWith(event + QLatin1Char(' ')) || e == event) r << e;
    return r;
  }
  QStringList lines;

 private:
  void add(const char *name, const QString &arg) { lines << (QString::fromLatin1(name) + QLatin1Char(' ') + arg).trimmed(); }
  void add(const char *name, int arg) { add(name, QString::number(arg)); }
};

// Runs the event loop for a while, so that the control's timers fire.
inline void settle(int ms = 30) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs the event loop until the condition holds (true) or a generous time has passed (false), so that
// timer-driven checks do not depend on the machine's load.
template <class Condition>
bool waitFor(Condition condition, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

inline std::unique_ptr<Scin> shownControl(int width = 640, int height = 400) {
  auto s = std::make_unique<Scin>();
  s->resize(width, height);
  s->show();
  settle(10);
  return s;
}

// A shown control with one document "A" holding the text, the caret at the position.
inline std::unique_ptr<Scin> controlWithText(const QString &text, int caret) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText(text);
  s->gotoPos(caret);
  return s;
}

}  // namespace zantro::editorcontrol::testing
