/*
 * Parses the batch program's arguments into TBatchOptions. A first loop reads each argument in
 * turn, converting and range-checking values and stopping at the first mistake. After the loop the
 * combinations are checked: help skips every requirement, --list stands apart from a link run, and
 * sorting belongs only to --list. SortColumnOf and BatchUsage give the sort keys and the help
 * text.
 */
#include "cli/BatchOptions.h"

#include <charconv>

namespace rendo {
namespace {

bool ToInt(const std::string& s, int& out) {
    // from_chars takes a leading '-', so "-3" becomes -3 and each caller checks the range. "12x"
    // stops early and fails the end test, and the empty string fails outright.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

const char* const kSortNames[] = {"no", "code", "name", "year", "period", "folder", "version"};

}  // namespace

int SortColumnOf(const std::string& name) {
    // The count 7 is the number of kSortNames, and a name's position is its grid column.
    for (int i = 0; i < 7; ++i)
        if (name == kSortNames[i]) return i;
    return -1;
}

const char* BatchUsage() {
    // The options and sort keys named here should stay in step with what the loop below and
    // kSortNames accept.
    return "Usage: orvane-rendo-batch --operator CODE (--data FOLDER | --rec N) [options]\n"
           "       orvane-rendo-batch --operator CODE --list [--sort KEY] [--desc]\n"
           "       orvane-rendo-batch --operator CODE (--data FOLDER | --rec N) --clear-status\n"
           "\n"
           "Creates the link file of one company data set without the wizard.\n"
           "The password is read from ORVANE_PASSWORD, or asked for on the terminal.\n"
           "\n"
           "  --operator CODE         operator code to log on with\n"
           "  --server                client/server mode (default: stand-alone)\n"
           "  --data FOLDER           data folder of the company data set\n"
           "  --rec N                 the data set of row N (No) of the data list\n"
           "  --list                  print the data sets that can be linked, one a line,\n"
           "                          the columns separated by tabs: No, code, name, year,\n"
           "                          period, data folder, version, shared (or lock)\n"
           "  --sort KEY              sort the list by no, code, name, year, period,\n"
           "                          folder or version (default: no)\n"
           "  --desc                  sort the list in descending order\n"
           "                          (without --sort and --desc the list keeps the order\n"
           "                          the operator last chose; a given order is kept)\n"
           "  --clear-status          clear the state (\"使用中\" and the like) a crashed run\n"
           "                          left on the data set, and make no link file; allowed\n"
           "                          to the operator recorded in the state, or one who\n"
           "                          may use all data\n"
           "  --end-slot N            last cell of the period (default: the year end)\n"
           "  --tax inclusive|exclusive  consumption-tax mode (default: the company's)\n"
           "  --out FILE              link file; a bare name goes to the Documents folder\n"
           "  --link-kind N           link kind (FUNCTIONID); also prints the RESULT line\n"
           "  --summary               print the summary before the export\n"
           "  --preview               print what the link file would carry, one account,\n"
           "                          sub-account or total line a row, and write nothing\n"
           "  --format tsv|csv        --preview as tab-separated UTF-8 (default) or as the\n"
           "                          wizard's CSV file (Shift_JIS, CR LF)\n"
           "  --check                 check the figures (the trial balance adds up, the\n"
           "                          balance sheet balances, the profit, sub-accounts,\n"
           "                          balances on the wrong side), print the findings and\n"
           "                          write nothing; exit status 3 when one fails\n"
           "  --changes               before writing over an existing link file of the\n"
           "                          same company and year, print what changes in it\n"
           "  --help                  this text\n"
           "  --version               the program's version\n"
           "\n"
           "Exit status: 0 created (or cleared, or checked clean), 1 cancelled,\n"
           "2 failed, 3 --check found a fault.\n"
           "SIGINT, SIGTERM, SIGHUP or any other signal that would end the program\n"
           "cancels the run: the data set is given back and the operator logged off; a\n"
           "second signal ends the program at once. A server that does not answer within\n"
           "ORVANE_DB_WAIT_SECONDS (default 300) fails the run.\n";
}

bool ParseBatchOptions(const std::vector<std::string>& args, TBatchOptions& out,
                       std::string& error) {
    // Cleared first, so nothing from an earlier parse survives a partial or failed one.
    out = TBatchOptions{};
    bool sorted = false;
    bool formatGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and advances i past it, so the value is never read
        // as an option. "--out --help" therefore names the file "--help", and an option given last
        // fails.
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
        } else if (a == "--preview") {
            out.preview = true;
        } else if (a == "--check") {
            out.check = true;
        } else if (a == "--changes") {
            out.changes = true;
        } else if (a == "--format") {
            if (!value(v)) return false;
            if (v == "tsv") {
                out.format = PreviewFormat::Tsv;
            } else if (v == "csv") {
                out.format = PreviewFormat::Csv;
            } else {
                error = "--format takes tsv or csv";
                return false;
            }
            // Recorded separately, because the default Tsv cannot tell a given format from an
            // absent one.
            formatGiven = true;
        } else if (a == "--list") {
            out.list = true;
        } else if (a == "--clear-status") {
            out.clearStatus = true;
        } else if (a == "--desc") {
            out.descending = true;
            // Either --desc or --sort counts as asking for an order.
            sorted = true;
        } else if (a == "--sort") {
            if (!value(v)) return false;
            out.sortColumn = SortColumnOf(v);
            if (out.sortColumn < 0) {
                error = "--sort takes no, code, name, year, period, folder or version";
                return false;
            }
            sorted = true;
        } else if (a == "--rec") {
            int n = 0;
            if (!value(v)) return false;
            // Row numbers start at 1, so 0 and negatives fail.
            if (!ToInt(v, n) || n < 1) {
                error = "--rec takes a row number of the data list";
                return false;
            }
            out.rec = n;
        } else if (a == "--operator") {
            // A repeated option overwrites the earlier value; the last one wins.
            if (!value(out.operatorCode)) return false;
        } else if (a == "--data") {
            if (!value(out.dataFolder)) return false;
        } else if (a == "--out") {
            if (!value(out.outFile)) return false;
        } else if (a == "--end-slot") {
            int n = 0;
            if (!value(v)) return false;
            // The period check in the run narrows this range further to the cells of the year.
            if (!ToInt(v, n) || n < 0 || n > 15) {
                error = "--end-slot takes a cell index from 0 to 15";
                return false;
            }
            out.endSlot = n;
        } else if (a == "--tax") {
            if (!value(v)) return false;
            if (v == "inclusive")
                out.taxMode = TaxMode::Inclusive;
            else if (v == "exclusive")
                out.taxMode = TaxMode::Exclusive;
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
    // With --help no other requirement applies, not even --operator.
    if (out.help) return true;
    if (out.operatorCode.empty()) {
        error = "--operator is required";
        return false;
    }
    const bool data = !out.dataFolder.empty();
    // rec is an optional, so this tests whether --rec was given, not its value.
    if (data && out.rec) {
        error = "--data and --rec exclude each other";
        return false;
    }
    // Set before the combination checks; a failed parse may still carry it.
    out.sortGiven = sorted;
    if (out.list && out.clearStatus) {
        error = "--list and --clear-status exclude each other";
        return false;
    }
    if (formatGiven && !out.preview) {
        error = "--format goes with --preview";
        return false;
    }
    // Looking at the figures needs a link run, which --list and --clear-status never reach.
    if ((out.list || out.clearStatus) && (out.preview || out.check || out.changes)) {
        error = "--preview, --check and --changes go with a link run";
        return false;
    }
    if (out.list) {
        if (data || out.rec) {
            error = "--list takes neither --data nor --rec";
            return false;
        }
        // --list returns before the sorting check, so --sort and --desc pass only here.
        return true;
    }
    if (sorted) {
        error = "--sort and --desc go with --list";
        return false;
    }
    // --clear-status also lands here, because it needs a data set as much as a link run does.
    if (!data && !out.rec) {
        error = "--data or --rec is required";
        return false;
    }
    return true;
}

}  // namespace rendo
