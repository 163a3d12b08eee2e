#pragma once
// The program's profile: string and integer values in named sections, kept in
// an INI file in the user's config folder. Any thread may read or write.

#include <string>

namespace platform {

// The INI file used from now on. Empty restores the default
// (<user config folder>/Sorel/Sorel 4.0.ini). Tests point it at a temporary file.
void SetProfilePath(const std::string& path);
std::string ProfilePath();

// The stored value, or defaultValue when the section has no such key.
std::string GetProfileString(const std::string& section, const std::string& key, const std::string& defaultValue);
int GetProfileInt(const std::string& section, const std::string& key, int defaultValue);

// Stores the value and writes the file at once. False when it cannot be written.
bool WriteProfileString(const std::string& section, const std::string& key, const std::string& value);
bool WriteProfileInt(const std::string& section, const std::string& key, int value);

}  // namespace platform
