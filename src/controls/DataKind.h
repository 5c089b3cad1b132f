// What a company data set's books are kept for. The books, the data list and
// the data-information file store it as a number (DATATYPE, DATAKBN);
// DataKindOf and DataKindNumber are the one crossing between the number and
// the kind.
#pragma once

#include <cstdint>

namespace rendo {

enum class DataKind : std::int32_t {
    None = 0,                // a blank slot or a cleared record
    Corporation = 1,         // 法人
    Individual = 2,          // 個人
    MedicalCorporation = 3,  // 医療法人
};

// Every number is kept: a kind this program does not know stays unknown.
constexpr DataKind DataKindOf(std::int32_t number) {
    return static_cast<DataKind>(number);
}

constexpr std::int32_t DataKindNumber(DataKind kind) {
    return static_cast<std::int32_t>(kind);
}

// 法人 or 医療法人.
constexpr bool IsCorporation(DataKind kind) {
    return kind == DataKind::Corporation || kind == DataKind::MedicalCorporation;
}

// The kind condition of the data selection ("DataType=" of its parameter
// text, DATATYPE of the stored search conditions): 0 any kind, a kind's
// number that kind, and this code every corporation (IsCorporation).
inline constexpr std::int32_t kAnyKindCondition = 0;
inline constexpr std::int32_t kCorporationsCondition = -13;

}  // namespace rendo
