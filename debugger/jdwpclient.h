#pragma once
// The JDWP client's headers spell Qt's keywords plainly; the window libraries are built without them.
#ifndef signals
#define signals Q_SIGNALS
#define ZANTRO_UNDEF_SIGNALS
#endif
#include "jdwp/jdwp.h"
#ifdef ZANTRO_UNDEF_SIGNALS
#undef signals
#undef ZANTRO_UNDEF_SIGNALS
#endif
