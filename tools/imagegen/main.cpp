// Draws the program's own images into a folder (normally res/images):
//   sorel_imagegen OUTPUT_DIR
// With --check, compares instead of writing and exits 1 on any difference.

#include "tools/imagegen/ImageRegistry.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

namespace imagegen {
std::vector<GeneratedImage>& Registry() {
    static std::vector<GeneratedImage> images;
    return images;
}
}  // namespace imagegen

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool check = args.removeAll("--check") > 0;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: sorel_imagegen [--check] OUTPUT_DIR\n");
        return 2;
    }
    QDir out(args[1]);
    if (!check && !out.mkpath(".")) return 2;
    int differences = 0;
    for (const auto& image : imagegen::Registry()) {
        const QImage drawn = image.draw().convertToFormat(QImage::Format_ARGB32);
        const QString path = out.filePath(image.fileName);
        if (check) {
            const QImage stored = QImage(path).convertToFormat(QImage::Format_ARGB32);
            if (stored != drawn) {
                std::fprintf(stderr, "differs: %s\n", qPrintable(path));
                ++differences;
            }
        } else if (!drawn.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return differences == 0 ? 0 : 1;
}
