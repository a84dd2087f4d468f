#pragma once
// What the debugger-client tests share: one Qt application object for the whole test program (the
// handler's timers and the transport need an event loop), byte-string literals and a handler with the
// identifier widths a VM would report.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "jdwp/jdwp.h"

namespace zantro::jdwp::test {

inline QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "zantro_jdwp_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* a = QCoreApplication::instance() ? QCoreApplication::instance()
                                                            : new QCoreApplication(argc, argv);
  return *a;
}

// Lets the event loop run until the condition holds or the time is up.
inline bool pumpUntil(const std::function<bool()>& done, int ms = 20000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QEventLoop loop;
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

// A byte string from byte values.
inline std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// A handler without a link, with the widths given (object, method, field, frame, reference type).
inline std::unique_ptr<JDWPHandler> offlineHandler(int object = 8, int method = 8, int field = 8, int frame = 8,
                                                   int refType = 8) {
  app();
  auto h = std::make_unique<JDWPHandler>();
  JXMachine& m = h->myJVM();
  m.SIZE_ObjectID = object;
  m.SIZE_MethodID = method;
  m.SIZE_FieldID = field;
  m.SIZE_FrameID = frame;
  m.SIZE_RefTypeID = refType;
  return h;
}

}  // namespace zantro::jdwp::test
