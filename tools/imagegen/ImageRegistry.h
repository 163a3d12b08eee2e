#pragma once
// The images our generator draws. Each family file registers its images with
// a static ImageFamily object; the generator writes every registered image as
// a PNG into the resource folder. Drawing must be deterministic: the same
// code gives the same bytes, which a test checks against the committed files.

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

namespace imagegen {

struct GeneratedImage {
    QString fileName;                 // relative to res/images, e.g. "IDB_QX_BTN_SYS_1.png"
    std::function<QImage()> draw;
};

// All registered images, in registration order.
std::vector<GeneratedImage>& Registry();

struct ImageFamily {
    explicit ImageFamily(std::vector<GeneratedImage> images) {
        for (auto& image : images) Registry().push_back(std::move(image));
    }
};

}  // namespace imagegen
