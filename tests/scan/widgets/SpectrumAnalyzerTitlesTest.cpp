// The Spectrum Analyzer's five section titles have their texts from creation:
// the Chinese ones, which the language then replaces, or keeps when it is
// neither English nor Chinese.

#include "app/Language.h"
#include "scan/CSpectrumAnalyzerDlg.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "ui/CSkinStatic.h"
#include "ui/ControlIds.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList SectionTitles(CSpectrumAnalyzerDlg& dialog) {
    QStringList titles;
    for (const int id : {1121, 1122, 1123, 1124, 1125}) {
        auto* title = qobject_cast<CSkinStatic*>(FindControlById(&dialog, id));
        titles << (title != nullptr ? title->Text() : QStringLiteral("<missing>"));
    }
    return titles;
}

TEST(SpectrumAnalyzerTitles, EachSectionIsTitledFromTheStart) {
    const struct {
        int language;
        QStringList titles;
    } cases[] = {
        {0, {"显示设置", "中心频率", "频率带宽", "电平设置", "标记点设置"}},
        {2, {"显示设置", "中心频率", "频率带宽", "电平设置", "标记点设置"}},
        {1, {"Display", "Center", "BandWidth", "Level setting", "Marking"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        testsupport::SharedStateReset sharedState;
        testsupport::MessageBoxRecorder boxes;
        g_language = c.language;
        CSpectrumAnalyzerDlg dialog{nullptr, {}};
        EXPECT_EQ(SectionTitles(dialog), c.titles);
    }
}

}  // namespace
