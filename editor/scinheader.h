#pragma once
// The editor control's header spells Qt's signal keyword plainly, while this library (like the window
// library it joins) is built without Qt's keywords.
#ifndef signals
#define signals Q_SIGNALS
#define ZANTRO_EDITOR_SIGNALS_DEFINED
#endif
#include "editorcontrol/scin.h"
#ifdef ZANTRO_EDITOR_SIGNALS_DEFINED
#undef signals
#undef ZANTRO_EDITOR_SIGNALS_DEFINED
#endif
