// The colours of the dialogs' grids, from the operator's colour settings.
// Colours are Windows colour values as the settings store them: 0x00BBGGRR,
// or a system colour (high bit set, its index in the low byte).
#pragma once

#include <cstdint>

#include "db/SettingsRegistrySysDef.h"

namespace rendo {

inline constexpr std::int32_t kGridLineGrey = 0x808080;
inline constexpr std::int32_t kThruBorderGreen = 0x008000;
inline constexpr std::int32_t kThruBorderPartner = 0x246BFF;
// The system's colour for grey (disabled) text.
inline constexpr std::int32_t kSysColorGrayText = static_cast<std::int32_t>(0x80000011u);

struct TGridColors {
    std::int32_t fixedBackColor = 0;    // header cells
    std::int32_t fixedBorderColor = 0;  // lines between header cells
    std::int32_t backColor = 0;         // rows
    std::int32_t oddRowBackColor = 0;   // every other row
    std::int32_t focusBorderColor = 0;  // frame of the current cell
    std::int32_t borderColor = 0;       // lines between cells
    std::int32_t thruBorderColor = 0;   // frame of the current row
    std::int32_t disabledColor = 0;     // text of a disabled grid
    std::int32_t voidAreaColor = 0;     // the area below the last row
};

// Mode 1 draws every row in ClientColor; any other mode alternates
// ClientColor1 and ClientColor2.
TGridColors GridColors(const TSysDefRec& settings, int mode, bool partnerEdition);

struct TRgb {
    int red = 0, green = 0, blue = 0;
};

inline bool IsSystemColor(std::int32_t color) {
    return (static_cast<std::uint32_t>(color) & 0xFF000000u) == 0x80000000u;
}
inline int SystemColorIndex(std::int32_t color) {
    return static_cast<int>(static_cast<std::uint32_t>(color) & 0xFFu);
}
// The red, green and blue of a colour that is not a system colour.
inline TRgb ColorRgb(std::int32_t color) {
    const auto c = static_cast<std::uint32_t>(color);
    return {static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
            static_cast<int>((c >> 16) & 0xFFu)};
}

}  // namespace rendo
