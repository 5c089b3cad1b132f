// The local-machine registry, read only. On Windows it is the system's own
// (unless $ORVANE_REGISTRY names a stand-in); elsewhere a stand-in kept in
// an INI file.
//
// Each section names one key path below the root, without a leading "\":
//   [SOFTWARE\NORVEL\VADADOROZOR08]
//   Product=...
//   Version=...
// Values are Shift_JIS bytes and are handed back as they stand. Key paths and
// value names compare case-insensitively, as in the Windows registry; where
// a value is given more than once the one listed later wins.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rendo::platform {

// $ORVANE_REGISTRY, else "registry.ini" in the common application-data
// folder; on Windows $ORVANE_REGISTRY, else empty (the system's registry).
std::string RegistryFilePath();

// The case-folded form of a key or value name: ASCII letters lowered, the
// bytes of a double-byte character left alone.
std::string FoldKeyName(std::string_view name);

class TRegistry {
public:
    // Reads RegistryFilePath(). A missing file is an empty registry.
    TRegistry();
    // Reads the stand-in at iniPath.
    explicit TRegistry(const std::string& iniPath);

    // A key exists when its section exists or some section lies below it.
    // The root (an empty path) always exists. A leading "\" is ignored.
    bool KeyExists(std::string_view key) const;
    // The names one level below key, in the order they first appear.
    std::vector<std::string> SubKeyNames(std::string_view key) const;
    // The text of value name under key; nullopt when there is none.
    std::optional<std::string> ReadString(std::string_view key, std::string_view name) const;

private:
    struct Value {
        std::string key;   // folded
        std::string name;  // folded
        std::string text;
    };
    struct Section {
        std::string path;  // as written
        std::string folded;
    };
    void Load(const std::string& iniPath);

    std::vector<Section> sections_;  // in file order, repeats included
    std::vector<Value> values_;      // in file order
    bool system_ = false;            // Windows: the system's registry itself
};

}  // namespace rendo::platform
