#pragma once
// Where tests save renderings for review: build/artifacts/<name>.png, the
// same folder whatever directory the test program runs from.

#include <QDir>
#include <QString>

namespace testsupport {

inline QString ArtifactPath(const QString& name) {
    QDir dir(QStringLiteral(SOREL_ARTIFACTS_DIR));
    dir.mkpath(".");
    return dir.filePath(name + ".png");
}

}  // namespace testsupport
