// The operator's era display switch: 1 shows dates in the Japanese era form,
// anything else in the Western calendar. Set whenever the operator's settings
// are read; off until then.
#pragma once

namespace rendo {

void SetEraDisplaySwitch(int value);
int EraDisplaySwitch();
inline bool EraDisplayOn() {
    return EraDisplaySwitch() == 1;
}

}  // namespace rendo
