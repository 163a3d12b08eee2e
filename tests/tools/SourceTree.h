#pragma once
// The checked-in sources of the tree as the layering and naming checks read
// them: folders holding C++ sources, their files, and file text.

#include <filesystem>
#include <string>
#include <vector>

namespace sourcetree {

bool IsSourceFile(const std::filesystem::path& path);  // .h or .cpp
bool IsHeader(const std::filesystem::path& path);

// Every folder under root that holds a source file, relative to root with
// '/' separators ("ui", "tests/scan/widgets"). Hidden folders and build
// folders (those with a CMakeCache.txt) are skipped.
std::vector<std::string> SourceFolders(const std::filesystem::path& root);

// The source files directly in one folder, sorted.
std::vector<std::filesystem::path> SourceFilesIn(const std::filesystem::path& folder);

std::string ReadFile(const std::filesystem::path& path);

}  // namespace sourcetree
