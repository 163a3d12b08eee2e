#pragma once
// Helpers of the device dialog widget tests: the text a selector shows, and
// a rendering saved for review.

#include "tests/support/WidgetInput.h"
#include "ui/CDropDownButton.h"

#include <gtest/gtest.h>

namespace devtest {

inline QString Shown(const CDropDownButton* selector) {
    QString text;
    selector->GetText(selector->GetCurSel(), text);
    return text;
}

inline QStringList Items(const CDropDownButton* selector) {
    QStringList items;
    for (int i = 0; i < selector->GetCount(); ++i) {
        QString text;
        selector->GetText(i, text);
        items << text;
    }
    return items;
}

// Shows the dialog offscreen and saves it as build/artifacts/<name>.png.
inline void SaveRendering(QWidget* dialog, const QString& name) {
    dialog->show();
    controltest::Pump();
    const QImage image = dialog->grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(controltest::ArtifactPath(name)));
    dialog->hide();
}

}  // namespace devtest
