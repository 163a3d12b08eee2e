#pragma once
// What the program answers on the command line without opening a window:
// --help and --version are printed and the program ends, as desktop programs
// do. Every other argument is left to the window system (Qt's own options).

#include <optional>
#include <string>
#include <vector>

struct CommandLineAnswer {
    std::string text;  // for standard output
    int exitCode = 0;
};

// The answer to the arguments (without the program's name); nothing when the
// program is to start its window.
std::optional<CommandLineAnswer> AnswerCommandLine(const std::vector<std::string>& args);
