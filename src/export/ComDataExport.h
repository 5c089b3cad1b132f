// The exporter of a link-file run: what identifies the link file and the
// program that made it, the company and period chosen in the wizard, the
// common REPORT/SYSTEM/BASIC header, and a small memory file kept between
// runs. The statement exporter derives from it and writes the DATA section.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "calendar/SlotPeriod.h"
#include "controls/DataKind.h"
#include "export/StatementFacts.h"
#include "export/TaxMode.h"

namespace rendo {

class TXmlSaveDoc;
struct LinkFigures;

class TComDataExport {
public:
    // Fills the fields below in order, then reads the memory file. Nothing
    // read from the registry or the memory file can fail the construction.
    TComDataExport(int linkKind, std::string linkFilePath);
    // Writes the memory file (in every case, also after a failed run),
    // unless SaveMemoryFile already did.
    virtual ~TComDataExport();

    TComDataExport(const TComDataExport&) = delete;
    TComDataExport& operator=(const TComDataExport&) = delete;

    // True when version is at least required: each is read as up to three
    // dotted numbers written with two digits each and taken as one number.
    // An empty or unreadable version never passes.
    static bool VersionAtLeast(std::string_view version, std::string_view required);

    // The REPORT root and its SYSTEM section.
    void WriteSystemHeader(TXmlSaveDoc& doc) const;
    // The BASIC section.
    void WriteBasicSection(TXmlSaveDoc& doc) const;
    // The DATA section; nothing in the base.
    virtual void WriteData(TXmlSaveDoc& doc);
    // The figures DATA will be written from, computed now for the period
    // and tax mode above unless they were already (none in the base). A
    // failure throws EDataExportError.
    virtual const LinkFigures* PrepareFigures() { return nullptr; }
    // Another data set was chosen: what was computed belongs to the old one.
    virtual void DropFigures() {}

    // The path of the memory file.
    std::string MemoryFilePath() const;
    // Writes the memory file now; a failed write is reported as a failed
    // state write (shown, and the run fails). The destruction then leaves
    // the file alone.
    bool SaveMemoryFile();

    // Texts marked Shift_JIS are bytes as read from the registry, the books
    // or the memory file; the display texts are UTF-8. Dates are day counts
    // since 1899-12-30. The company's facts are handed in with the selection.
    std::string programFileName;  // upper-cased
    std::string programFolder;
    std::string programDrive;  // empty where paths have no drive
    std::string dataFolder;
    std::string iniFolder;          // created when missing
    std::string title;              // UTF-8
    std::string targetProductName;  // UTF-8
    std::string kindCode = "UG";
    int linkKind = 0;
    std::string gyoumuPrefix = "UG13";
    int formatVersion = 1;
    int functionId = 1;
    std::string connectedProgramVer = "8.0.0";
    std::string sourceProductName;  // Shift_JIS
    std::string sourceProductVersion;
    std::string requiredSourceVersion = "8.0.0";
    std::string tradeName;  // Shift_JIS (SHOUGOU)
    int fiscalYear = 0;     // the term's number (NENDO)
    int yearStart = 0;
    int yearEnd = 0;
    int closingDay = 0;
    int incomeKind = 0;
    std::string selectionDataFolder;
    std::string rememberedData;  // carried unchanged from start to end
    SlotPeriod period;
    TaxMode taxMode = TaxMode::Inclusive;
    StatementFacts statement;  // what the DATA section's figures take from the company
    DataKind dataKind = DataKind::None;
    int codeType = 0;
    std::string linkFilePath;
    int selectionFlavour = 1;
    std::string dataVersionMajor = "8";

private:
    void ReadMemoryFile();
    bool WriteMemoryFile(std::error_code& error, std::string& errorText) const;

    bool memorySaved_ = false;
};

// A day count as "yyyymmdd".
std::string DateToYmd(int days);

}  // namespace rendo
