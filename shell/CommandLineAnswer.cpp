/*
 * Answers --help, -h and --version from fixed texts before any window exists. Help is checked
 * first, so it wins when both are given. Any other argument yields no answer, and the window
 * starts.
 */
#include "shell/CommandLineAnswer.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr const char* kVersionText = "Sorel 4.0\n";

constexpr const char* kHelpText =
    "usage: sorel [--help] [--version]\n"
    "Sorel 4.0 manages networked wireless-microphone receivers: it keeps the receiver list in\n"
    "sorel3.db beside the program, links over UDP to the interface unit when Connect in the\n"
    "System menu is chosen, shows the receivers' live state and computes frequency plans.\n"
    "Its settings, the unit's address among them, are kept in ~/.config/Sorel/Sorel 4.0.ini.\n"
    "  --help      show this text and end\n"
    "  --version   show the program's version and end\n"
    "Other arguments are passed to Qt (for example -platform offscreen).\n";

// True when any argument equals any option as a whole string, so --help=x or --HELP matches
// nothing and falls through to Qt.
bool Asks(const std::vector<std::string>& args, std::initializer_list<const char*> options) {
    return std::any_of(args.begin(), args.end(), [&](const std::string& arg) {
        return std::find(options.begin(), options.end(), arg) != options.end();
    });
}

}  // namespace

std::optional<CommandLineAnswer> AnswerCommandLine(const std::vector<std::string>& args) {
    if (Asks(args, {"--help", "-h"})) return CommandLineAnswer{kHelpText, 0};
    if (Asks(args, {"--version"})) return CommandLineAnswer{kVersionText, 0};
    return std::nullopt;
}
