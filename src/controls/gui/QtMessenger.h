// Shows the core's messages in our own modal boxes (MessageDialog).
#pragma once

#include "controls/Message.h"

namespace rendo {

class QtMessenger : public IMessenger {
public:
    MessageReply Show(const Message& message) override;
};

}  // namespace rendo
