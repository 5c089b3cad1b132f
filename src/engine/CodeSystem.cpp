/*
 * Keeps the chosen code system in one file-local flag that every query reads, so the array sizes,
 * the first account index and the totals path follow the last SelectCodeSystem call.
 */
#include "engine/CodeSystem.h"

#include "controls/ErrorDetail.h"

namespace rendo {

namespace {
// The general system until a selection is made.
bool g_medical = false;
}

void SelectCodeSystem(bool isMedical) {
    g_medical = isMedical;
}

bool IsMedicalCodeSystem() {
    return g_medical;
}

std::int32_t BalanceCount() {
    return g_medical ? 700 : 500;
}

std::int32_t FirstAccountIndex() {
    return g_medical ? 61 : 51;
}

int RangeScheme(std::int32_t division) {
    switch (division) {
        case 0:
        case 1:
        case 8:
        case 16:
        case 255:
            return 1;
        case 2:
        case 4:
            return 2;
        default:
            ShowLines("事業区分の設定が必要です。", MsgType::Error);
            return 1;
    }
}

}  // namespace rendo
