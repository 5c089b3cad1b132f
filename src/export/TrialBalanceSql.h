// The statements of the trial-balance load and of the total-line names, for
// the data layer that runs them and hands the rows to the engine. Values are
// always bound as parameters.
#pragma once

#include <cstdint>
#include <string_view>

namespace rendo::sql {

// General code system, normal layout.
inline constexpr std::string_view kTotalLines = "SELECT * FROM ACCTOTALNAME ORDER BY KGROUP ";
// Company rows: the second and third arguments are passed empty, so only :TAX is bound.
inline constexpr std::string_view kSisanhyo = "SELECT * From SP_SISANHYO( :TAX, '' ,'' ) ";
inline constexpr std::string_view kSisanhyoBumonGokei =
    "SELECT * FROM SP_SISANHYO_BUMONGOKEI( :TAX, :BCODE ) ";
// :SITENGROUP fills the third argument with the second empty; kSisanhyoSiten puts :SCODE in the
// second with the third empty.
inline constexpr std::string_view kSisanhyoSitenGroup =
    "SELECT * From SP_SISANHYO( :TAX, '' , :SITENGROUP ) ";
inline constexpr std::string_view kSisanhyoSiten =
    "SELECT * From SP_SISANHYO( :TAX, :SCODE ,''  ) ";
// This procedure takes :TAX and :HAIBUN before :SCODE and :BCODE; its medical form,
// kMedicalSisanhyoBumon, takes :SCODE and :BCODE first.
inline constexpr std::string_view kSisanhyoBumon =
    "SELECT * From SP_SISANHYO_BUMON(  :TAX, :HAIBUN,  :SCODE, :BCODE ) ";
inline constexpr std::string_view kSisanhyoBumonOfGroup =
    "SELECT * FROM SP_SISANHYO_BUMON( :TAX, :HAIBUN,  :SCODE, :BCODE) ";
inline constexpr std::string_view kGroupDepartments =
    "SELECT BCODE FROM GROUPLIST WHERE GCODE=:GCODE";
inline constexpr std::string_view kSignedLineName =
    "SELECT PLUSNAME,MINUSNAME,MODIFY FROM ACCTOTALNAME WHERE (KGROUP=:KGROUP)";

// Medical code system.
// The total lines of one business division (0 and 255: all divisions).
constexpr std::string_view TotalLinesOfDivision(std::int32_t division) {
    // Each of 1, 2, 4 and 8 keeps the lines whose MB_JIGYOU has that bit. Every other value, 0 and
    // 255 among them, falls to the default, which tests bit 16: division 3 selects the lines with
    // bit 16 set.
    switch (division) {
        case 1:
            return "SELECT * FROM ACCTOTALNAME WHERE 1=BIN_AND( MB_JIGYOU, 1 ) ORDER BY KGROUP ";
        case 2:
            return "SELECT * FROM ACCTOTALNAME WHERE 2=BIN_AND( MB_JIGYOU, 2 ) ORDER BY KGROUP ";
        case 4:
            return "SELECT * FROM ACCTOTALNAME WHERE 4=BIN_AND( MB_JIGYOU, 4 ) ORDER BY KGROUP ";
        case 8:
            return "SELECT * FROM ACCTOTALNAME WHERE 8=BIN_AND( MB_JIGYOU, 8 ) ORDER BY KGROUP ";
        default:
            return "SELECT * FROM ACCTOTALNAME WHERE 16=BIN_AND( MB_JIGYOU,16 ) ORDER BY KGROUP ";
    }
}
// Here :TAX is the second argument, after an empty string, and the third is 0; the Division form
// binds :JIGYOU in place of the 0.
inline constexpr std::string_view kMedicalSisanhyo = "SELECT * From SP_SISANHYO( '' ,:TAX,0 ) ";
inline constexpr std::string_view kMedicalSisanhyoBumonGokei =
    "SELECT * FROM SP_SISANHYO_BUMONGOKEI( :TAX, :BCODE, 0 ) ";
inline constexpr std::string_view kMedicalSisanhyoDivision =
    "SELECT * From SP_SISANHYO( '' ,:TAX ,:JIGYOU ) ";
inline constexpr std::string_view kMedicalSisanhyoBumonGokeiDivision =
    "SELECT * FROM SP_SISANHYO_BUMONGOKEI( :TAX, :BCODE, :JIGYOU ) ";
inline constexpr std::string_view kMedicalSisanhyoSisetu =
    "SELECT * From SP_SISANHYO_SISETU( :SCODE, :TAX ) ";
inline constexpr std::string_view kMedicalSisanhyoBumon =
    "SELECT * From SP_SISANHYO_BUMON( :SCODE, :BCODE ,:TAX, :HAIBUN ) ";
// Only the departments of the group that are also listed in SISETUBUM for :SCODE.
inline constexpr std::string_view kMedicalGroupDepartments =
    "SELECT BCODE FROM GROUPLIST WHERE GCODE=:GCODE AND ( BCODE IN (SELECT BCODE FROM SISETUBUM "
    "WHERE SCODE=:SCODE)) ";
inline constexpr std::string_view kMedicalSisanhyoGroup =
    "SELECT * FROM SP_SISANHYO_GROUP( :GCODE ,:TAX) ";
inline constexpr std::string_view kFacilityDivision =
    "SELECT MB_JIGYOU FROM SISETUMST WHERE SCODE=:SCODE ";
// A count, not rows: the facilities whose MB_JIGYOU equals :JIGYOU exactly; the next statement
// limits them to group :GCODE.
inline constexpr std::string_view kFacilitiesOfDivision =
    "SELECT COUNT(*) FROM SISETUMST WHERE MB_JIGYOU=:JIGYOU";
inline constexpr std::string_view kFacilitiesOfDivisionInGroup =
    "SELECT COUNT(*) FROM SISETUMST WHERE MB_JIGYOU=:JIGYOU AND (SCODE IN ( SELECT G.SCODE FROM "
    "SISETUGROUPLIST G WHERE G.GCODE=:GCODE )) ";
// A line matches when every bit of :JIGYOU is set in its MB_JIGYOU: with :JIGYOU 2, MB_JIGYOU 3
// matches (3 AND 2 is 2) and 1 does not.
inline constexpr std::string_view kMedicalSignedLineName =
    "SELECT PLUSNAME,MINUSNAME,MODIFY FROM ACCTOTALNAME WHERE (BIN_AND( MB_JIGYOU,:JIGYOU)=:JIGYOU "
    ") AND (KGROUP=:KGROUP)";

}  // namespace rendo::sql
