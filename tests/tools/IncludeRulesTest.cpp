// The layers as the includes show them: every folder of the tree, product
// and tests, has a row naming the project folders its files may include
// besides their own. Platform includes no project folder; plan and app
// only platform; link only app and platform; ui no feature folder (devices,
// scan) and no shell; devices and scan neither the other nor the shell; only
// the shell assembles devices and scan. A test folder includes its own area, the
// support library and the product, never another area's tests.

#include "tests/tools/SourceTree.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Row {
    std::string folder;
    std::vector<std::string> allowed;  // a folder allows its subfolders too
};

const std::vector<std::string> kProduct = {"platform", "plan", "app", "link", "ui", "devices", "scan", "shell"};
const std::vector<std::string> kTestAreas = {"platform", "plan", "app", "link", "ui",
                                             "devices",  "scan", "shell", "tools"};
// The areas whose tests draw, in tests/<area>/widgets.
const std::set<std::string> kWidgetTestAreas = {"plan", "ui", "devices", "scan", "shell"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Row> Rows() {
    const std::vector<std::string> belowShell(kProduct.begin(), kProduct.end() - 1);
    std::vector<Row> rows = {
        {"platform", {}},
        {"platform/widgets", {"platform"}},
        {"plan", {"platform"}},
        {"app", {"platform"}},
        {"link", {"app", "platform"}},
        {"ui", {"platform", "plan", "app", "link"}},
        {"devices", {"platform", "plan", "app", "link", "ui"}},
        {"scan", {"platform", "plan", "app", "link", "ui"}},
        {"shell", belowShell},
        // The test peer speaks the link's and the devices' frames.
        {"tools/testpeer", {"platform", "app", "link", "devices"}},
        {"tools/imagegen", {"platform"}},
        {"tools/dbgen", {"platform", "app"}},
        {"tools/catalogue", {"platform", "app"}},
        // Benchmarks measure the product with the tests' data and reference.
        {"bench", Join(kProduct, {"tests/support", "tests/plan/reference", "tools/testpeer"})},
        {"tests/support", Join(kProduct, {"tools/testpeer"})},
        {"tests/plan/reference", {"platform", "plan", "tests/plan"}},
    };
    for (const std::string& area : kTestAreas) {
        const std::vector<std::string> allowed =
            Join(kProduct, {"tests/" + area, "tests/support", "tools/testpeer", "tools/imagegen"});
        rows.push_back({"tests/" + area, allowed});
        if (kWidgetTestAreas.count(area)) rows.push_back({"tests/" + area + "/widgets", allowed});
    }
    return rows;
}

// The plan's reference search is included through its own include folder.
std::string Unaliased(const std::string& folder) {
    return folder == "reference" || folder.starts_with("reference/") ? "tests/plan/" + folder : folder;
}

bool IsUnder(const std::string& folder, const std::string& top) {
    return folder == top || folder.starts_with(top + "/");
}

// The project folder an include names ("tests/scan/widgets" for
// "tests/scan/widgets/X.h"); none for a system, library or same-folder include.
std::optional<std::string> ProjectFolderOf(const std::string& includePath, const std::vector<Row>& rows) {
    const std::size_t slash = includePath.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string folder = Unaliased(includePath.substr(0, slash));
    const std::string top = folder.substr(0, folder.find('/'));
    const bool project = std::any_of(rows.begin(), rows.end(), [&](const Row& row) { return IsUnder(row.folder, top); });
    if (!project) return std::nullopt;
    return folder;
}

bool Allows(const Row& row, const std::string& folder) {
    if (folder == row.folder) return true;
    return std::any_of(row.allowed.begin(), row.allowed.end(),
                       [&](const std::string& allowed) { return IsUnder(folder, allowed); });
}

// Every include of the files in the row's folder that names a project
// folder the row does not allow, as "file: line".
std::vector<std::string> Violations(const fs::path& root, const Row& row, const std::vector<Row>& rows) {
    std::vector<std::string> found;
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    for (const fs::path& file : sourcetree::SourceFilesIn(root / row.folder)) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::optional<std::string> folder = ProjectFolderOf(match[1], rows);
            if (folder && !Allows(row, *folder)) found.push_back(file.generic_string() + ": " + line);
        }
    }
    return found;
}

TEST(IncludeRules, EveryFolderWithSourcesHasARowAndEveryRowAFolder) {
    const fs::path root = SOREL_SOURCE_DIR;
    const std::vector<Row> rows = Rows();
    std::set<std::string> ruled;
    for (const Row& row : rows) {
        EXPECT_TRUE(ruled.insert(row.folder).second) << "two rows for " << row.folder;
        EXPECT_TRUE(fs::is_directory(root / row.folder)) << row.folder;
    }
    for (const std::string& folder : sourcetree::SourceFolders(root)) EXPECT_TRUE(ruled.count(folder)) << folder;
}

TEST(IncludeRules, FoldersIncludeOnlyWhatTheirRowAllows) {
    const fs::path root = SOREL_SOURCE_DIR;
    const std::vector<Row> rows = Rows();
    for (const Row& row : rows) {
        for (const std::string& violation : Violations(root, row, rows)) ADD_FAILURE() << violation;
    }
}

// In every folder, a planted include of a folder its row forbids is found,
// and only that one: includes of the allowed folders, the own folder, the
// system and the libraries pass.
TEST(IncludeRules, APlantedForbiddenIncludeIsFoundInEveryFolder) {
    const std::vector<Row> rows = Rows();
    std::vector<std::string> folders = kProduct;
    for (const Row& row : rows) folders.push_back(row.folder);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        const auto forbidden =
            std::find_if(folders.begin(), folders.end(), [&](const std::string& f) { return !Allows(row, f); });
        ASSERT_NE(forbidden, folders.end()) << "a row that allows every folder rules nothing";

        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path root = dir.path().toStdString();
        fs::create_directories(root / row.folder);
        std::ofstream planted(root / row.folder / "Planted.cpp");
        planted << "#include \"" << row.folder << "/Planted.h\"\n#include <vector>\n#include <QWidget>\n"
                << "#include <gtest/gtest.h>\n#include \"Neighbour.h\"\n";
        for (const std::string& allowed : row.allowed) planted << "#include \"" << allowed << "/Fine.h\"\n";
        planted << "  #  include \"" << *forbidden << "/Forbidden.h\"\n";
        planted.close();

        const std::vector<std::string> found = Violations(root, row, rows);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(found[0].find(*forbidden + "/Forbidden.h"), std::string::npos) << found[0];
    }
}

TEST(IncludeRules, ThePlanReferenceIncludeBelongsToThePlanTests) {
    const std::vector<Row> rows = Rows();
    EXPECT_EQ(ProjectFolderOf("reference/LiteralPlanSearch.h", rows), "tests/plan/reference");
    EXPECT_EQ(ProjectFolderOf("QtWidgets/QWidget", rows), std::nullopt);
    EXPECT_EQ(ProjectFolderOf("PlanTestSupport.h", rows), std::nullopt);
    const Row ui = *std::find_if(rows.begin(), rows.end(), [](const Row& row) { return row.folder == "ui"; });
    EXPECT_TRUE(Allows(ui, "platform/widgets"));
    EXPECT_FALSE(Allows(ui, "devices"));
    EXPECT_FALSE(Allows(ui, "tests/plan/reference"));
}

}  // namespace
