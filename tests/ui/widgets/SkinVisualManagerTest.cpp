// The skin object with its real images: loading, recolouring, the colour
// chooser bar that changes the shifts, and the explorer button faces.
#include "ui/CExplorerBar.h"
#include "ui/CColorChooserBar.h"
#include "ui/CEqualizerBar.h"
#include "ui/CNavigationBar.h"
#include "ui/CVisualManager.h"
#include "ui/SkinSettings.h"

#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Each test gets its own INI file in a temporary directory. The CVisualManager singleton is
// destroyed before and after each test, so stored shifts and a default manager from one test never
// reach another.
class SkinVisualManagerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        skin::SetSkinSettingsPath(m_dir.filePath("skin.ini"));
        CVisualManager::DestroyInstance();
    }
    void TearDown() override {
        CVisualManager::DestroyInstance();
        skin::SetSkinSettingsPath({});
    }
    QVariant Stored(const char* key) const {
        // Reads a value back from the INI file under the Workspace group, where the colour shifts
        // are stored.
        return QSettings(skin::SkinSettingsPath(), QSettings::IniFormat).value(QString("Workspace/") + key);
    }

    QTemporaryDir m_dir;
};

TEST_F(SkinVisualManagerTest, ImagesLoadWithTheirFrames) {
    // Each case gives the size of one frame, the number of frames and whether the image is in the
    // recolour list. The full image height equals the frame height, so the frames lie side by side
    // horizontally.
    CVisualManager skin;
    struct Case {
        const char* name;
        QSize frame;
        int frames;
        bool recoloured;
    } cases[] = {
        {"IDB_QX_BORDER_CAPTION", {35, 25}, 1, true},   {"IDB_QX_BORDER_CAPTION_B", {21, 3}, 2, true},
        {"IDB_QX_BORDER_L", {8, 530}, 1, true},         {"IDB_QX_BORDER_NAVI2_B_CTRL", {296, 15}, 1, true},
        {"IDB_QX_BTN_SYS", {97, 20}, 1, true},          {"IDB_QX_BTN_SYS_3", {43, 18}, 2, false},
        {"IDB_QX_ICON_CLOSE", {41, 20}, 1, false},      {"IDB_QX_CAPTION_BTN_CLOSE", {11, 11}, 3, false},
        {"IDB_BACK_EXPLORER", {9, 36}, 2, true},        {"IDB_BTN_EXPLORER", {66, 33}, 2, true},
        {"IDB_BTN_EXPLORER_SEP", {2, 33}, 1, true},     {"IDB_ICON_ARROW_DOWN", {7, 7}, 1, false},
    };
    for (const Case& c : cases) {
        const platform::FrameImage& image = skin.Image(c.name);
        ASSERT_FALSE(image.IsNull()) << c.name;
        EXPECT_EQ(image.FrameSize(), c.frame) << c.name;
        EXPECT_EQ(image.FrameCount(), c.frames) << c.name;
        EXPECT_EQ(image.Image().height(), c.frame.height()) << c.name;
        EXPECT_EQ(skin.IsRecoloured(c.name), c.recoloured) << c.name;
    }
    // An unknown name yields a null image rather than an error.
    EXPECT_TRUE(skin.Image("NO_SUCH_IMAGE").IsNull());
}

TEST_F(SkinVisualManagerTest, NoShiftKeepsImagesAndBorderBrushComesWithFirstRecolouring) {
    CVisualManager skin;
    // The border brush stays empty until ColorizeImages runs for the first time.
    EXPECT_EQ(skin.m_brBorder.style(), Qt::NoBrush);
    skin.ColorizeImages();
    EXPECT_EQ(skin.m_brBorder.style(), Qt::SolidPattern);
    for (const QString& name : skin.RecolourList()) {
        const QImage source = skin.SourceImage(name).Image().convertToFormat(QImage::Format_ARGB32);
        const QImage working = skin.Image(name).Image().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(source.size(), working.size()) << qPrintable(name);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const QRgb a = source.pixel(x, y);
                const QRgb b = working.pixel(x, y);
                if (qAlpha(a) < 255) continue;  // premultiplied storage rounds these
                // With no shift applied, each opaque pixel of a recoloured image may differ from
                // its source by at most 3, summed over red, green and blue.
                ASSERT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)),
                          3)
                    << qPrintable(name) << " " << x << "," << y;
            }
    }
}

TEST_F(SkinVisualManagerTest, HueShiftTurnsTheImagesAndIsStored) {
    CVisualManager skin;
    skin.ColorizeImages();
    const QColor before = skin.Image("IDB_QX_BORDER_CAPTION").Image().pixelColor(17, 12);
    // Applies a 180 degree hue shift with no saturation change. The shift is stored multiplied by
    // 1000, so 180 becomes 180000.
    skin.SetHueSaturation(180.0, 0.0);
    EXPECT_EQ(skin.m_dHueShift, 180.0);
    EXPECT_EQ(Stored("ColorChooserH").toInt(), 180000);
    const QColor after = skin.Image("IDB_QX_BORDER_CAPTION").Image().pixelColor(17, 12);
    // The hue of pixel 17,12 is compared modulo 360 with a tolerance of 3 degrees, so a hue of 200
    // must come back near 20.
    EXPECT_NEAR(std::fmod(before.hslHueF() * 360.0 + 180.0, 360.0), after.hslHueF() * 360.0, 3.0);
    // Images that are not recoloured keep their colours (the red close face).
    EXPECT_EQ(skin.Image("IDB_QX_BTN_SYS_3").Image(), skin.SourceImage("IDB_QX_BTN_SYS_3").Image());

    // The stored shifts reach a new skin object.
    CVisualManager next;
    EXPECT_EQ(next.m_dHueShift, 180.0);
}

