/*
 * Reads and writes profile values through a fresh QSettings on the INI file at each call, all
 * under one mutex. Because each call opens the file anew, a path set by SetProfilePath applies
 * from the next call on. Each write is flushed to disk before it returns.
 */
#include "platform/ProfileSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <mutex>

namespace platform {

namespace {

std::mutex g_profileMutex;
std::string g_profilePath;

// Below the user's generic config location, for example ~/.config on Linux.
QString DefaultPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath("Sorel/Sorel 4.0.ini");
}

// The caller must hold g_profileMutex; this reads g_profilePath.
QString CurrentPathLocked() {
    return g_profilePath.empty() ? DefaultPath() : QString::fromStdString(g_profilePath);
}

// In INI format "section/key" names a key in a group, so section "Link" with key "Port" is stored
// as Port= under [Link].
QString KeyOf(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + "/" + QString::fromStdString(key);
}

bool Write(const std::string& section, const std::string& key, const QVariant& value) {
    std::lock_guard lock(g_profileMutex);
    QSettings settings(CurrentPathLocked(), QSettings::IniFormat);
    settings.setValue(KeyOf(section, key), value);
    // sync writes the file now, so status() reports this write's failure.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace

void SetProfilePath(const std::string& path) {
    std::lock_guard lock(g_profileMutex);
    g_profilePath = path;
}

std::string ProfilePath() {
    std::lock_guard lock(g_profileMutex);
    return CurrentPathLocked().toStdString();
}

std::string GetProfileString(const std::string& section, const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(g_profileMutex);
    QSettings settings(CurrentPathLocked(), QSettings::IniFormat);
    const QVariant value = settings.value(KeyOf(section, key));
    // Only a missing key is invalid. A stored empty value returns "", not the default.
    if (!value.isValid()) return defaultValue;
    return value.toString().toStdString();
}

int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) {
    std::lock_guard lock(g_profileMutex);
    QSettings settings(CurrentPathLocked(), QSettings::IniFormat);
    bool ok = false;
    // toInt fails for a missing key or non-numeric text such as "abc", and both give the default.
    // "12" gives 12.
    const int value = settings.value(KeyOf(section, key)).toInt(&ok);
    return ok ? value : defaultValue;
}

bool WriteProfileString(const std::string& section, const std::string& key, const std::string& value) {
    return Write(section, key, QString::fromStdString(value));
}

bool WriteProfileInt(const std::string& section, const std::string& key, int value) {
    return Write(section, key, value);
}

}  // namespace platform
