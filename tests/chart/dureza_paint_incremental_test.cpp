// Incremental drawing (ShowGrafNewOnly) in the cases that once went wrong:
// strips that go on from their last point, a pen that edits, rims or far
// points moved, share groups whose members draw at different times, lists
// cleared, switched or emptied.
#include <vector>

#include "chart/PaintFixture.h"

namespace kro::DUreza::test {
namespace {

using kro::test::Count;

// Pixels of the data area that a full repaint of c changes: none when the
// incremental drawing before left the picture a full paint gives.
std::size_t DiffersFromRepaint(TPixelChart& c) {
    auto pixels = [&] {
        std::vector<TColor> v;
        for (int y = 0; y < c.DataBmp().GetHeight(); ++y)
            for (int x = 0; x < c.DataBmp().GetWidth(); ++x)
                v.push_back(c.DataBmp().GetPixel(x, y));
        return v;
    };
    const std::vector<TColor> before = pixels();
    c.Repaint();
    const std::vector<TColor> after = pixels();
    std::size_t n = before.size() == after.size() ? 0 : 1;
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
        n += before[i] != after[i];
    return n;
}

TEST_F(ChartPaint, NewItemsContinueTheStripFromItsLastPoint) {
    TPixelChart c;
    c.MoveTo(10, 10);
    c.DrawTo(20, 10);
    c.ShowGraf();
    c.DrawTo(30, 20);
    c.DrawTo(40, 20);
    c.ShowGrafNewOnly();
    EXPECT_EQ(c.DataPixel(25, 15), kRed);  // from (20, 10) on
    EXPECT_EQ(c.DataPixel(39, 20), kRed);
    // Nothing from the data area's corner.
    EXPECT_EQ(Count(c.DataBmp(), kRed, {1, 1, 9, 101}), 0);
    EXPECT_EQ(Count(c.DataBmp(), kRed), 10 + 10 + 10);
    // And the same picture as a full paint.
    platform::TBitmap incremental(c.DataBmp());
    c.Repaint();
    EXPECT_TRUE(kro::test::SamePixels(incremental, c.DataBmp()));
    // The screen shows the data area.
    EXPECT_EQ(c.Screen(50 + 39, 128 - 20), kRed);
}

// What happened between two drawings can move the pen the list leaves
// without changing the picture: a strip that ended far outside the canvas
// (it goes on from its true end, not from the clamped pixel), edits of the
// last move (removing, changing, scaling it, hiding or removing its class),
// rims that move the data area without resizing it (the pen, a control
// pixel, moves with them), a text item (whose size must not stay with the
// canvas' font for a character mark drawn in a later pass). New items then
// continue as a full paint of the whole list draws them.
TEST_F(ChartPaint, NewItemsContinueAsAFullPaintDraws) {
    auto strip = [](TPixelChart& c) {
        c.MoveTo(10, 10);
        c.DrawTo(40, 30);
        c.SetClassDefault(3);
        c.MoveTo(80, 20);
        c.SetClassDefault(0);
    };
    struct Case {
        const char* name;
        void (*build)(TPixelChart&);
        void (*change)(TPixelChart&);
        void (*add)(TPixelChart&);
    } cases[] = {
        {"a strip that ended far outside",
         [](TPixelChart& c) {
             c.MoveTo(20, 20);
             c.DrawTo(20 + 2e7, 20 + 1e7);
         },
         [](TPixelChart&) {}, [](TPixelChart& c) { c.DrawTo(100, 20); }},
        {"remove the last move", strip, [](TPixelChart& c) { c.RemoveLastItem(); }, nullptr},
        {"change it", strip,
         [](TPixelChart& c) {
             TDrawCan p;
             c.GetItemParams(c.GetLastItemLL(), p);
             p.X = 60, p.Y = 60;
             c.List().SetItemParams(c.GetLastItemLL(), p);
         },
         nullptr},
        {"scale it", strip, [](TPixelChart& c) { c.ScaleItem(c.GetLastItemLL(), 1, -20, 1, 40); },
         nullptr},
        {"hide its class", strip, [](TPixelChart& c) { c.SetClassVisib(3, false); }, nullptr},
        {"remove its class", strip, [](TPixelChart& c) { c.RemoveItemsByClass(3); }, nullptr},
        {"rims moved", strip,
         [](TPixelChart& c) {
             c.SetLRim(c.GetLRim() + 10);
             c.SetRRim(c.GetRRim() - 10);
         },
         nullptr},
        {"a character mark after a text item", [](TPixelChart& c) { c.Text(20, 90, 28, "T"); },
         [](TPixelChart&) {}, [](TPixelChart& c) { c.MarkAt(90, 50, 'W'); }},
        // A value without a logarithm sits on the control's edge beyond the
        // axis's low end; the control grows by as much as the bottom rim, so
        // the axis's scale and offset stay and only that edge moves.
        {"a strip from below a logarithmic floor, the edge moved",
         [](TPixelChart& c) {
             c.SetRange(0, 1, 180, 1000);
             c.SetRcYLog(true);
             c.MoveTo(30, 1e-200);
             c.DrawTo(30, 1e-150);
         },
         [](TPixelChart& c) {
             c.SetBounds(c.GetLeft(), c.GetTop(), c.GetWidth(), c.GetHeight() + 40);
             c.SetBRim(c.GetBRim() + 40);
         },
         [](TPixelChart& c) { c.DrawTo(120, 500); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TPixelChart c;
        k.build(c);
        c.ShowGraf();
        c.SetAutoRedraw(false);
        k.change(c);
        if (k.add != nullptr)
            k.add(c);
        else
            c.DrawTo(60, 90);
        c.ShowGrafNewOnly();
        EXPECT_EQ(DiffersFromRepaint(c), 0u);
    }
}

// Charts that share a list share its "drawn up to" mark: a repaint of one
// must not make another's incremental drawing skip the new items.
TEST_F(ChartPaint, RepaintOfASharerKeepsTheOwnersNewItems) {
    TPixelChart a, b;
    b.SetUseDataOf(&a);
    a.MoveTo(10, 10);
    a.DrawTo(20, 10);
    a.ShowGraf();
    a.DrawTo(60, 10);
    b.Repaint();
    a.ShowGrafNewOnly();
    EXPECT_EQ(a.DataPixel(40, 10), kRed);
}

// Nor may a partner's incremental drawing: each chart goes on from where
// its own picture stops, whichever of them drew last, also when a class was
// hidden or shown since (which changes the pen, not what is on the picture).
TEST_F(ChartPaint, NewItemsOfAPartnerAreDrawnByEachChart) {
    for (bool classHidden : {false, true}) {
        SCOPED_TRACE(classHidden);
        TPixelChart a, b;
        b.SetUseDataOf(&a);
        a.MoveTo(10, 10);
        a.DrawTo(20, 10);
        a.ShowGraf();
        a.SetAutoRedraw(false);
        b.SetAutoRedraw(false);
        a.DrawTo(60, 10);
        a.ShowGrafNewOnly();
        a.DrawTo(60, 60);
        if (classHidden) b.SetClassVisib(5, false);
        b.ShowGrafNewOnly();
        EXPECT_EQ(b.DataPixel(40, 10), kRed);
        a.DrawTo(90, 60);
        a.ShowGrafNewOnly();
        EXPECT_EQ(a.DataPixel(60, 40), kRed);
        b.ShowGrafNewOnly();
        EXPECT_EQ(DiffersFromRepaint(a), 0u);
        EXPECT_EQ(DiffersFromRepaint(b), 0u);
    }
}

// ShowGraf tells the charts that show the same list, also when the chart
// that holds it is hidden.
TEST_F(ChartPaint, ShowGrafRepaintsThePartners) {
    TCountingChart a, b;
    b.SetUseDataOf(&a);
    a.MoveTo(10, 10);
    a.DrawTo(60, 10);
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        a.SetVisible(visible);
        const int own = a.paints, partner = b.paints;
        a.ShowGraf();
        EXPECT_EQ(b.paints, partner + 1);
        EXPECT_EQ(b.DataPixel(40, 10), kRed);
        EXPECT_EQ(a.paints, own);  // with AutoRedraw: the data area only, or nothing when hidden
    }
}

// A shared list keeps one "drawn up to" mark for the group, so after a full
// repaint a chart's picture can be ahead of the mark: incremental drawing
// then starts at the mark with the pen the items before it give (here
// moved on by a relative line), and the picture equals a full paint.
TEST_F(ChartPaint, NewItemsOnASharedListContinueFromTheMark) {
    for (bool sharerDraws : {false, true}) {
        SCOPED_TRACE(sharerDraws);
        TPixelChart a, b;
        b.SetUseDataOf(&a);
        TPixelChart& c = sharerDraws ? b : a;
        a.MoveTo(10, 10);
        a.DrawTo(20, 10);
        a.DrawToRelPix(5, -8);
        a.ShowGraf();
        a.SetAutoRedraw(false);
        a.DrawTo(30, 20);
        a.DrawTo(40, 10);
        a.DrawTo(50, 20);
        c.Repaint();
        c.ShowGrafNewOnly();
        EXPECT_EQ(c.DataPixel(40, 20), kWhite);  // no line back from the last point
        EXPECT_EQ(DiffersFromRepaint(c), 0u);
    }
}

// A chart that takes another list (sharing, then unsharing) forgets the pen
// of the old one, even when the new list's first records take the old
// one's memory.
TEST_F(ChartPaint, NewItemsAfterSwitchingListsContinueFromTheNewListsPen) {
    TPixelChart a, other;
    a.Line(10, 10, 40, 30);
    a.MoveTo(80, 20);
    a.ShowGraf();
    a.SetAutoRedraw(false);
    a.SetUseDataOf(&other);
    a.SetUseDataOf(nullptr);
    a.Line(10, 10, 40, 30);  // the same pixels as before
    a.MoveTo(20, 80);
    a.List().SetFirstUndrawn(a.List().Last());  // all but what follows is on the picture
    a.DrawTo(60, 90);
    a.ShowGrafNewOnly();
    EXPECT_EQ(DiffersFromRepaint(a), 0u);
}

// A chart that comes back to a list it left builds its picture afresh: the
// list may have lost items meanwhile that the old picture still shows.
TEST_F(ChartPaint, NewItemsAfterComingBackToAListReplaceThePicture) {
    TPixelChart a, b;
    a.SetAutoRedraw(false);
    a.MoveTo(10, 10);
    a.DrawTo(40, 30);
    b.SetUseDataOf(&a);  // b repaints: the line is on its picture
    b.SetAutoRedraw(false);
    b.SetUseDataOf(nullptr);
    a.RemoveLastItem();
    b.SetUseDataOf(&a);
    a.DrawTo(60, 90);
    b.ShowGrafNewOnly();
    EXPECT_EQ(b.DataPixel(25, 20), kWhite);  // the removed line is gone
    EXPECT_EQ(DiffersFromRepaint(b), 0u);
}

// When every item is new, the data area is built afresh: what it showed
// may be a list the partner has cleared since.
TEST_F(ChartPaint, NewItemsAfterThePartnerClearedTheListReplaceThePicture) {
    TPixelChart a, b;
    b.SetUseDataOf(&a);
    a.MoveTo(10, 10);
    a.DrawTo(40, 30);
    b.ShowGraf();
    a.SetAutoRedraw(false);
    b.SetAutoRedraw(false);
    a.ClearGraf();
    a.MoveTo(20, 80);
    a.DrawTo(60, 90);
    b.ShowGrafNewOnly();
    EXPECT_EQ(b.DataPixel(25, 20), kWhite);  // the cleared line is gone
    EXPECT_EQ(DiffersFromRepaint(b), 0u);
}

// Removing every drawn item is no clear: the picture keeps what it showed,
// and new items are added to it.
TEST_F(ChartPaint, NewItemsAfterRemovingEveryDrawnItemAddToThePicture) {
    for (bool byClass : {false, true}) {
        SCOPED_TRACE(byClass);
        TPixelChart c;
        c.SetAutoRedraw(false);
        c.MoveTo(10, 10);
        c.DrawTo(40, 30);
        c.ShowGrafNewOnly();
        if (byClass)
            c.RemoveItemsByClass(0);
        else
            while (!c.List().Empty()) c.RemoveFirstItem();
        c.MoveTo(20, 80);
        c.DrawTo(60, 90);
        c.ShowGrafNewOnly();
        EXPECT_EQ(c.DataPixel(25, 20), kRed);  // the removed line stays on the picture
        EXPECT_EQ(c.DataPixel(40, 85), kRed);
    }
}

TEST_F(ChartPaint, NewItemsAfterClearingStartAtTheOrigin) {
    TPixelChart c;
    c.SetAutoRedraw(false);
    c.MoveTo(10, 10);
    c.DrawTo(50, 50);
    c.ShowGrafNewOnly();
    c.ClearGraf();
    EXPECT_EQ(Count(c.DataBmp(), kRed), 0);
    c.DrawTo(20, 92);
    c.ShowGrafNewOnly();
    EXPECT_EQ(c.DataPixel(10, 102), kRed);  // from the corner: pixel (0, 0)
}

}  // namespace
}  // namespace kro::DUreza::test
