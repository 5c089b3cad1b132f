/*
 * Keeps one installed IFileChooser in a global and hands each save request to it on the windows'
 * thread. SplitFileFilter turns the filter text into label and pattern entries.
 */
#include "controls/FileChooser.h"

#include <utility>

#include "controls/BusyWork.h"
#include "controls/Progress.h"

namespace rendo {
namespace {
IFileChooser* g_chooser = nullptr;
}  // namespace

IFileChooser* SetFileChooser(IFileChooser* chooser) {
    return std::exchange(g_chooser, chooser);
}

std::vector<FileFilterEntry> SplitFileFilter(const std::string& filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The `<=` lets an empty filter, or one ending in '|', still give an empty last part. For
    // example, "A|*.x|B" gives three parts, and the unpaired "B" is dropped by the pair loop.
    while (start <= filter.size()) {
        const size_t bar = filter.find('|', start);
        const size_t end = bar == std::string::npos ? filter.size() : bar;
        parts.push_back(filter.substr(start, end - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<FileFilterEntry> out;
    // Parts are taken two at a time as label and patterns; an entry whose patterns are all blank
    // is dropped too.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileFilterEntry entry{parts[i], {}};
        size_t from = 0;
        const std::string& patterns = parts[i + 1];
        while (from <= patterns.size()) {
            const size_t semi = patterns.find(';', from);
            const size_t end = semi == std::string::npos ? patterns.size() : semi;
            std::string one = patterns.substr(from, end - from);
            while (!one.empty() && one.front() == ' ') one.erase(0, 1);
            while (!one.empty() && one.back() == ' ') one.pop_back();
            if (!one.empty()) entry.patterns.push_back(one);
            if (semi == std::string::npos) break;
            from = semi + 1;
        }
        if (!entry.patterns.empty()) out.push_back(std::move(entry));
    }
    return out;
}

std::optional<std::string> ChooseSaveFile(const FileChooserRequest& request) {
    return OnWindowThreadResult([&request]() -> std::optional<std::string> {
        // With no chooser installed, the result is the same as a cancel.
        if (!g_chooser) return std::nullopt;
        // Held for the length of the dialog call and released when the lambda returns.
        const ProgressAside aside;
        return g_chooser->ChooseSaveFile(request);
    });
}

}  // namespace rendo
