/*
 * Reads and writes the two skin shifts as integer thousandths in an INI file, opening a fresh
 * QSettings for each call. The file is the override path when one is set, otherwise a fixed name
 * under the user's generic config folder.
 */
#include "ui/SkinSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>
#include <memory>

namespace skin {

namespace {

const char kHueKey[] = "Workspace/ColorChooserH";
const char kSaturationKey[] = "Workspace/ColorChooserS";

QString& OverridePath() {
    static QString path;
    return path;
}

// The one place that knows how the skin's values are stored.
std::unique_ptr<QSettings> OpenSkinSettings() {
    return std::make_unique<QSettings>(SkinSettingsPath(), QSettings::IniFormat);
}

int ToThousandths(double value) {
    // Truncates toward zero: 12.3456 stores 12345 and -0.0019 stores -1, so reading back loses
    // everything below a thousandth.
    return int(std::trunc(value * 1000.0));
}

}  // namespace

void SetSkinSettingsPath(const QString& path) {
    OverridePath() = path;
}

QString SkinSettingsPath() {
    if (!OverridePath().isEmpty()) return OverridePath();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("Sorel/Sorel 4.0.ini"));
}

SkinShifts ReadSkinShifts() {
    const auto settings = OpenSkinSettings();
    SkinShifts shifts;
    shifts.hue = settings->value(kHueKey, 0).toInt() * 0.001;
    shifts.saturation = settings->value(kSaturationKey, 0).toInt() * 0.001;
    return shifts;
}

void WriteSkinShifts(const SkinShifts& shifts) {
    const auto settings = OpenSkinSettings();
    settings->setValue(kHueKey, ToThousandths(shifts.hue));
    settings->setValue(kSaturationKey, ToThousandths(shifts.saturation));
}

}  // namespace skin
