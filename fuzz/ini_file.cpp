// The settings reader on arbitrary bytes: what it reads must be what it
// writes back, so that rewriting one key never changes the rest of a file the
// accounting product shares with us.
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/IniFile.h"

namespace {

using rendo::IniFile;
using rendo::fuzz::TempFile;

using Contents = std::map<std::string, std::string>;  // section -> its key=value lines

// Every section with its lines; checks on the way that each line reads back
// through Read and HasKey.
Contents ContentsOf(const IniFile& ini) {
    Contents out;
    for (const std::string& section : ini.Sections()) {
        FUZZ_CHECK(ini.HasSection(section));
        const std::string text = ini.SectionText(section);
        FUZZ_CHECK(text.find('\r') == std::string::npos);
        std::size_t from = 0;
        while (!text.empty() && from <= text.size()) {
            std::size_t end = text.find('\n', from);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(from, end - from);
            const std::size_t eq = line.find('=');
            FUZZ_CHECK(eq != std::string::npos);
            const std::string key = line.substr(0, eq);
            FUZZ_CHECK(ini.HasKey(section, key));
            FUZZ_CHECK(ini.Read(section, key, "\x01") == line.substr(eq + 1));
            from = end + 1;
        }
        // Keys before any section have no header to keep an empty "" alive.
        if (!section.empty() || !text.empty()) out[section] = text;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TempFile file("settings.ini");
    const std::string_view bytes = rendo::fuzz::Bytes(data, size);
    file.Write(bytes);

    IniFile ini(file.path());
    FUZZ_CHECK(ini.Load());
    const Contents read = ContentsOf(ini);
    FUZZ_CHECK(!ini.HasKey("\x01no such section", "key"));

    // Saved unchanged and read again: the same sections with the same lines,
    // and the line ending the file had.
    FUZZ_CHECK(ini.Save());
    const std::string saved = file.Read();
    if (bytes.find("\r\n") != std::string_view::npos) {
        for (std::size_t i = 0; i < saved.size(); ++i)
            if (saved[i] == '\n') FUZZ_CHECK(i > 0 && saved[i - 1] == '\r');
    } else {
        FUZZ_CHECK(saved.find("\r\n") == std::string::npos);
    }
    IniFile again(file.path());
    FUZZ_CHECK(again.Load());
    FUZZ_CHECK(ContentsOf(again) == read);

    // One key written over the loaded file: read back at once, and after a
    // save; the other sections stay as they were.
    const std::string section = read.empty() ? std::string("S") : read.begin()->first;
    again.Write(section, "FUZZKEY", "v a=l;ue");
    FUZZ_CHECK(again.Read(section, "FUZZKEY") == "v a=l;ue");
    FUZZ_CHECK(again.Save());
    IniFile third(file.path());
    FUZZ_CHECK(third.Load());
    FUZZ_CHECK(third.Read(section, "FUZZKEY") == "v a=l;ue");
    Contents rest = ContentsOf(third);
    for (const auto& [name, text] : read)
        if (name != section) FUZZ_CHECK(rest[name] == text);
    return 0;
}
