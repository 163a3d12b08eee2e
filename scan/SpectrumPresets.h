#pragma once
// The three profile strings that preselect the Spectrum Analyzer's hidden
// From, To and Step selectors. Read from the profile when the dialog opens;
// nothing writes them back. UI thread only.

#include <string>
#include <vector>

extern std::string g_strFre1;
extern std::string g_strFre2;
extern std::string g_strStep;

// Reads the three strings, each with its current value as the default.
void LoadSpectrumPresets();

// The entry a selector preselects: the first whose number equals the
// profile string's number; entry 0 when the string is empty or matches none.
int PresetEntry(const std::vector<std::string>& entries, const std::string& profile);
