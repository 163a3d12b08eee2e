/*
 * Holds the three preset strings and picks a selector entry from them by number.
 */
#include "scan/SpectrumPresets.h"

#include "platform/ProfileSettings.h"

#include <cstdlib>

std::string g_strFre1;
std::string g_strFre2;
std::string g_strStep;

namespace {
constexpr const char* kSection = "U_FONT_SECTION";
}  // namespace

void LoadSpectrumPresets() {
    g_strFre1 = platform::GetProfileString(kSection, "m_strfre1", g_strFre1);
    g_strFre2 = platform::GetProfileString(kSection, "m_strfre2", g_strFre2);
    g_strStep = platform::GetProfileString(kSection, "m_strstep", g_strStep);
}

// The comparison uses atoi, so "150 kHz" matches entry "150", and a non-numeric profile string
// counts as 0.
int PresetEntry(const std::vector<std::string>& entries, const std::string& profile) {
    if (profile.empty()) return 0;
    const int wanted = std::atoi(profile.c_str());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (std::atoi(entries[i].c_str()) == wanted) return static_cast<int>(i);
    }
    return 0;
}
