#include "ide/window/automationoffer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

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
  offer->automation.compileToDocumentationHook = [&window] {
    QTimer::singleShot(0, &window, [&window] { window.compileToDocumentation(); });
  };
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
