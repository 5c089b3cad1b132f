/*
 * Reads and writes the information file through IniFile. LoadDataInfoFile maps the DATASTS and
 * DATAINFO keys onto the record, parsing numbers with ToInt. Missing or non-numeric values take
 * defaults, while numbers too large for their field make the load fail. SaveDataInfoFile and
 * SaveStateKeys load the existing file first and stop if it cannot be read; they change only their
 * own sections or keys, then save. A failed load or save fills FileWriteError when one is given.
 */
#include "db/DataInfomationFile.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "env/ProductInfo.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "text/MojiBunkatu.h"

namespace rendo {

namespace {

// StrToIntDef: surrounding blanks allowed, anything else gives the default.
// A number too large for the field is not taken in part: it makes the file
// unreadable (a STATUS of 257 must not read as 1, free).
std::int32_t ToInt(const std::string& text, std::int32_t def, std::int64_t lo, std::int64_t hi,
                   bool& inRange) {
    // Only spaces and tabs count as blanks; empty or all-blank text gives the default with inRange
    // untouched.
    std::size_t b = text.find_first_not_of(" \t");
    std::size_t e = text.find_last_not_of(" \t");
    if (b == std::string::npos) return def;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    // One leading '+' is skipped because from_chars rejects it; from_chars takes '-' itself.
    if (*first == '+') ++first;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // A run of digits too long even for int64 is still a number, so it marks the file out of range
    // instead of counting as text: "99999999999999999999" sets inRange false.
    if (ec == std::errc::result_out_of_range && ptr == last) {
        inRange = false;
        return def;
    }
    // Other text, or a number with trailing characters such as "12a", gives the default and leaves
    // inRange as it is.
    if (ec != std::errc() || ptr != last) return def;
    // Example: with lo 0 and hi 255, "257" gives the default and sets inRange false.
    if (value < lo || value > hi) {
        inRange = false;
        return def;
    }
    return static_cast<std::int32_t>(value);
}

constexpr std::int64_t kInt32Min = INT32_MIN;
constexpr std::int64_t kInt32Max = INT32_MAX;

std::string Str(std::int64_t n) {
    return std::to_string(n);
}

// Versions 5, 2 and 1 give "5.2.1"; 48 bytes hold three signed 32-bit values and their dots.
std::string VersionText(const TDataInfomationRec& rec) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d.%d.%d", rec.versionMajor, rec.versionMinor1,
                  rec.versionMinor2);
    return buf;
}

void WriteSts(IniFile& ini, const TDataInfomationRec& rec) {
    const std::string s = kDataStsSection;
    // Erasing first puts the keys in the fixed order and drops an earlier operator's keys when the
    // code is now 0.
    ini.EraseSection(s);
    ini.Write(s, "STATUS", Str(rec.status));
    if (rec.operatorCode != 0) {
        ini.Write(s, "OPCODE", Str(rec.operatorCode));
        ini.Write(s, "OPERATOR", rec.operatorName);
    }
    ini.Write(s, "SHARE_STATUS", Str(rec.shareStatus));
    if (rec.shareOperatorCode != 0) {
        ini.Write(s, "SHARE_OPCODE", Str(rec.shareOperatorCode));
        ini.Write(s, "SHARE_OPERATOR", rec.shareOperatorName);
    }
    ini.Write(s, "UPDATE_LOCK", Str(rec.updateLock));
}

void WriteInfo(IniFile& ini, const TDataInfomationRec& rec) {
    const std::string s = kDataInfoSection;
    ini.EraseSection(s);
    ini.Write(s, "DATALISTNAME", rec.dataListName);
    ini.Write(s, "CODE", rec.code);
    // Stored as its number, which LoadDataInfoFile turns back through DataKindOf.
    ini.Write(s, "DATAKBN", Str(DataKindNumber(rec.dataKind)));
    ini.Write(s, "CODEKBN", Str(rec.codeKind));
    ini.Write(s, "SHOUGOU", rec.tradeName);
    ini.Write(s, "KANA", rec.kana);
    ini.Write(s, "NENDO", Str(rec.fiscalYear));
    ini.Write(s, "KISHU", rec.yearStart);
    ini.Write(s, "KIMATU", rec.yearEnd);
    ini.Write(s, "TANTO", Str(rec.personInCharge));
    ini.Write(s, "SITEN", Str(rec.branchUse));
    ini.Write(s, "SITENCNT", Str(rec.branchCount));
    ini.Write(s, "BUMON", Str(rec.departmentUse));
    ini.Write(s, "BUMONCNT", Str(rec.departmentCount));
    ini.Write(s, "SIWAKE", Str(rec.journalCount));
    ini.Write(s, "TOTALSIWAKE", Str(rec.totalJournalCount));
    ini.Write(s, "VERSION1", VersionText(rec));
    ini.Write(s, "VERSION2", rec.versionName);
    ini.Write(s, "GASSANKBN", Str(rec.mergedKind));
    ini.Write(s, "USEMYNUMBER", Str(rec.useMyNumber));
}

// An unreadable file is not rewritten: its other sections would be lost.
bool Loaded(IniFile& ini, FileWriteError* error) {
    // With an error given, it receives the load error and the path; a null error skips that.
    if (ini.Load()) return true;
    if (error) *error = {ini.loadError(), "cannot read " + ini.path()};
    return false;
}

bool Saved(IniFile& ini, FileWriteError* error) {
    if (ini.Save()) return true;
    if (error) *error = {ini.saveError(), ini.saveErrorText()};
    return false;
}

}  // namespace

