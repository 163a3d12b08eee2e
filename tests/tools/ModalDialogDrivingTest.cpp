// Tests reach a modal dialog only through the modal driver, which ends the
// dialog on every path: a bare timer that pokes at the active modal widget
// leaves a dialog open when a check inside fails, and the test hangs until
// it is killed instead of failing.

#include "tests/tools/SourceTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(ModalDialogDriving, NoTestReachesAModalDialogPastTheDriver) {
    const fs::path root = SOREL_SOURCE_DIR;
    // Spelt in pieces so that this file does not name them itself.
    const std::vector<std::string> bareReaches = {std::string("QTimer::") + "singleShot",
                                                  std::string("activeModal") + "Widget"};
    const std::string driver = "tests/support/ModalDriver.h";
    int files = 0;
    for (const std::string& folder : sourcetree::SourceFolders(root)) {
        if (folder != "tests" && !folder.starts_with("tests/")) continue;
        for (const fs::path& file : sourcetree::SourceFilesIn(root / folder)) {
            const std::string relative = fs::relative(file, root).generic_string();
            if (relative == driver) continue;
            ++files;
            const std::string text = sourcetree::ReadFile(file);
            for (const std::string& reach : bareReaches) {
                EXPECT_EQ(text.find(reach), std::string::npos) << relative << " uses " << reach;
            }
        }
    }
    EXPECT_GT(files, 100);
}

}  // namespace
