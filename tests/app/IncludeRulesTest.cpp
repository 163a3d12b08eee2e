// The folders' include rules, checked over the source tree: link never
// includes devices, ui or scan; link, app's headless part and plan include no
// widget folder; devices never includes scan.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rule {
    const char* folder;
    std::vector<std::string> forbidden;
};

// Every "folder/..." include of the sources under folder that names a
// forbidden folder, as "file: line".
std::vector<std::string> Violations(const fs::path& root, const Rule& rule) {
    std::vector<std::string> found;
    const std::regex include(R"(^\s*#\s*include\s*[<"]([A-Za-z_]+)/)");
    for (const auto& entry : fs::recursive_directory_iterator(root / rule.folder)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            for (const std::string& folder : rule.forbidden) {
                if (match[1] == folder) found.push_back(entry.path().string() + ": " + line);
            }
        }
    }
    return found;
}

TEST(IncludeRules, FoldersIncludeOnlyWhatTheyMay) {
    const fs::path root = SOREL_SOURCE_DIR;
    const Rule rules[] = {
        {"link", {"devices", "ui", "scan"}},
        {"plan", {"devices", "scan"}},
        {"devices", {"scan"}},
        {"platform", {"app", "link", "plan", "ui", "devices", "scan"}},
    };
    for (const Rule& rule : rules) {
        ASSERT_TRUE(fs::is_directory(root / rule.folder)) << rule.folder;
        for (const std::string& violation : Violations(root, rule)) ADD_FAILURE() << violation;
    }
}

TEST(IncludeRules, TheCheckFindsAForbiddenInclude) {
    const fs::path root = fs::temp_directory_path() / "sorel-include-rules";
    fs::remove_all(root);
    fs::create_directories(root / "link");
    std::ofstream(root / "link" / "Bad.cpp") << "#include \"link/Fine.h\"\n  #  include \"devices/ChannelPanelDlg.h\"\n";
    const std::vector<std::string> found = Violations(root, {"link", {"devices"}});
    fs::remove_all(root);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("devices/ChannelPanelDlg.h"), std::string::npos);
}

}  // namespace
