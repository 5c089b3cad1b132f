/*
 * Prepares a data export in XML. The constructor derives the program and data folders, reads the
 * installed accounting product's name and version from the registry, and reloads choices
 * remembered in an ini file under the data folder. Those choices are written back once, by
 * SaveMemoryFile or else by the destructor. Each write loads the file first, so the rest of the
 * file survives. WriteSystemHeader creates the REPORT root that WriteBasicSection appends to, so
 * it must run first.
 */
#include "export/ComDataExport.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "controls/FileFailure.h"
#include "env/ProductInfo.h"
#include "export/XmlSaveDoc.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "text/MojiBunkatu.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

constexpr const char* kMemorySection = "UTIWAKESYO";
constexpr int kSourceProductNumber = 8;

std::string UpperAscii(std::string s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = SjisCharLen(s, i);
        // Stepping by SjisCharLen leaves trail bytes in 'a'..'z' alone, so only single-byte
        // letters are raised.
        if (len == 1 && s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<char>(s[i] - 'a' + 'A');
        i += len;
    }
    return s;
}

// The installed accounting product's value (Product, Version): the last
// sub-key of the product's registry key whose name holds the stem and number.
std::string SourceProductValue(const platform::TRegistry& reg, const char* valueName) {
    const std::string& root = ProductInfo().regKey;
    if (!reg.KeyExists(root)) return {};
    char number[8];
    // 8 is written "08" and appended to zaimuRegKey, and both sides are folded before the
    // substring test.
    std::snprintf(number, sizeof number, "%.2d", kSourceProductNumber);
    const std::string stem = platform::FoldKeyName(ProductInfo().zaimuRegKey + number);
    const std::vector<std::string> names = reg.SubKeyNames(root);
    // Sub-keys are tried from the last name back, and the first match decides. If that key lacks
    // the value, the result is "".
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (platform::FoldKeyName(*it).find(stem) == std::string::npos) continue;
        return reg.ReadString(root + "\\" + *it, valueName).value_or("");
    }
    return {};
}

int ToInt(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Only a whole number counts: "12a", "" or an out-of-range value give 0.
    if (ec != std::errc() || end != s.data() + s.size()) return 0;
    return v;
}

