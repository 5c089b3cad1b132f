/*
 * Chooses the INI file for the default registry: a non-empty $ORVANE_REGISTRY, else registry.ini
 * in the common application-data folder.
 */
#include "platform/Registry.h"

#include <cstdlib>

#include "platform/Path.h"
#include "platform/SpecialFolders.h"

namespace rendo::platform {

std::string RegistryFilePath() {
    if (const char* v = std::getenv("ORVANE_REGISTRY"); v && *v) return v;
    return JoinPath(CommonAppDataFolder(), "registry.ini");
}

TRegistry::TRegistry() {
    Load(RegistryFilePath());
}

}  // namespace rendo::platform
