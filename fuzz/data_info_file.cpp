// The information file beside a user database ("qxacc.ini"), as the
// accounting product or a damaged disk may leave it. Read, written back and
// read again it must give the same record, and the writers must keep every
// other section and key as they found them.
#include <cctype>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "db/DataInfomationFile.h"
#include "platform/IniFile.h"

namespace {

using namespace rendo;
using rendo::fuzz::TempFile;

// Section names are compared as the settings reader compares them.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool OneLine(const std::string& s) {
    return s.find_first_of("\r\n") == std::string::npos;
}

// The sections the data-information writers leave alone, with their lines.
std::map<std::string, std::string> OtherSections(const std::string& path) {
    IniFile ini(path);
    FUZZ_CHECK(ini.Load());
    std::map<std::string, std::string> out;
    for (const std::string& s : ini.Sections()) {
        if (SameName(s, kDataStsSection) || SameName(s, kDataInfoSection)) continue;
        // An empty "" (no keys before the first section) is not written back.
        const std::string text = ini.SectionText(s);
        if (!s.empty() || !text.empty()) out[s] = text;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TempFile file("qxacc.ini");
    file.Write(rendo::fuzz::Bytes(data, size));
    const auto others = OtherSections(file.path());

    // A file that is not the product's, or holds a number too large for its
    // field, is refused; what is read must come back from what is written.
    TDataInfomationRec rec;
    if (!LoadDataInfoFile(file.path(), rec)) return 0;
    for (const std::string* s :
         {&rec.operatorName, &rec.shareOperatorName, &rec.dataListName, &rec.code, &rec.tradeName,
          &rec.kana, &rec.yearStart, &rec.yearEnd, &rec.versionName})
        FUZZ_CHECK(OneLine(*s));
    FUZZ_CHECK(!rec.dataListName.empty() || rec.tradeName.empty());

    // Both sections rewritten. The operator of a state is written only with
    // its code, so a name without a code is the one thing that may go.
    FUZZ_CHECK(SaveDataInfoFile(file.path(), "", rec));
    TDataInfomationRec again;
    FUZZ_CHECK(LoadDataInfoFile(file.path(), again));
    TDataInfomationRec expected = rec;
    if (rec.operatorCode == 0) expected.operatorName.clear();
    if (rec.shareOperatorCode == 0) expected.shareOperatorName.clear();
    FUZZ_CHECK(again == expected);
    FUZZ_CHECK(OtherSections(file.path()) == others);

    // One state with its operator: the other keys stay.
    const int state = static_cast<int>(size % 4) + 1;
    const auto code = static_cast<std::int32_t>(size);
    FUZZ_CHECK(SaveStateKeys(file.path(), kShareStateKeys, state, code, rec.tradeName));
    TDataInfomationRec stated;
    FUZZ_CHECK(LoadDataInfoFile(file.path(), stated));
    expected = again;
    expected.shareStatus = static_cast<std::uint8_t>(state);
    expected.shareOperatorCode = state == 1 ? 0 : code;
    expected.shareOperatorName = state == 1 ? std::string() : rec.tradeName;
    FUZZ_CHECK(stated == expected);
    FUZZ_CHECK(OtherSections(file.path()) == others);
    return 0;
}
