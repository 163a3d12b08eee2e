#include "platform/widgets/Fonts.h"

#include <QStringList>
#include <algorithm>

namespace platform {

namespace {

QStringList FamiliesFor(const QString& face) {
    QStringList families{face};
    if (face == QStringLiteral("宋体") || face.compare("SimSun", Qt::CaseInsensitive) == 0) {
        families << QStringLiteral("SimSun") << QStringLiteral("WenQuanYi Micro Hei");
    } else if (face.compare("Arial Narrow", Qt::CaseInsensitive) == 0) {
        families << QStringLiteral("Liberation Sans Narrow") << QStringLiteral("DejaVu Sans Condensed");
    } else if (face.compare("Arial", Qt::CaseInsensitive) == 0) {
        families << QStringLiteral("Liberation Sans") << QStringLiteral("DejaVu Sans");
    }
    families << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Noto Sans CJK SC")
             << QStringLiteral("DejaVu Sans");
    families.removeDuplicates();
    return families;
}

QFont Base(const QString& face, bool bold) {
    QFont font;
    font.setFamilies(FamiliesFor(face));
    font.setStyleHint(QFont::SansSerif);
    // A narrow face laid out for its narrow letters stays narrow in the
    // family that stands in for it.
    if (face.contains(QStringLiteral("Narrow"), Qt::CaseInsensitive)) font.setStretch(QFont::Condensed);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont FontByPixelHeight(const QString& face, int pixelHeight, bool bold) {
    QFont font = Base(face, bold);
    // Sizes below one are raised to one, as Qt does not take a size of zero or less.
    font.setPixelSize(std::max(1, pixelHeight));
    return font;
}

QFont FontByPointSize(const QString& face, int pointSize, bool bold) {
    QFont font = Base(face, bold);
    font.setPointSize(std::max(1, pointSize));
    return font;
}

}  // namespace platform
