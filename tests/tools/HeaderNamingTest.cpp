// One naming rule for the whole tree: a header that declares a class at
// file scope (in namespaces, not nested in another class) is named after
// it, spelled exactly, C or I prefix included. And every product header
// opens with a comment that says what it is for.

#include "tests/tools/SourceTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The text without comments, and with string and character literals emptied,
// so that neither can hold a brace or a class keyword.
std::string CodeOnly(const std::string& text) {
    std::string code;
    code.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '/' && next == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            code += '\n';
        } else if (c == '/' && next == '*') {
            // An unclosed block comment swallows the rest of the text.
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
            code += ' ';
        } else if (c == '"' || c == '\'') {
            code += c;
            // A backslash skips the next character, so an escaped quote does not close the
            // literal. The loop leaves i on the closing quote and only the two quotes are kept:
            // '}' becomes ''.
            for (++i; i < text.size() && text[i] != c; ++i) {
                if (text[i] == '\\') ++i;
            }
            code += c;
        } else {
            code += c;
        }
    }
    return code;
}

// The classes a header declares at file scope (definitions, not forward
// declarations; structs and enum classes are not counted).
std::vector<std::string> FileScopeClasses(const std::string& text) {
    const std::string code = CodeOnly(text);
    // The alternatives are a namespace's opening brace (named, nested or anonymous), an enum class
    // or enum struct body, a class or struct head up to its brace (group 1 is the keyword, group 2
    // the name), and a lone brace. "class T>" and "class Forward;" have no brace after the name,
    // so they do not match.
    const std::regex token(
        R"(\bnamespace\s+[\w:]*\s*\{|\benum\s+(?:class|struct)\s+\w+[^{;]*\{|\b(class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{|\{|\})");
    std::vector<bool> namespaces;  // one per open brace: true for a namespace
    std::vector<std::string> classes;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), token); it != std::sregex_iterator(); ++it) {
        const std::string matched = (*it)[0];
        // Each closing brace pops one entry, and the empty check keeps a stray brace from popping
        // an empty stack.
        if (matched == "}") {
            if (!namespaces.empty()) namespaces.pop_back();
            continue;
        }
        // True when every enclosing brace is a namespace, and also at the top when nothing is
        // open; a class inside a class, struct, enum or function body is not counted.
        const bool atFileScope = std::all_of(namespaces.begin(), namespaces.end(), [](bool ns) { return ns; });
        if (atFileScope && (*it)[1] == "class") classes.push_back((*it)[2]);
        // Each opening pushes one entry, class and struct bodies included, so their members count
        // as nested: Inner in Outer.
        namespaces.push_back(matched.starts_with("namespace"));
    }
    return classes;
}

bool NamedAfterAClassItDeclares(const std::string& fileName, const std::string& text) {
    const std::vector<std::string> classes = FileScopeClasses(text);
    const std::string stem = fs::path(fileName).stem().string();
    // A header with no file-scope class passes. With several, one that matches the stem is enough,
    // as in Clock.h with Clock and ScopedClock.
    return classes.empty() || std::find(classes.begin(), classes.end(), stem) != classes.end();
}

TEST(HeaderNaming, EveryHeaderThatDeclaresAClassIsNamedAfterIt) {
    const fs::path root = SOREL_SOURCE_DIR;
    int headers = 0;
    for (const std::string& folder : sourcetree::SourceFolders(root)) {
        for (const fs::path& file : sourcetree::SourceFilesIn(root / folder)) {
            if (!sourcetree::IsHeader(file)) continue;
            ++headers;
            const std::string relative = fs::relative(file, root).generic_string();
            const std::string text = sourcetree::ReadFile(file);
            if (!NamedAfterAClassItDeclares(file.filename().string(), text)) {
                ADD_FAILURE() << relative << " declares " << ::testing::PrintToString(FileScopeClasses(text));
            }
        }
    }
    // Guards against a walk that finds no headers and passes for want of any.
    EXPECT_GT(headers, 100);
}

