#include "ide/window/automationoffer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <QEvent>
#include <QTimer>

#include "ide/window/mainwindow.h"

namespace zantro::ide {

namespace {

// Whether the session names its bus. Asked without one, the bus library would start a bus of its own
// for the display (and leave it running).
bool sessionHasBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return runtime && *runtime && std::filesystem::exists(std::string(runtime) + "/bus", ec);
}

// Every call of a client, a property read or write too, reaches the bus object as a call event on the
// window's thread: the filter runs it with the window unattended, so that nothing inside it waits on the
// person at the IDE.
class UnattendedCalls : public QObject {
 public:
  explicit UnattendedCalls(MainWindow& window) : window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MetaCall) return false;
    window_.setUnattended(true);
    watched->event(event);
    window_.setUnattended(false);
    return true;
  }

 private:
  MainWindow& window_;
};

}  // namespace

std::unique_ptr<AutomationOffer> offerAutomation(MainWindow& window) {
  if (!sessionHasBus()) return nullptr;
  auto offer = std::make_unique<AutomationOffer>();
  // The dialog is shown once the caller has its reply: a modal dialog inside the call would keep the
  // caller waiting until the user closes it.
  offer->automation.openReferencesHook = [&window] {
    QTimer::singleShot(0, &window, [&window] {
      if (window.referencesHook) window.referencesHook();
    });
  };
  offer->automation.compileToDocumentationHook = [&window](automation::CompilerAutomation::DocumentationDone done) {
    QTimer::singleShot(0, &window, [&window, done] { done(window.compileToDocumentation()); });
  };
  offer->unattended = std::make_unique<UnattendedCalls>(window);
  offer->service.installEventFilter(offer->unattended.get());
  QString error;
  if (!offer->service.registerOnSessionBus(&error)) {
    std::fprintf(stderr, "Zantro: the automation interface is not offered: %s\n", error.toStdString().c_str());
    return nullptr;
  }
  return offer;
}

void setIDELoaded(AutomationOffer* offer) {
  if (offer) offer->automation.setIDELoaded(true);
}

}  // namespace zantro::ide
