// Shows the core's messages as modal Qt message boxes.
#pragma once

#include "controls/Message.h"

namespace rendo {

class QtMessenger : public IMessenger {
public:
    int Show(const Message& message) override;
};

}  // namespace rendo
