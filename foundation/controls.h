#pragma once
// The property a designed control gives where the program reads it as a value (the Text of a TextBox, the
// Caption of a Label …), by the control's kind: the compiler reads and stores a control so, and the
// debugger shows a control at a stop with it.
#include <string_view>

namespace zantro {

struct ControlDefaultProperty {
  std::string_view kind;  // the framework's control class, without its package
  std::string_view property;
};

inline constexpr ControlDefaultProperty kControlDefaultProperties[] = {
    {"Label", "Caption"},      {"TextBox", "Text"},       {"Timer", "Enabled"},       {"Password", "Text"},
    {"PasswordField", "Text"}, {"CheckBox", "Value"},     {"OptionButton", "Value"},  {"ToggleButton", "Value"},
    {"ProgressBar", "Value"},  {"Slider", "Value"},       {"ScrollBar", "Value"},      {"ComboBox", "Text"},
    {"ListBox", "Text"},       {"Frame", "Caption"},      {"CommandButton", "Value"}, {"Spinner", "Value"},
    {"RichTextBox", "Text"},   {"Shape", "Shape"},
};

}  // namespace zantro
