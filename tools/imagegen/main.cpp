// Draws the program's own images into a folder (normally res/images):
//   sorel_imagegen OUTPUT_DIR
// With --check, compares decoded pixels instead of writing and exits 1 when
// any channel differs by more than the tolerance (or an image is missing).

#include "tools/imagegen/ImageComparison.h"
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
            const int difference = imagegen::LargestChannelDifference(QImage(path), drawn);
            if (difference < 0 || difference > imagegen::PIXEL_TOLERANCE) {
                std::fprintf(stderr, "differs: %s (largest channel difference %d, tolerance %d)\n", qPrintable(path),
                             difference, imagegen::PIXEL_TOLERANCE);
                ++differences;
            } else if (difference > 0) {
                std::printf("within tolerance: %s (largest channel difference %d)\n", qPrintable(path), difference);
            }
        } else if (!drawn.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return differences == 0 ? 0 : 1;
}
