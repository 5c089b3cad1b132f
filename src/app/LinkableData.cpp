/*
 * Builds the data selection's parameter text as carriage-return separated key=value lines holding
 * the linkable condition and version.
 */
#include "app/LinkableData.h"

namespace rendo {

std::string LinkableSelectionParams() {
    return "SyoriType=3\rJyokenSet=1\rDataType=" + std::to_string(kCorporationsCondition) +
           "\rCodeType=0\rDataVerMajor=" + std::to_string(kLinkableVersionMajor);
}

}  // namespace rendo
