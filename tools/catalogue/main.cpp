// Writes the default band catalogue as SQL (normally res/database/catalogue.sql):
//   sorel_catalogue OUTPUT.sql
// With --check, compares instead of writing and exits 1 on any difference.
// --help prints the usage; any other option is refused and nothing written.
//
// Every group is a set of carriers on a 25 kHz raster that keeps each carrier
// clear of every two-signal third-order product (2 f1 - f2) of the group by
// more than the guard, so all channels of one group can be used together.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Band {
    int number;
    const char* name;
    int lowMHz;
    int highMHz;
};

// Band numbers start above 100: the Single Band Setup offers only those bands.
constexpr Band kBands[] = {
    {101, "A", 470, 510}, {102, "B", 510, 550}, {103, "C", 550, 590}, {104, "D", 590, 630}, {105, "E", 630, 670},
};

constexpr int kGroupsPerBand = 12;
constexpr int kMaxChannels = 32;
constexpr int kRasterKHz = 25;
constexpr int kGuardKHz = 200;        // a product this close or closer is a hit
constexpr int kEdgeMarginKHz = 500;   // carriers stay this far inside the band
constexpr int kInnerRangeMarginMHz = 5;

// True when no member lies within the guard of a product 2 a - b of two other members.
bool IsIntermodFree(const std::vector<int>& carriersKHz) {
    for (int a : carriersKHz) {
        for (int b : carriersKHz) {
            if (a == b) continue;
            const int product = 2 * a - b;
            for (int f : carriersKHz) {
                if (std::abs(f - product) <= kGuardKHz) return false;
            }
        }
    }
    return true;
}

// Ascending greedy pick: the lowest raster point that keeps the set free.
std::vector<int> BuildGroup(const Band& band, int group) {
    const int spacingKHz = 400 + 100 * (group / 4);
    const int firstKHz = band.lowMHz * 1000 + kEdgeMarginKHz + 275 * group;
    const int lastKHz = band.highMHz * 1000 - kEdgeMarginKHz;
    std::vector<int> carriers;
    for (int f = firstKHz; f <= lastKHz && static_cast<int>(carriers.size()) < kMaxChannels; f += kRasterKHz) {
        if (!carriers.empty() && f - carriers.back() < spacingKHz) continue;
        carriers.push_back(f);
        if (!IsIntermodFree(carriers)) carriers.pop_back();
    }
    return carriers;
}

std::string Catalogue() {
    std::ostringstream sql;
    sql << "-- Default band catalogue, written by sorel_catalogue (tools/catalogue). Do not edit by hand.\n";
    for (const Band& band : kBands) {
        sql << "insert into Band1 (NO1, BandID, FR1, FR2, FR3, FR4) values (" << band.number << ", '" << band.name
            << "', " << band.lowMHz << ", " << band.highMHz << ", " << band.lowMHz + kInnerRangeMarginMHz << ", "
            << band.highMHz - kInnerRangeMarginMHz << ");\n";
    }
    for (const Band& band : kBands) {
        for (int group = 0; group < kGroupsPerBand; ++group) {
            const std::vector<int> carriers = BuildGroup(band, group);
            for (std::size_t channel = 0; channel < carriers.size(); ++channel) {
                char frequency[32];
                std::snprintf(frequency, sizeof frequency, "%d.%03d", carriers[channel] / 1000, carriers[channel] % 1000);
                // Two digits, so that the text order of the IDs (which numbers
                // the groups) is their numeric order.
                char groupId[16];
                std::snprintf(groupId, sizeof groupId, "GROUP%02d", group + 1);
                sql << "insert into Group1 (BandID, GroupID, Channel, Frequency) values ('" << band.name << "', '"
                    << groupId << "', " << channel + 1 << ", " << frequency << ");\n";
            }
        }
    }
    return sql.str();
}

constexpr const char* kUsage =
    "usage: sorel_catalogue [--check] OUTPUT.sql\n"
    "  Writes the default band catalogue as SQL to OUTPUT.sql (normally res/database/catalogue.sql).\n"
    "  --check  compare OUTPUT.sql with the catalogue instead of writing it; exit 1 when they differ\n"
    "  --help   print this help\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    const bool check = !args.empty() && args.front() == "--check";
    const std::size_t expected = check ? 2 : 1;
    // An option it does not know is never taken for the file to write.
    for (std::size_t i = check ? 1 : 0; i < args.size(); ++i) {
        if (args[i].size() > 1 && args[i][0] == '-') {
            std::fprintf(stderr, "sorel_catalogue: unknown option %s\n%s", args[i].c_str(), kUsage);
            return 2;
        }
    }
    if (args.size() != expected) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string path = args.back();
    const std::string text = Catalogue();
    if (check) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream stored;
        stored << in.rdbuf();
        if (stored.str() == text) return 0;
        std::fprintf(stderr, "differs: %s (run sorel_catalogue %s)\n", path.c_str(), path.c_str());
        return 1;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    return out.good() ? 0 : 1;
}
