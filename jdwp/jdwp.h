#pragma once
// The JDWP debugger client: a handler per debugging run (JDWPHandler) with its debugger model
// (JXMachine, whose signals report breakpoints, state changes, output and exceptions), and the classes,
// methods, threads and breakpoints of the debugged program.
#include "jdwp/handler.h"
#include "jdwp/machine.h"
#include "jdwp/model.h"
