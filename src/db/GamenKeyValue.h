// Values a dialog keeps between runs for the logged-on operator (a column
// width, the last choice), in table STYLECOLOR of the system database under
// "020-" and the dialog's component name.
#pragma once

#include <string>

namespace rendo {

class TGamenKeyValue {
public:
    // Stored under the operator code current when the store is made.
    TGamenKeyValue();
    explicit TGamenKeyValue(int operatorCode);

    // The row key of a name (Shift_JIS bytes): "020-" and the name, upper
    // case, cut to 40 bytes and trimmed.
    static std::string Key(const std::string& name);

    // The value last saved under name (Shift_JIS), empty when there is none.
    std::string FukugenValue(const std::string& name);
    // Saves value (Shift_JIS) under name, trimmed and cut to 1024 bytes.
    void HozonValue(const std::string& name, const std::string& value);

    // Both do nothing for operator 0 or an empty name. They join the system
    // database's transaction when it is active; errors in a transaction of
    // their own are reported, errors in the caller's are dropped.

    int operatorCode() const { return operatorCode_; }
    const std::string& value() const { return value_; }

private:
    int operatorCode_;
    std::string value_;
};

}  // namespace rendo