// The version as the digits of its (up to) three numbers, two digits at
// least each; empty when it is no number at all. Kept as text so that long
// parts cannot overflow.
std::string VersionDigits(std::string_view version) {
    TMojiBunkatu parts('.');
    parts.Split(version);
    int n[3] = {0, 0, 0};
    // Example: "3.10.2" gives 03, 10 and 02, joined as "031002" and returned as "31002". More than
    // three parts leave all three numbers at 0, which strips to empty.
    if (parts.Count() >= 1 && parts.Count() <= 3)
        for (int i = 0; i < parts.Count(); ++i) n[i] = ToInt(parts.Part(i));
    std::string digits;
    for (int v : n) {
        if (v < 0) return {};  // "-1" makes the joined text no number
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.2d", v);
        digits += buf;
    }
    std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

// Compares two digit strings without leading zeros as numbers.
int CompareDigits(const std::string& a, const std::string& b) {
    // The longer text is the larger number. Equal lengths compare by character, which for digits
    // is numeric order: "310" is less than "312".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

}  // namespace

std::string DateToYmd(int days) {
    using namespace std::chrono;
    // Days count from 30 December 1899: 0 gives "18991230" and 1 gives "18991231".
    const year_month_day ymd{sys_days{1899y / December / 30} + std::chrono::days{days}};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return buf;
}

TComDataExport::TComDataExport(int kind, std::string path) {
    const std::string program = platform::ProgramFilePath();
    programFileName = UpperAscii(ExtractFileName(program));
    programFolder = ExtractFolder(program);
    programDrive = DriveOf(program);
    dataFolder = NativePath(JoinPath(platform::CommonAppDataFolder(), ProductInfo().homeDir));
    iniFolder = JoinPath(dataFolder, "ini");
    std::error_code ec;
    std::filesystem::create_directories(iniFolder, ec);  // never fails the construction

    linkKind = kind;
    // Kind 0 is reported as function 1. It also lets ReadMemoryFile replace the given path with
    // the remembered export file.
    functionId = linkKind == 0 ? 1 : linkKind;
    linkFilePath = std::move(path);

    const platform::TRegistry registry;
    sourceProductName = SourceProductValue(registry, "Product");
    sourceProductVersion = SourceProductValue(registry, "Version");
    title = "内訳概況書のオルヴァン from " + SjisToUtf8(sourceProductName) + "（内訳書）";
    targetProductName = "内訳概況書のオルヴァン（内訳書）";

    // This runs last because MemoryFilePath needs iniFolder, and linkKind must be set before the
    // remembered path can replace linkFilePath.
    ReadMemoryFile();
}

TComDataExport::~TComDataExport() {
    // memorySaved_ is set even when SaveMemoryFile fails, so after an explicit save the destructor
    // never tries again.
    if (memorySaved_) return;
    try {
        std::error_code error;
        std::string errorText;
        (void)WriteMemoryFile(error, errorText);
    } catch (...) {
        // Losing the remembered choices must not take the program down.
    }
}

std::string TComDataExport::MemoryFilePath() const {
    return JoinPath(iniFolder, "Orvane.ini");
}

void TComDataExport::ReadMemoryFile() {
    // Values are Shift_JIS and come back unchanged; what cannot be read
    // (a pipe, a folder) reads as empty.
    IniFile ini(MemoryFilePath());
    // A failed load leaves every field as the constructor set it.
    if (!ini.Load()) return;
    rememberedData = ini.Read(kMemorySection, "DATA");
    tradeName = ini.Read(kMemorySection, "KOMONSAKI");
    if (linkKind == 0) linkFilePath = ini.Read(kMemorySection, "EXPORTFILE");
}

bool TComDataExport::WriteMemoryFile(std::error_code& error, std::string& errorText) const {
    IniFile ini(MemoryFilePath());
    // An unreadable file is not written over: whatever else it holds is kept.
    if (!ini.Load()) {
        error = ini.loadError();
        errorText = "cannot read " + MemoryFilePath();
        return false;
    }
    ini.Write(kMemorySection, "DATA", rememberedData);
    ini.Write(kMemorySection, "KOMONSAKI", tradeName);
    // EXPORTFILE is written only for kind 0, the same case in which ReadMemoryFile reads it back.
    if (linkKind == 0) ini.Write(kMemorySection, "EXPORTFILE", linkFilePath);
    if (ini.Save()) return true;
    error = ini.saveError();
    errorText = ini.saveErrorText();
    return false;
}

bool TComDataExport::SaveMemoryFile() {
    // The flag is set before writing, so a failed save is reported once here and not repeated on
    // destruction.
    memorySaved_ = true;
    std::error_code error;
    std::string errorText;
    if (WriteMemoryFile(error, errorText)) return true;
    ReportStateWriteFailure("前回の指定内容を記憶するファイルを書き込めませんでした。",
                            MemoryFilePath(), error, errorText);
    return false;
}

bool TComDataExport::VersionAtLeast(std::string_view version, std::string_view required) {
    const std::string v = VersionDigits(version);
    // An empty digit form, as from a version that is no number, never qualifies. The required text
    // goes through the same conversion.
    return !v.empty() && CompareDigits(v, VersionDigits(required)) >= 0;
}

void TComDataExport::WriteSystemHeader(TXmlSaveDoc& doc) const {
    // This creates the root, so it must come before WriteBasicSection, which appends to
    // doc.Root().
    TXmlNode root = doc.CreateRoot("REPORT");
    TXmlNode system = doc.AddElement(root, "SYSTEM");
    doc.AddTextElement(system, "GYOUMUPREFIX", gyoumuPrefix);
    doc.AddTextElement(system, "VERSION", std::to_string(formatVersion));
    doc.AddTextElement(system, "FUNCTIONID", std::to_string(functionId));
    doc.AddTextElement(system, "CONNECTEDPROGRAMVER", connectedProgramVer);
    doc.AddTextElement(system, "PROGRAMNAME", sourceProductName);
    doc.AddTextElement(system, "PROGRAMVER", sourceProductVersion);
}

void TComDataExport::WriteBasicSection(TXmlSaveDoc& doc) const {
    TXmlNode basic = doc.AddElement(doc.Root(), "BASIC");
    doc.AddTextElement(basic, "KOMONSAKINAME", tradeName);
    // yearStart and yearEnd are day serials, written as eight-digit year-month-day text.
    doc.AddTextElement(basic, "JIGYOUNENDOFROM", DateToYmd(yearStart));
    doc.AddTextElement(basic, "JIGYOUNENDOTO", DateToYmd(yearEnd));
}

void TComDataExport::WriteData(TXmlSaveDoc&) {}

}  // namespace rendo