std::string DataFilePath(const std::string& folder) {
    return JoinPath(folder, ProductInfo().dataFile);
}

// "qxacc.fdb" gives "qxacc.ini". Only the last dot is cut, so "a.b.fdb" gives "a.b.ini", and a
// name without a dot just gains ".ini".
std::string DataInfoFilePath(const std::string& folder) {
    std::string name = ProductInfo().dataFile;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return JoinPath(folder, name + ".ini");
}

bool LoadDataInfoFile(const std::string& path, TDataInfomationRec& rec) {
    IniFile ini(path);
    // A file that cannot be loaded gives false before rec is touched.
    if (!ini.Load()) return false;
    const std::string s = kDataStsSection;
    const std::string i = kDataInfoSection;
    // Something that is not the product's file at all (its bytes read as
    // neither section) is unreadable, not a file of defaults.
    if (!ini.HasSection(s) && !ini.HasSection(i) && !ini.Blank()) return false;
    // One flag serves the whole load. Each out-of-range number clears it, reading goes on so every
    // field is still filled, and the flag becomes the result.
    bool inRange = true;
    auto num = [&](const std::string& section, const char* key, std::int32_t def) {
        return ToInt(ini.Read(section, key), def, kInt32Min, kInt32Max, inRange);
    };
    // State and flag keys are bytes, 0 to 255.
    auto byte = [&](const std::string& section, const char* key, std::uint8_t def) {
        return static_cast<std::uint8_t>(ToInt(ini.Read(section, key), def, 0, 255, inRange));
    };
    // These defaults match the cleared record: free and home.
    rec.status = byte(s, "STATUS", kDataStatusFree);
    rec.operatorCode = num(s, "OPCODE", 0);
    rec.operatorName = ini.Read(s, "OPERATOR");
    rec.shareStatus = byte(s, "SHARE_STATUS", kShareStatusHome);
    rec.shareOperatorCode = num(s, "SHARE_OPCODE", 0);
    rec.shareOperatorName = ini.Read(s, "SHARE_OPERATOR");
    rec.updateLock = num(s, "UPDATE_LOCK", 0);

    rec.dataListName = ini.Read(i, "DATALISTNAME");
    rec.code = ini.Read(i, "CODE");
    rec.dataKind = DataKindOf(num(i, "DATAKBN", 0));
    rec.codeKind = num(i, "CODEKBN", 0);
    rec.tradeName = ini.Read(i, "SHOUGOU");
    rec.kana = ini.Read(i, "KANA");
    rec.fiscalYear = num(i, "NENDO", 0);
    rec.yearStart = ini.Read(i, "KISHU");
    rec.yearEnd = ini.Read(i, "KIMATU");
    rec.personInCharge = num(i, "TANTO", 0);
    rec.branchUse = num(i, "SITEN", 0);
    rec.branchCount = num(i, "SITENCNT", 0);
    rec.departmentUse = num(i, "BUMON", 0);
    rec.departmentCount = num(i, "BUMONCNT", 0);
    rec.journalCount = num(i, "SIWAKE", 0);
    rec.totalJournalCount = num(i, "TOTALSIWAKE", 0);
    // The text is split at the dots into major, minor1 and minor2; without the key, the three keep
    // their cleared values.
    const std::string version = ini.Read(i, "VERSION1");
    if (!version.empty()) {
        TMojiBunkatu parts('.');
        parts.Split(version);
        rec.versionMajor = ToInt(parts.Part(0), 0, kInt32Min, kInt32Max, inRange);
        rec.versionMinor1 = ToInt(parts.Part(1), 0, kInt32Min, kInt32Max, inRange);
        rec.versionMinor2 = ToInt(parts.Part(2), 0, kInt32Min, kInt32Max, inRange);
    }
    rec.versionName = ini.Read(i, "VERSION2");
    rec.mergedKind = byte(i, "GASSANKBN", 0);
    rec.useMyNumber = byte(i, "USEMYNUMBER", 0);
    // A file without a list name shows the trade name instead.
    if (rec.dataListName.empty()) rec.dataListName = rec.tradeName;
    return inRange;
}

bool SaveDataInfoFile(const std::string& path, const std::string& section,
                      const TDataInfomationRec& rec, FileWriteError* error) {
    IniFile ini(path);
    // A file that cannot be read is not replaced. A nonempty section other than the two known
    // names writes nothing, yet the loaded file is still saved.
    if (!Loaded(ini, error)) return false;
    if (section.empty() || section == kDataStsSection) WriteSts(ini, rec);
    if (section.empty() || section == kDataInfoSection) WriteInfo(ini, rec);
    return Saved(ini, error);
}

bool SaveStateKeys(const std::string& path, const StateKeys& keys, int state,
                   std::int32_t operatorCode, const std::string& operatorName,
                   FileWriteError* error) {
    IniFile ini(path);
    if (!Loaded(ini, error)) return false;
    const std::string s = kDataStsSection;
    // Only the named keys change; the rest of DATASTS and the other sections stay as loaded.
    ini.Write(s, keys.state, Str(state));
    // State 1 is free or home (both constants are 1), so no operator holds it and its keys go. For
    // example, SHARE_STATUS 2 writes SHARE_OPCODE and SHARE_OPERATOR.
    if (state == 1) {
        ini.DeleteKey(s, keys.opCode);
        ini.DeleteKey(s, keys.opName);
    } else {
        ini.Write(s, keys.opCode, Str(operatorCode));
        ini.Write(s, keys.opName, operatorName);
    }
    return Saved(ini, error);
}

}  // namespace rendo
