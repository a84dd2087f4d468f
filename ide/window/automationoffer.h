#pragma once
// The running IDE offers the compiler's automation interface on the D-Bus session bus, as the windowless
// service does: the same members, with the IDE's class path dialog and the start-up-finished flag.
#include <memory>

#include "automation/compilerautomation.h"
#include "automation/dbusservice.h"

namespace zantro::ide {

class MainWindow;

// The compiler's automation members, the bus object that offers them, and what keeps the window from
// asking anything while a call of a client runs.
struct AutomationOffer {
  automation::CompilerAutomation automation;
  automation::CompilerService service{automation};
  std::unique_ptr<QObject> unattended;
};

// Offers the interface for the window while the result lives; nothing (and no bus is started) when the
// session has no bus, and a line on standard error when another instance holds the name.
std::unique_ptr<AutomationOffer> offerAutomation(MainWindow& window);
// Start-up has finished: isIDELoaded answers true from now on.
void setIDELoaded(AutomationOffer* offer);

}  // namespace zantro::ide
