/*
 * Checks how the main window's normal (unmaximised) geometry is chosen at start and how it is kept
 * in the profile. The first test feeds a table of stored geometries and work areas through
 * InitialNormalGeometry with one fixed minimum size. The fixture of the other tests points the
 * profile at a file in a fresh temporary directory before each test and clears the path
 * afterwards, so saved values never pass from one test to the next. Those tests save and load
 * through the placement functions and also write a raw profile entry to corrupt one field.
 */
#include "platform/ProfileSettings.h"
#include "ui/WindowPlacement.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using placement::InitialNormalGeometry;

// The minimum used in every case: a stored geometry with either side below it is dropped, as the
// 299-wide case shows, while exactly 300x200 is kept.
const QSize kMinimum(300, 200);
const QRect kWorkArea(0, 0, 1920, 1050);  // a 1080-line screen under a 30-pixel panel

TEST(WindowPlacementTest, InitialNormalGeometry) {
    struct Case {
        const char* what;
        std::optional<QRect> stored;
        QRect workArea;
        QRect expected;
    };
    // Worked numbers for the first row: 80% of 1920x1050 is 1536x840, and centring it leaves
    // (1920-1536)/2 = 192 and (1050-840)/2 = 105. With the offset area, 800x640 is placed at
    // 100+100 and 50+80. On a 320x240 screen 80% would be 256x192, below the minimum, so 300x200
    // is centred at 10,20.
    const Case cases[] = {
        {"first start: 80% of the work area, centred", std::nullopt, kWorkArea, QRect(192, 105, 1536, 840)},
        {"first start on a work area with an offset", std::nullopt, QRect(100, 50, 1000, 800),
         QRect(200, 130, 800, 640)},
        {"a stored geometry that fits is kept", QRect(40, 60, 900, 600), kWorkArea, QRect(40, 60, 900, 600)},
        {"the minimum size itself is kept", QRect(0, 0, 300, 200), kWorkArea, QRect(0, 0, 300, 200)},
        {"smaller than the minimum: a fitting one instead", QRect(10, 10, 299, 600), kWorkArea,
         QRect(192, 105, 1536, 840)},
        {"caption off the screen: a fitting one instead", QRect(1500, 100, 800, 600), kWorkArea,
         QRect(192, 105, 1536, 840)},
        {"larger than a screen that shrank: a fitting one instead", QRect(0, 0, 2560, 1400), kWorkArea,
         QRect(192, 105, 1536, 840)},
        {"a tiny screen still gets the minimum size", std::nullopt, QRect(0, 0, 320, 240), QRect(10, 20, 300, 200)},
        {"no screen: the stored one", QRect(5, 5, 800, 600), QRect(), QRect(5, 5, 800, 600)},
        {"no screen, nothing stored: a fixed size", std::nullopt, QRect(), QRect(0, 0, 1024, 700)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InitialNormalGeometry(c.stored, c.workArea, kMinimum), c.expected) << c.what;
    }
}

// Each test gets a new profile file, so the first load in a test finds nothing stored.
class StoredPlacementTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        platform::SetProfilePath(m_dir.filePath("profile.ini").toStdString());
    }
    void TearDown() override { platform::SetProfilePath(""); }

    QTemporaryDir m_dir;
};

TEST_F(StoredPlacementTest, SavedGeometryIsLoadedBack) {
    EXPECT_EQ(placement::LoadNormalGeometry(), std::nullopt);
    ASSERT_TRUE(placement::SaveNormalGeometry(QRect(-20, 35, 1280, 720)));
    EXPECT_EQ(placement::LoadNormalGeometry(), QRect(-20, 35, 1280, 720));
    // An empty rectangle is refused, and the geometry saved before it stays the stored one.
    EXPECT_FALSE(placement::SaveNormalGeometry(QRect()));
    EXPECT_EQ(placement::LoadNormalGeometry(), QRect(-20, 35, 1280, 720));
}

TEST_F(StoredPlacementTest, MalformedEntriesAreIgnored) {
    struct Case {
        const char* key;
        const char* text;
    };
    // Each case puts one of the four keys in the "MainFrame" section out of order: empty, not a
    // number, zero, negative, or a number with trailing letters.
    const Case cases[] = {{"NormalLeft", ""}, {"NormalTop", "a"}, {"NormalWidth", "0"}, {"NormalHeight", "-1"},
                          {"NormalHeight", "2x"}};
    for (const Case& c : cases) {
        // A valid geometry is saved again on every pass, so that only the key under test is bad
        // when the load runs.
        ASSERT_TRUE(placement::SaveNormalGeometry(QRect(0, 0, 300, 200)));
        ASSERT_TRUE(platform::WriteProfileString("MainFrame", c.key, c.text));
        EXPECT_EQ(placement::LoadNormalGeometry(), std::nullopt) << c.key << "=" << c.text;
    }
}

}  // namespace
