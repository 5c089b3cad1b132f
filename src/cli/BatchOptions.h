// The command line of the batch program. The password never comes from an
// argument: it is read from ORVANE_PASSWORD or asked for on the terminal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/TaxMode.h"

namespace rendo {

// How --preview prints the rows.
enum class PreviewFormat { Tsv, Csv };

// The exit status of a run whose self-check (--check) found a fault.
inline constexpr int kExitCheckFailed = 3;

struct TBatchOptions {
    bool help = false;
    bool server = false;
    std::string operatorCode;
    std::string dataFolder;
    std::optional<int> rec;    // a parent row of the data list, instead of dataFolder
    bool list = false;         // print the data list instead of running the export
    bool clearStatus = false;  // clear the data set's stale state instead of the export
    int sortColumn = 0;        // column of the selection grid the list is sorted by
    bool descending = false;
    bool sortGiven = false;      // --sort or --desc; otherwise the operator's stored order
    std::optional<int> endSlot;  // a cell index of the period panel
    std::optional<TaxMode> taxMode;
    std::string outFile;
    int linkKind = 0;
    bool summary = false;
    bool preview = false;  // print the rows the link file would carry; write nothing
    PreviewFormat format = PreviewFormat::Tsv;
    bool check = false;    // run the self-check only; write nothing
    bool changes = false;  // print what changes against the file written over
};

// Parses args (without the program name). On a mistake returns false and
// sets error to a one-line explanation.
bool ParseBatchOptions(const std::vector<std::string>& args, TBatchOptions& out,
                       std::string& error);

const char* BatchUsage();

// The sort keys of --sort, in the order of the selection grid's columns
// (No, code, name, year, period, folder, version). -1 for an unknown name.
int SortColumnOf(const std::string& name);

}  // namespace rendo
