/*
 * Walks a source tree on disk for the layering and naming checks. SourceFolders collects folders
 * from one recursive walk. SourceFilesIn lists a single folder without recursing. ReadFile returns
 * a file's raw bytes. The functions share no state and can be called in any order.
 */
#include "tests/tools/SourceTree.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace sourcetree {

namespace fs = std::filesystem;

bool IsHeader(const fs::path& path) { return path.extension() == ".h"; }

bool IsSourceFile(const fs::path& path) { return IsHeader(path) || path.extension() == ".cpp"; }

std::vector<std::string> SourceFolders(const fs::path& root) {
    std::set<std::string> folders;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory()) {
            const std::string name = it->path().filename().string();
            // disable_recursion_pending keeps the walk out of hidden folders and build folders. As
            // a result, nothing below a folder such as .git, or below one holding CMakeCache.txt,
            // contributes a source folder.
            if (name.starts_with(".") || fs::exists(it->path() / "CMakeCache.txt")) it.disable_recursion_pending();
            continue;
        }
        // Files directly in root are skipped, so root itself is never listed. The set drops
        // duplicate folders and sorts them by their '/'-separated text.
        if (it->is_regular_file() && IsSourceFile(it->path()) && it->path().parent_path() != root)
            folders.insert(fs::relative(it->path().parent_path(), root).generic_string());
    }
    return {folders.begin(), folders.end()};
}

std::vector<fs::path> SourceFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && IsSourceFile(entry.path())) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadFile(const fs::path& path) {
    // Binary mode returns the bytes without newline translation. A file that cannot be opened
    // gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace sourcetree
