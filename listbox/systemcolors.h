#pragma once
// Colour values as the list box and the designer's colour picker take them: 0x00BBGGRR, or a system
// colour 0x800000nn resolved through the shared system palette. No Qt here, so any layer can use it.

#include <cstdint>

namespace zantro::listbox {

// The system colour codes by their desktop role (0x80000000 + the system colour index).
inline constexpr int32_t kSysScrollBar = static_cast<int32_t>(0x80000000u);
inline constexpr int32_t kSysDesktop = static_cast<int32_t>(0x80000001u);
inline constexpr int32_t kSysActiveTitle = static_cast<int32_t>(0x80000002u);
inline constexpr int32_t kSysInactiveTitle = static_cast<int32_t>(0x80000003u);
inline constexpr int32_t kSysMenu = static_cast<int32_t>(0x80000004u);
inline constexpr int32_t kSysWindow = static_cast<int32_t>(0x80000005u);
inline constexpr int32_t kSysWindowFrame = static_cast<int32_t>(0x80000006u);
inline constexpr int32_t kSysMenuText = static_cast<int32_t>(0x80000007u);
inline constexpr int32_t kSysWindowText = static_cast<int32_t>(0x80000008u);
inline constexpr int32_t kSysTitleText = static_cast<int32_t>(0x80000009u);
inline constexpr int32_t kSysActiveBorder = static_cast<int32_t>(0x8000000Au);
inline constexpr int32_t kSysInactiveBorder = static_cast<int32_t>(0x8000000Bu);
inline constexpr int32_t kSysHighlight = static_cast<int32_t>(0x8000000Du);
inline constexpr int32_t kSysHighlightText = static_cast<int32_t>(0x8000000Eu);
inline constexpr int32_t kSysButtonFace = static_cast<int32_t>(0x8000000Fu);
inline constexpr int32_t kSysButtonShadow = static_cast<int32_t>(0x80000010u);
inline constexpr int32_t kSysGrayText = static_cast<int32_t>(0x80000011u);
inline constexpr int32_t kSysButtonText = static_cast<int32_t>(0x80000012u);
inline constexpr int32_t kSysInactiveTitleText = static_cast<int32_t>(0x80000013u);
inline constexpr int32_t kSysButtonHighlight = static_cast<int32_t>(0x80000014u);
inline constexpr int32_t kSys3DDarkShadow = static_cast<int32_t>(0x80000015u);
inline constexpr int32_t kSys3DLight = static_cast<int32_t>(0x80000016u);
inline constexpr int32_t kSysTooltipText = static_cast<int32_t>(0x80000017u);
inline constexpr int32_t kSysTooltipBack = static_cast<int32_t>(0x80000018u);

// True when `color` names a system colour (top bit set).
inline constexpr bool isSystemColor(int32_t color) { return color < 0; }

// The RGB value (0x00BBGGRR) of an OLE colour, as the platform's colour translation gives it: plain
// colours unchanged, palette-relative colours (0x02BBGGRR) as their RGB, system colours from the shared
// palette; -1 for a value that names no colour (an unknown system colour, any other high byte).
int32_t translateOleColor(int32_t color);

}  // namespace zantro::listbox
