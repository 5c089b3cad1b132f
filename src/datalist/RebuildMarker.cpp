/*
 * Keeps the rebuild marker as a text file of key=value lines. RebuildMarkerPath chooses where it
 * lives, WriteRebuildMarker writes it through a temporary file and a rename, and ReadRebuildMarker
 * parses it leniently. Missing or unreadable numbers read as 0, and an unknown stage reads as
 * Started. Stages are converted by their index in kStageNames, so that array must keep the order
 * of RebuildStage.
 */
#include "datalist/RebuildMarker.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

// Renaming an entry makes markers that hold the old name read as Started.
constexpr const char* kStageNames[] = {"started",  "copied",    "backedup", "restoring",
                                       "restored", "validated", "inplace"};

std::string StageName(RebuildStage s) {
    return kStageNames[static_cast<int>(s)];
}

// An unknown or empty name gives nullopt.
std::optional<RebuildStage> StageOf(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(kStageNames)); ++i)
        if (name == kStageNames[i]) return static_cast<RebuildStage>(i);
    return std::nullopt;
}

// A missing key, a value with no leading number, or one out of range gives 0; stoll reads a
// leading number, so "12abc" gives 12.
std::int64_t Number(const std::map<std::string, std::string>& keys, const char* key) {
    const auto it = keys.find(key);
    if (it == keys.end()) return 0;
    try {
        return std::stoll(it->second);
    } catch (...) {
        return 0;
    }
}

std::string Text(const std::map<std::string, std::string>& keys, const char* key) {
    const auto it = keys.find(key);
    return it == keys.end() ? std::string() : it->second;
}

// FNV-1a: a short, stable name for a folder on a server.
std::string NameOf(const std::string& text) {
    // The 64-bit hash is printed as 16 zero-padded hex digits; buf holds those and the terminator.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace

std::string RebuildMarkerPath(const std::string& folder, ConnectionMode connectionMode,
                              const std::string& server) {
    const std::string& dataFile = ProductInfo().dataFile;
    // Without a dot, rfind gives npos and the whole name is the stem.
    const std::string stem = dataFile.substr(0, dataFile.rfind('.'));
    if (connectionMode == ConnectionMode::StandAlone) return JoinPath(folder, stem + ".rb_");
    // The configured temporary folder is used first, the system one only when none is set.
    std::string temp = AppEnvironment().tempFolder;
    if (temp.empty()) {
        std::error_code ec;
        temp = fs::temp_directory_path(ec).string();
    }
    // Server and folder are hashed together, so one folder name on two servers gives two marker
    // names.
    return JoinPath(temp, stem + "-" + NameOf(server + ":" + folder) + ".rb_");
}

bool WriteRebuildMarker(const std::string& path, const RebuildMarker& m) {
    std::ostringstream out;
    // ReadRebuildMarker splits each line at its first '=', so a value may itself contain '='.
    out << "host=" << m.host << "\n"
        << "pid=" << m.process.pid << "\n"
        << "started=" << m.process.started << "\n"
        << "mode=" << ConnectionModeNumber(m.connectionMode) << "\n"
        << "server=" << m.server << "\n"
        << "database=" << m.database << "\n"
        << "copy=" << m.copy << "\n"
        << "backup=" << m.backup << "\n"
        << "restored=" << m.restored << "\n"
        << "workcopy=" << m.workCopy << "\n"
        << "lines=" << m.lines << "\n"
        << "rowtable=" << m.rowTable << "\n"
        << "rowrec=" << m.rowRec << "\n"
        << "rowlock=" << m.rowLock << "\n"
        << "stage=" << StageName(m.stage) << "\n";
    // A reader meets either the earlier marker or the complete new one, never a half-written file
    // in its place.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
        file << out.str();
        // Flushing before the check makes a failed write show in the stream state.
        file.flush();
        if (!file) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

std::optional<RebuildMarker> ReadRebuildMarker(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // No readable file means no marker.
    if (!in) return std::nullopt;
    std::map<std::string, std::string> keys;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t eq = line.find('=');
        // Lines without '=' are skipped; a key that appears again overrides the earlier value.
        if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    RebuildMarker m;
    const auto stage = StageOf(Text(keys, "stage"));
    // A marker not ours to read is treated as one of a rebuild that had
    // only begun: its copy is not trusted.
    m.stage = stage.value_or(RebuildStage::Started);
    m.host = Text(keys, "host");
    m.process.pid = static_cast<long>(Number(keys, "pid"));
    m.process.started = static_cast<std::uint64_t>(Number(keys, "started"));
    // The mode is stored as a number; a missing one reads as 0 before ConnectionModeOf.
    m.connectionMode = ConnectionModeOf(static_cast<int>(Number(keys, "mode")));
    m.server = Text(keys, "server");
    m.database = Text(keys, "database");
    m.copy = Text(keys, "copy");
    m.backup = Text(keys, "backup");
    m.restored = Text(keys, "restored");
    m.workCopy = Text(keys, "workcopy");
    m.lines = Number(keys, "lines");
    m.rowTable = Text(keys, "rowtable");
    m.rowRec = static_cast<int>(Number(keys, "rowrec"));
    m.rowLock = static_cast<int>(Number(keys, "rowlock"));
    return m;
}

}  // namespace rendo
