// Under a real (virtual) X server: what the window host shows of a control is
// the control's headless picture, pixel for pixel.
#include <gtest/gtest.h>

#include "kro/host/WindowHost.h"
#include "kro/platform/Controls.h"
#include "kro/platform/Forms.h"
#include "support/Pixels.h"

using namespace kro::platform;

namespace {

// Checks that a control shown through the window host looks exactly like the same control painted
// without a host. Card is a 160 by 90 graphic control whose Paint mixes fills, dotted and solid
// pens, an XOR line, an ellipse and text. The test makes two Cards, repaints one headless, grabs
// the other through the host into a bitmap and compares the grab and both front buffers.
class Card : public TGraphicControl {
public:
    Card() { SetBounds(0, 0, 160, 90); }

protected:
    void Paint() override {
        TCanvas& c = Canvas();
        c.Brush().SetColor(clBtnFace);
        c.FillRect(ClientRect());
        c.Brush().SetColor(clYellow);
        c.Pen().SetStyle(psDot);
        c.Rectangle(4, 4, 80, 40);
        c.Pen().SetStyle(psSolid);
        c.Brush().SetColor(clRed);
        c.Ellipse(90, 5, 150, 45);
        // With the XOR mode the white pen inverts whatever lies beneath, so the diagonal's pixels
        // depend on everything drawn before it.
        c.Pen().SetMode(pmXor);
        c.Pen().SetColor(clWhite);
        c.MoveTo(0, 89);
        c.LineTo(159, 0);
        c.Pen().SetMode(pmCopy);
        c.Pen().SetColor(clBlack);
        c.Font().SetName("Arial");
        c.Font().SetSize(10);
        c.Brush().SetColor(clWhite);
        c.TextOut(6, 55, "kro host 123");
    }
};

}  // namespace

TEST(WindowHost, ScreenshotEqualsHeadlessPicture) {
    if (!kro::host::HasDisplay()) GTEST_SKIP() << "no display";
    kro::host::EnsureApplication();
    Card shown, headless;
    headless.Repaint();
    TBitmap shot;
    ASSERT_TRUE(kro::host::GrabHostedControl(shown, shot));
    ASSERT_EQ(shot.GetWidth(), 160);
    ASSERT_EQ(shot.GetHeight(), 90);
    EXPECT_TRUE(kro::test::SamePixels(shot, headless.FrontBuffer()));
    EXPECT_TRUE(kro::test::SamePixels(shown.FrontBuffer(), headless.FrontBuffer()));
    // The red ellipse must cover more than 100 pixels, so two equally blank pictures cannot pass
    // the comparisons above.
    EXPECT_GT(kro::test::Count(shot, clRed), 100);
}