const std::vector<std::string> kProductFolders = {"platform", "plan", "app", "link", "ui", "devices", "scan", "shell"};

// The first line after "#pragma once" (blank lines skipped) is a comment.
bool OpensWithAPurposeComment(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string::npos || line == "#pragma once") continue;
        return line.starts_with("//") || line.starts_with("/*");
    }
    return false;
}

TEST(HeaderNaming, EveryProductHeaderOpensWithItsPurpose) {
    const fs::path root = SOREL_SOURCE_DIR;
    int headers = 0;
    for (const std::string& folder : sourcetree::SourceFolders(root)) {
        // A folder counts when it is a product top or lies under one: platform/widgets under
        // platform.
        const bool product = std::any_of(kProductFolders.begin(), kProductFolders.end(), [&](const std::string& top) {
            return folder == top || folder.starts_with(top + "/");
        });
        if (!product) continue;
        for (const fs::path& file : sourcetree::SourceFilesIn(root / folder)) {
            if (!sourcetree::IsHeader(file)) continue;
            ++headers;
            if (!OpensWithAPurposeComment(sourcetree::ReadFile(file))) {
                ADD_FAILURE() << fs::relative(file, root).generic_string() << " does not open with its purpose";
            }
        }
    }
    EXPECT_GT(headers, 100);
}

TEST(HeaderNaming, APurposeCommentComesFirst) {
    EXPECT_TRUE(OpensWithAPurposeComment("#pragma once\n// Why.\n\n#include <x>\n"));
    EXPECT_TRUE(OpensWithAPurposeComment("#pragma once\n\n/* Why. */\nclass A {};\n"));
    EXPECT_FALSE(OpensWithAPurposeComment("#pragma once\n\n#include <x>\n\n// Why.\nclass A {};\n"));
    EXPECT_FALSE(OpensWithAPurposeComment("#pragma once\n"));
}

struct NamingCase {
    const char* file;
    const char* text;
    // What NamedAfterAClassItDeclares must return for this file name and text.
    bool keepsTheRule;
};

TEST(HeaderNaming, TheCheckTellsFileScopeClassesFromEverythingElse) {
    // In Dialog.h the emptied '}' keeps the braces balanced, so Wrong is at file scope. In
    // Helpers.h an anonymous namespace still counts as a namespace, so Hidden is at file scope and
    // does not match the name.
    const NamingCase cases[] = {
        {"CPlotCtrl.h", "class CPlotCtrl : public QWidget {\n  Q_OBJECT\n};", true},
        {"PlotCtrl.h", "class CPlotCtrl : public QWidget {};", false},
        {"IFrameTransport.h", "class IFrameTransport {\npublic:\n  virtual ~IFrameTransport() = default;\n};", true},
        {"FrameTransport.h", "class IFrameTransport {};", false},
        {"Clock.h", "namespace platform {\nclass Clock {};\nclass ScopedClock {};\n}", true},
        {"Clocks.h", "namespace platform {\nclass Clock {};\n}", false},
        {"Outer.h", "class Outer {\n  class Inner {};\n};", true},
        {"Helpers.h", "namespace a {\nnamespace {\nclass Hidden {};\n}\n}", false},
        {"Box.h", "template <class T>\nclass Box final {\n  T value;\n};", true},
        {"Rows.h", "struct Row {};\nenum class Kind { A };\nclass Forward;\nvoid f();", true},
        {"Rows.h", "// class Row {\n/* class Other { */\nconst char* s = \"class X {\";", true},
        {"Dialog.h", "void Run() { char brace = '}'; }\nclass Wrong {};", false},
        {"Widget.h", "class [[nodiscard]] Widget final : public Base, private Other {};", true},
    };
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        EXPECT_EQ(NamedAfterAClassItDeclares(c.file, c.text), c.keepsTheRule);
    }
}

}  // namespace