TEST_F(SkinVisualManagerTest, ColorChooserSliderArithmetic) {
    struct Case {
        double hue, saturation;
        int huePosition, saturationPosition;
    } cases[] = {{0, 0, 180, 100}, {-180, -1, 0, 0}, {180, 0.4142, 360, 199}, {12.7, -0.5, 192, 25}};
    for (const Case& c : cases) {
        EXPECT_EQ(colorchooser::HuePosition(c.hue), c.huePosition) << c.hue;
        EXPECT_EQ(colorchooser::SaturationPosition(c.saturation), c.saturationPosition) << c.saturation;
    }
    EXPECT_EQ(colorchooser::HueShiftOf(0), -180.0);
    EXPECT_EQ(colorchooser::HueShiftOf(360), 180.0);
    // The inverse maps a position p to sqrt(p/100) − 1, so 100 means no change, 0 gives −1 and 200
    // gives √2 − 1.
    EXPECT_DOUBLE_EQ(colorchooser::SaturationShiftOf(100), 0.0);
    EXPECT_DOUBLE_EQ(colorchooser::SaturationShiftOf(0), -1.0);
    EXPECT_NEAR(colorchooser::SaturationShiftOf(200), std::sqrt(2.0) - 1.0, 1e-12);
}

TEST_F(SkinVisualManagerTest, ColorChooserHandsItsSlidersToTheSkin) {
    CVisualManager::SetDefaultManager();
    CColorChooserBar bar;
    ASSERT_TRUE(bar.OnInitDialog());
    // The sliders start at 180 and 100, the positions of a zero hue shift and a zero saturation
    // shift.
    EXPECT_EQ(bar.HueSlider()->value(), 180);
    EXPECT_EQ(bar.SaturationSlider()->value(), 100);
    EXPECT_FALSE(Stored("ColorChooserH").isValid());  // initialisation changes nothing

    bar.HueSlider()->setValue(225);  // moves the skin by +45 degrees
    EXPECT_EQ(CVisualManager::GetInstance()->m_dHueShift, 45.0);
    EXPECT_DOUBLE_EQ(CVisualManager::GetInstance()->m_dSaturationShift, 0.0);
    bar.SaturationSlider()->setValue(25);
    EXPECT_DOUBLE_EQ(CVisualManager::GetInstance()->m_dSaturationShift, -0.5);
    // Both shifts are stored times 1000: 45 becomes 45000 and −0.5 becomes −500.
    EXPECT_EQ(Stored("ColorChooserH").toInt(), 45000);
    EXPECT_EQ(Stored("ColorChooserS").toInt(), -500);
}

TEST_F(SkinVisualManagerTest, ExplorerButtonFaceFrames) {
    struct Case {
        bool disabled, pressed, highlighted;
        int frame;
    } cases[] = {
        {false, false, false, -1}, {false, false, true, 0}, {false, true, false, 1},
        {false, true, true, 1},    {true, true, true, -1},  {true, false, true, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CExplorerToolbarMenuButton::FaceFrame(c.disabled, c.pressed, c.highlighted), c.frame)
            << c.disabled << c.pressed << c.highlighted;
    }
}

TEST_F(SkinVisualManagerTest, RowHeightFallsBackWithoutTheSkin) {
    CExplorerBar withoutSkin;
    EXPECT_GT(withoutSkin.GetRowHeight(), 0);
    // Without a skin the bar falls back to some other positive height. Once the default manager
    // exists it uses 36, the same as the frame height listed for IDB_BACK_EXPLORER.
    EXPECT_NE(withoutSkin.GetRowHeight(), 36);
    CVisualManager::SetDefaultManager();
    CExplorerBar withSkin;
    EXPECT_EQ(withSkin.GetRowHeight(), 36);
}

TEST_F(SkinVisualManagerTest, EqualizerAndNavigationBarsAreBuiltHidden) {
    CEqualizerBar equalizer;
    CNavigationBar navigation;
    EXPECT_TRUE(equalizer.OnInitDialog());
    // The equalizer builds ten sliders at value 50, each 22x75, and the navigation bar starts at
    // position −1. Neither bar is shown by construction or by OnInitDialog.
    EXPECT_EQ(equalizer.findChildren<QSlider*>().size(), 10);
    for (QSlider* slider : equalizer.findChildren<QSlider*>()) {
        EXPECT_EQ(slider->value(), 50);
        EXPECT_EQ(slider->size(), QSize(22, 75));
    }
    EXPECT_EQ(navigation.Position(), -1.0);
    EXPECT_FALSE(equalizer.isVisible());
    EXPECT_FALSE(navigation.isVisible());
}

}  // namespace
