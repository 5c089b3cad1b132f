// The batch program's options. The input, cut at NUL bytes, is the argument
// list. What is accepted must be a consistent request, must never carry a
// password, and must read the same when written back as options.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cli/BatchOptions.h"

namespace {

using rendo::TBatchOptions;

const char* const kSortKeys[] = {"no", "code", "name", "year", "period", "folder", "version"};

bool Same(const TBatchOptions& a, const TBatchOptions& b) {
    return a.help == b.help && a.server == b.server && a.operatorCode == b.operatorCode &&
           a.dataFolder == b.dataFolder && a.rec == b.rec && a.list == b.list &&
           a.clearStatus == b.clearStatus && a.sortColumn == b.sortColumn &&
           a.descending == b.descending && a.sortGiven == b.sortGiven && a.endSlot == b.endSlot &&
           a.taxMode == b.taxMode && a.outFile == b.outFile && a.linkKind == b.linkKind &&
           a.summary == b.summary;
}

// The options written back as arguments, each value after its option.
std::vector<std::string> Written(const TBatchOptions& o) {
    std::vector<std::string> args{"--operator", o.operatorCode};
    if (o.server) args.push_back("--server");
    if (!o.dataFolder.empty()) args.insert(args.end(), {"--data", o.dataFolder});
    if (o.rec) args.insert(args.end(), {"--rec", std::to_string(*o.rec)});
    if (o.list) args.push_back("--list");
    if (o.clearStatus) args.push_back("--clear-status");
    if (o.sortGiven) args.insert(args.end(), {"--sort", kSortKeys[o.sortColumn]});
    if (o.descending) args.push_back("--desc");
    if (o.endSlot) args.insert(args.end(), {"--end-slot", std::to_string(*o.endSlot)});
    if (o.taxMode)
        args.insert(args.end(),
                    {"--tax", *o.taxMode == rendo::TaxMode::Inclusive ? "inclusive" : "exclusive"});
    if (!o.outFile.empty()) args.insert(args.end(), {"--out", o.outFile});
    args.insert(args.end(), {"--link-kind", std::to_string(o.linkKind)});
    if (o.summary) args.push_back("--summary");
    return args;
}

bool TakesValue(const std::string& a) {
    for (const char* o :
         {"--sort", "--rec", "--operator", "--data", "--out", "--end-slot", "--tax", "--link-kind"})
        if (a == o) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args =
        rendo::fuzz::SplitAtNul(rendo::fuzz::Bytes(data, size), 64);
    TBatchOptions out;
    std::string error;
    const bool ok = rendo::ParseBatchOptions(args, out, error);
    if (!ok) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(error.find('\n') == std::string::npos || error.find("unknown argument") == 0);
        return 0;
    }

    // No password on the command line, whatever else was accepted: an
    // argument that names one is refused unless it is another option's value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (TakesValue(args[i])) {
            ++i;
            continue;
        }
        FUZZ_CHECK(args[i] != "--password" && args[i].rfind("--password=", 0) != 0);
    }
    if (out.help) return 0;

    FUZZ_CHECK(!out.operatorCode.empty());
    FUZZ_CHECK(out.dataFolder.empty() || !out.rec);
    FUZZ_CHECK(!out.rec || *out.rec >= 1);
    FUZZ_CHECK(!out.endSlot || (*out.endSlot >= 0 && *out.endSlot <= 15));
    FUZZ_CHECK(out.linkKind >= 0);
    FUZZ_CHECK(out.sortColumn >= 0 && out.sortColumn < 7);
    FUZZ_CHECK(!out.descending || out.sortGiven);
    if (out.list)
        FUZZ_CHECK(out.dataFolder.empty() && !out.rec && !out.clearStatus);
    else
        FUZZ_CHECK(!out.sortGiven && (!out.dataFolder.empty() || out.rec));

    TBatchOptions again;
    std::string againError;
    FUZZ_CHECK(rendo::ParseBatchOptions(Written(out), again, againError));
    FUZZ_CHECK(Same(again, out));
    return 0;
}
