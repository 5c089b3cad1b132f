/*
 * Builds the table that turns a data set's major and minor version into a display name. Names come
 * from a built-in list (left out in the partner edition), from generated entries for each major
 * version up to the highest one installed, and from product versions found in the registry. All
 * entries are keyed by "major.minor1", and the first entry for a key wins. TDataInfomation builds
 * the table once in its constructor, and VersionName looks keys up in it.
 */
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "db/DataInfomation.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/Registry.h"
#include "text/MojiBunkatu.h"

namespace rendo {

namespace {

int ToInt(const std::string& text) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Accepts the text only when every character is part of the number: "12" gives 12, while "12a"
    // and "" give 0.
    return (ec == std::errc() && ptr == text.data() + text.size()) ? value : 0;
}

struct Dotted {
    int major = 0, minor1 = 0;
};

// Only the first two parts count: "10.2.3" gives {10, 2}, and a missing part gives 0.
Dotted ParseDotted(const std::string& text) {
    TMojiBunkatu parts('.');
    parts.Split(text);
    return {ToInt(parts.Part(0)), ToInt(parts.Part(1))};
}

// Versions are looked up by "major.minor1".
std::string Key(int major, int minor1) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d.%d", major, minor1);
    return buf;
}

std::string Key(const std::string& dotted) {
    const Dotted d = ParseDotted(dotted);
    return Key(d.major, d.minor1);
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

std::vector<TProductVersion>& BuiltInProductVersions() {
    static std::vector<TProductVersion> list;
    return list;
}

std::vector<TProductVersion> RegisteredProductVersions() {
    std::vector<TProductVersion> out;
    const platform::TRegistry registry;
    const std::string root = ProductInfo().regKey;
    const std::string product = Lower(ProductInfo().zaimuRegKey);
    for (const std::string& sub : registry.SubKeyNames(root)) {
        // Case-insensitive substring match on the subkey name; subkeys without a non-empty Version
        // are skipped, and a missing Type becomes an empty name.
        if (Lower(sub).find(product) == std::string::npos) continue;
        const std::string key = root + "\\" + sub;
        auto version = registry.ReadString(key, "Version");
        if (!version || version->empty()) continue;
        out.push_back({*version, registry.ReadString(key, "Type").value_or("")});
    }
    return out;
}

std::vector<TProductVersion> BuildProductVersionList(
    const std::vector<TProductVersion>& builtIns, const std::vector<TProductVersion>& registered) {
    std::vector<TProductVersion> list;
    auto add = [&](const std::string& version, const std::string& name) {
        const bool known = std::any_of(list.begin(), list.end(), [&](const TProductVersion& v) {
            return v.version == version;
        });
        if (!known) list.push_back({version, name});
    };
    // Built-ins go first, so their names win over generated and registered ones for the same key.
    for (const auto& v : builtIns) add(Key(v.version), v.name);
    int installedMajor = 0;
    for (const auto& v : registered)
        installedMajor = std::max(installedMajor, ParseDotted(v.version).major);
    // With the highest installed major at 6 this adds "4.0", "5.0" and "6.0", named from 12, 13
    // and 14; with nothing registered the loop does not run.
    for (int n = 4; n <= installedMajor; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "%d\x94\xc5", n + 8);  // "版"
        add(Key(n, 0), name);
    }
    // Registered versions are cut down to "major.minor1", so a registered "6.0.5" names "6.0" only
    // when nothing earlier did.
    for (const auto& v : registered) add(Key(v.version), v.name);
    return list;
}

TDataInfomation::TDataInfomation() {
    const bool partner = AppEnvironment().partnerEdition != 0;
    static const std::vector<TProductVersion> none;
    versions_ = BuildProductVersionList(partner ? none : BuiltInProductVersions(),
                                        RegisteredProductVersions());
}

std::string TDataInfomation::VersionName(int major, int minor1) const {
    const std::string key = Key(major, minor1);
    for (const auto& v : versions_)
        if (v.version == key) return v.name;
    // An unknown version shows as its own key, such as "7.1".
    return key;
}

}  // namespace rendo
