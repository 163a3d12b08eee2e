#pragma once
// Fonts by the names the system asks for. Windows face names that Linux does
// not have ("宋体", "Arial", "Microsoft MHei") get families with the same
// role, and a CJK family comes last so Chinese text always has glyphs.

#include <QFont>
#include <QString>

namespace platform {

// pixelHeight is the character cell height in pixels.
QFont FontByPixelHeight(const QString& face, int pixelHeight, bool bold = false);

QFont FontByPointSize(const QString& face, int pointSize, bool bold = false);

}  // namespace platform
