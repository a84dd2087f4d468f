#pragma once
// The colours a control of each kind has until it is given one, classic's defaults: system colours, which
// follow the desktop's palette (a text box's ground is the window background, a label's the button face).
// A colour property never set reads as this at run time (the framework's copy is made from this table
// when it is built), and the designer's grid shows it for a colour the form does not store. The kind is the
// framework's class without its package; a kind without a row here has no such property.
#include <cstdint>
#include <string_view>

namespace zantro {

struct ControlDefaultColour {
  std::string_view kind;
  std::string_view property;
  uint32_t colour;  // 0x800000nn: system colour nn; else 0x00BBGGRR
};

inline constexpr ControlDefaultColour kControlDefaultColours[] = {
    {"Form", "BackColor", 0x8000000F},          {"Form", "ForeColor", 0x80000012},
    {"Dialog", "BackColor", 0x8000000F},        {"Dialog", "ForeColor", 0x80000012},
    {"MDIForm", "BackColor", 0x8000000C},       {"MDIForm", "ForeColor", 0x80000012},
    {"MDIChild", "BackColor", 0x8000000F},      {"MDIChild", "ForeColor", 0x80000012},
    {"Applet", "BackColor", 0x8000000F},        {"Applet", "ForeColor", 0x80000012},
    {"Usercontrol", "BackColor", 0x8000000F},
    {"Label", "BackColor", 0x8000000F},         {"Label", "ForeColor", 0x80000012},
    {"CommandButton", "BackColor", 0x8000000F}, {"CommandButton", "ForeColor", 0x80000012},
    {"ToggleButton", "BackColor", 0x8000000F},  {"ToggleButton", "ForeColor", 0x80000012},
    {"CheckBox", "BackColor", 0x8000000F},      {"CheckBox", "ForeColor", 0x80000012},
    {"OptionButton", "BackColor", 0x8000000F},  {"OptionButton", "ForeColor", 0x80000012},
    {"Frame", "BackColor", 0x8000000F},         {"Frame", "ForeColor", 0x80000012},
    {"PictureBox", "BackColor", 0x8000000F},    {"PictureBox", "ForeColor", 0x80000012},
    {"TabStrip", "BackColor", 0x8000000F},      {"TabStrip", "ForeColor", 0x80000012},
    {"SplitPane", "BackColor", 0x8000000F},     {"SplitPane", "ForeColor", 0x80000012},
    {"ScrollBar", "BackColor", 0x8000000F},     {"ScrollBar", "ForeColor", 0x80000012},
    {"Slider", "BackColor", 0x8000000F},        {"Slider", "ForeColor", 0x80000012},
    {"ProgressBar", "BackColor", 0x8000000F},   {"ProgressBar", "ForeColor", 0x80000012},
    {"TextBox", "BackColor", 0x80000005},       {"TextBox", "ForeColor", 0x80000008},
    {"PasswordField", "BackColor", 0x80000005}, {"PasswordField", "ForeColor", 0x80000008},
    {"RichTextBox", "BackColor", 0x80000005},   {"RichTextBox", "ForeColor", 0x80000008},
    {"ListBox", "BackColor", 0x80000005},       {"ListBox", "ForeColor", 0x80000008},
    {"ComboBox", "BackColor", 0x80000005},      {"ComboBox", "ForeColor", 0x80000008},
    {"Spinner", "BackColor", 0x80000005},       {"Spinner", "ForeColor", 0x80000008},
    {"TreeView", "BackColor", 0x80000005},      {"TreeView", "ForeColor", 0x80000008},
    {"ZTGrid", "BackColor", 0x80000005},        {"ZTGrid", "ForeColor", 0x80000008},
    {"Shape", "BackColor", 0x80000005},         {"Shape", "ForeColor", 0x80000008},
    {"Shape", "BorderColor", 0x80000008},       {"Shape", "FillColor", 0x00000000},
    {"CommonDialog", "Color", 0x00000000},
};

}  // namespace zantro
