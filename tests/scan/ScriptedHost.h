#pragma once
// The sweep dialogs' host for their model tests: the receiver the operator
// chooses, the strip colours, and how often the model changed.

#include "scan/ISweepDialogHost.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace scantest {

class ScriptedHost : public ISweepDialogHost {
public:
    std::optional<ChosenReceiver> ChooseReceiver(int frequencyKHz) override {
        askedFrequencies.push_back(frequencyKHz);
        return choice;
    }
    std::optional<std::uint32_t> StripColour(int rxid) override {
        const auto found = colours.find(rxid);
        if (found == colours.end()) return std::nullopt;
        return found->second;
    }
    void ModelChanged() override { ++changes; }

    std::optional<ChosenReceiver> choice;
    std::map<int, std::uint32_t> colours;
    std::vector<int> askedFrequencies;
    int changes = 0;
};

}  // namespace scantest
