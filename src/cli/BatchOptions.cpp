#include "cli/BatchOptions.h"

#include <charconv>

namespace rendo {
namespace {

bool ToInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

const char* BatchUsage() {
    return "Usage: orvane-rendo-batch --operator CODE --data FOLDER [options]\n"
           "\n"
           "Creates the link file of one company data set without the wizard.\n"
           "The password is read from ORVANE_PASSWORD, or asked for on the terminal.\n"
           "\n"
           "  --operator CODE         operator code to log on with\n"
           "  --server                client/server mode (default: stand-alone)\n"
           "  --data FOLDER           data folder of the company data set\n"
           "  --end-slot N            last cell of the period (default: the year end)\n"
           "  --tax inclusive|exclusive  consumption-tax mode (default: the company's)\n"
           "  --out FILE              link file; a bare name goes to the Documents folder\n"
           "  --link-kind N           link kind (FUNCTIONID); also prints the RESULT line\n"
           "  --summary               print the summary before the export\n"
           "  --help                  this text\n"
           "\n"
           "Exit status: 0 created, 1 cancelled, 2 failed.\n";
}

bool ParseBatchOptions(const std::vector<std::string>& args, TBatchOptions& out,
                       std::string& error) {
    out = TBatchOptions{};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--server") {
            out.server = true;
        } else if (a == "--summary") {
            out.summary = true;
        } else if (a == "--operator") {
            if (!value(out.operatorCode)) return false;
        } else if (a == "--data") {
            if (!value(out.dataFolder)) return false;
        } else if (a == "--out") {
            if (!value(out.outFile)) return false;
        } else if (a == "--end-slot") {
            int n = 0;
            if (!value(v)) return false;
            if (!ToInt(v, n) || n < 0 || n > 15) {
                error = "--end-slot takes a cell index from 0 to 15";
                return false;
            }
            out.endSlot = n;
        } else if (a == "--tax") {
            if (!value(v)) return false;
            if (v == "inclusive")
                out.taxMode = 0;
            else if (v == "exclusive")
                out.taxMode = 1;
            else {
                error = "--tax takes inclusive or exclusive";
                return false;
            }
        } else if (a == "--link-kind") {
            int n = 0;
            if (!value(v)) return false;
            if (!ToInt(v, n) || n < 0) {
                error = "--link-kind takes a number";
                return false;
            }
            out.linkKind = n;
        } else if (a == "--password" || a.rfind("--password=", 0) == 0) {
            error = "the password is never taken from the command line; set ORVANE_PASSWORD";
            return false;
        } else {
            error = "unknown argument: " + a;
            return false;
        }
    }
    if (out.help) return true;
    if (out.operatorCode.empty()) {
        error = "--operator is required";
        return false;
    }
    if (out.dataFolder.empty()) {
        error = "--data is required";
        return false;
    }
    return true;
}

}  // namespace rendo
