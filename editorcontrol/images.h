#pragma once
// XPM texts of the control's marker pictures and completion-list images.

namespace zantro::editorcontrol {

extern const char *const BREAKPOINT_XPM;  // marker 1, 11 x 11
extern const char *const FLAG_XPM;        // marker 2, 15 x 15
extern const char *const LIST_IMAGE_1_XPM;  // property, field or class
extern const char *const LIST_IMAGE_2_XPM;  // method or event
extern const char *const LIST_IMAGE_3_XPM;  // built-in type, True/False
extern const char *const LIST_IMAGE_4_XPM;  // class
extern const char *const LIST_IMAGE_5_XPM;  // enumeration, its value, interface
extern const char *const LIST_IMAGE_6_XPM;  // user-defined type
extern const char *const LIST_IMAGE_7_XPM;  // package or "#"

}  // namespace zantro::editorcontrol
