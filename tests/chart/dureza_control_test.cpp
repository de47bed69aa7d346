// The chart control: items through the control, sharing with its messages,
// repainting, loading, size limits.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kro/chart/DUreza.h"
#include "kro/platform/Dialogs.h"

namespace kro::DUreza {
namespace {

// Counts the paints the chart asks for.
class TCountingChart : public TDUreza {
public:
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        TDUreza::Paint();
    }
};

class DUrezaControl : public ::testing::Test {
protected:
    void SetUp() override { platform::ScriptedDialogs().Clear(); }
    static std::vector<std::string> Messages() {
        std::vector<std::string> m;
        for (const auto& r : platform::ScriptedDialogs().Shown()) {
            EXPECT_EQ(r.type, platform::mtInformation);
            EXPECT_EQ(r.buttons, platform::TMsgDlgButtons{platform::mbOK});
            m.push_back(r.text);
        }
        return m;
    }
};

TEST_F(DUrezaControl, NewChartIsEmptyAndMapsItsWindow) {
    TDUreza c;
    EXPECT_EQ(c.GetWidth(), 240);
    EXPECT_EQ(c.GetHeight(), 160);
    EXPECT_EQ(c.GetItemCount(tkNone), 1);
    EXPECT_EQ(c.GetItemCount(tkMoveTo), 0);
    EXPECT_EQ(c.GetTypeOfFirstItem(), tkNone);
    EXPECT_EQ(c.GetTypeOfLastItem(), tkNone);
    EXPECT_EQ(c.GetLastItemLL(), nullptr);
    EXPECT_EQ(c.GetFirstItemLL(), c.List().Last());
    c.RemoveFirstItem();
    c.RemoveLastItem();
    EXPECT_EQ(c.GetItemCount(tkNone), 1);
    std::int32_t px, py;
    c.SetRange(0, 0, 10, 10);
    c.R2M(0, 0, px, py);
    EXPECT_EQ(px, 50);
    c.R2M(10, 0, px, py);
    EXPECT_EQ(px, 230);
}

TEST_F(DUrezaControl, ItemsCarryTheChartsAttributes) {
    TDUreza c;
    c.SetDataColor(0x0000FF);
    c.SetPenStyle(platform::TPenStyle(2));
    c.SetLineWidth(4);
    c.SetDataTag(77);
    c.SetClassDefault(12);
    c.SetClassDefault(255);  // ignored
    c.SetFillColor(0x00FF00);
    c.SetFillTransparent(true);
    c.MoveTo(1, 2);
    c.Rectangle(0, 0, 3, 3);
    c.RectFrame(0, 0, 1, 1, rbRaised, 1, 2);
    PDrawCan m = c.GetFirstItemLL();
    EXPECT_EQ(m->Color, 0x0000FF);
    EXPECT_EQ(m->PenStyle, 2);
    EXPECT_EQ(m->LineWidth, 4);
    EXPECT_EQ(m->DataTag, 77);
    EXPECT_EQ(m->ClassNum, 12);
    EXPECT_TRUE(m->next()->Transparent());
    EXPECT_EQ(c.GetLastItemLL()->LineWidth, 1);
    EXPECT_EQ(c.GetTypeOfLastItem(), tkRectFrame);
    TDrawCan params;
    c.GetItemParams(m, params);
    EXPECT_EQ(params.X, 1);
    EXPECT_EQ(params.next(), m->next());
    c.RemoveFirstItem();
    EXPECT_EQ(c.GetTypeOfFirstItem(), tkRect);
    c.RemoveLastItem();
    EXPECT_EQ(c.GetTypeOfLastItem(), tkRect);
    c.ClearGraf();
    EXPECT_EQ(c.GetItemCount(tkRect), 0);
}

TEST_F(DUrezaControl, SharingReportsItsThreeConflicts) {
    std::array<TDUreza, 6> c;
    c[0].SetUseDataOf(&c[0]);
    for (int i = 1; i <= 4; ++i) c[i].SetUseDataOf(&c[0]);
    c[5].SetUseDataOf(&c[0]);
    c[0].SetUseDataOf(&c[5]);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{
                  "DUreza: Cannot share data with myself",
                  "DUreza: Max. number of data shares exceeded",
                  "DUreza: Cannot use foreign data. Other DUrezas are using my own data.",
              }));
    EXPECT_EQ(c[5].GetUseDataOf(), nullptr);
    EXPECT_EQ(c[0].GetUseDataOf(), nullptr);
    EXPECT_EQ(c[0].GetSharerCount(), 4);
    EXPECT_EQ(c[0].GetSharer(4), &c[4]);
}

TEST_F(DUrezaControl, SharedItemsAreSeenByTheWholeGroup) {
    TDUreza a, b, c;
    c.SetUseDataOf(&b);
    a.SetUseDataOf(&c);  // collapses to b
    EXPECT_EQ(a.GetUseDataOf(), &b);
    EXPECT_EQ(b.GetSharer(2), &a);
    a.MoveTo(1, 1);
    EXPECT_EQ(b.GetItemCount(tkMoveTo), 1);
    EXPECT_EQ(c.GetItemCount(tkMoveTo), 1);
    c.ClearGraf();
    EXPECT_EQ(a.GetItemCount(tkMoveTo), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DUrezaControl, DestroyedOwnerLeavesSharersWithListsOfTheirOwn) {
    auto owner = std::make_unique<TCountingChart>();
    TCountingChart a;
    owner->MoveTo(1, 1);
    a.SetUseDataOf(owner.get());
    const int before = a.paints;
    owner.reset();
    EXPECT_EQ(a.GetUseDataOf(), nullptr);
    EXPECT_EQ(a.GetItemCount(tkMoveTo), 0);
    EXPECT_GT(a.paints, before);
    a.DrawTo(2, 2);
    EXPECT_EQ(a.GetItemCount(tkLineto), 1);

    TDUreza b;
    {
        TDUreza sharer;
        sharer.SetUseDataOf(&b);
        EXPECT_EQ(b.GetSharerCount(), 1);
    }
    EXPECT_EQ(b.GetSharerCount(), 0);
    EXPECT_EQ(b.GetSharer(1), nullptr);
}

TEST_F(DUrezaControl, RepaintsFollowAutoRedraw) {
    TCountingChart c;
    c.paints = 0;
    c.SetRange(0, 0, 5, 5);
    EXPECT_EQ(c.paints, 1);
    c.SetClassVisib(3, true);  // no change, no paint
    EXPECT_EQ(c.paints, 1);
    c.SetClassVisib(3, false);
    EXPECT_EQ(c.paints, 2);
    EXPECT_FALSE(c.GetClassVisib(3));
    c.SetAutoRedraw(false);
    c.SetRange(0, 0, 6, 6);
    c.AutoRange(5);
    c.SetBndLoX(1);
    EXPECT_EQ(c.paints, 2);
    c.ZoomHistory(-1);  // restoring a window always paints
    EXPECT_EQ(c.paints, 3);
    c.ZoomHistory(-8);
    EXPECT_EQ(c.paints, 3);
    c.SetDesigning(true);
    c.SetBndLoX(2);
    EXPECT_EQ(c.paints, 4);
}

TEST_F(DUrezaControl, LoadingDefersScalingUntilLoaded) {
    TCountingChart c;
    c.BeginLoading();
    c.paints = 0;
    c.SetBndHiX(100);
    c.SetBndHiY(50);
    std::int32_t px, py;
    c.R2M(10, 0, px, py);
    EXPECT_EQ(px, 230);  // still the mapping of 0..10
    EXPECT_EQ(c.paints, 0);
    c.EndLoading();
    EXPECT_EQ(c.paints, 1);
    c.R2M(100, 50, px, py);
    EXPECT_EQ(px, 230);
    EXPECT_EQ(py, 16);
    EXPECT_EQ(c.Scaling().History().ZoomNext(), 2);  // no pushes while loading
}

// A chart that derives its own scaling must see every recomputation, also
// those the range setters and ForceRange start inside the scaling.
class TAdjustCountingChart : public TDUreza {
public:
    int adjusts = 0;
    void AdjustScaling() override {
        ++adjusts;
        TDUreza::AdjustScaling();
    }
};

TEST_F(DUrezaControl, AdjustScalingOverrideSeesEveryRecomputation) {
    TAdjustCountingChart c;
    c.SetAutoRedraw(false);  // painting recomputes as well; count the setters' own
    std::int32_t px, py;
    c.adjusts = 0;
    c.SetBndHiX(20);
    EXPECT_EQ(c.adjusts, 1);
    c.R2M(20, 0, px, py);
    EXPECT_EQ(px, 230);  // the base still recomputes the mapping
    c.ForceRange(0, 0, 40, 10, false, false);
    EXPECT_EQ(c.adjusts, 2);
    c.R2M(40, 0, px, py);
    EXPECT_EQ(px, 230);
    c.SetBounds(0, 0, 300, 200);
    EXPECT_GE(c.adjusts, 3);

    c.BeginLoading();
    const int before = c.adjusts;
    c.SetBndHiX(50);
    EXPECT_EQ(c.adjusts, before);  // deferred while loading
    c.EndLoading();
    EXPECT_GT(c.adjusts, before);  // Loaded recomputes (and its paint once more)
}

// In isometric mode a setter adjusts HiY as part of its own change: the
// history gets one entry per call, never a second one for the adjustment.
TEST_F(DUrezaControl, IsometricChangesPushOneHistoryEntryEach) {
    struct Case {
        const char* name;
        void (*change)(TDUreza&);
        int pushes;
    } cases[] = {
        {"SetBndLoX", [](TDUreza& c) { c.SetBndLoX(10); }, 1},
        {"SetBndHiX", [](TDUreza& c) { c.SetBndHiX(300); }, 1},
        {"SetBndLoY", [](TDUreza& c) { c.SetBndLoY(3); }, 1},
        {"SetBndHiY", [](TDUreza& c) { c.SetBndHiY(50); }, 1},
        {"SetMinRngX widening", [](TDUreza& c) { c.SetMinRngX(1000); }, 1},
        {"SetMinRngX below width", [](TDUreza& c) { c.SetMinRngX(1); }, 0},
        {"SetIsoMetric(true) again", [](TDUreza& c) { c.SetIsoMetric(true); }, 1},
        {"SetIsoMetric(false)", [](TDUreza& c) { c.SetIsoMetric(false); }, 0},
        {"SetBounds", [](TDUreza& c) { c.SetBounds(0, 0, 300, 200); }, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TDUreza c;
        c.SetRange(0, 0, 181, 5);
        c.SetIsoMetric(true);
        const int before = c.Scaling().History().ZoomNext();
        k.change(c);
        const int after = c.Scaling().History().ZoomNext();
        EXPECT_EQ((after - before + TZoomHistory::kSlots) % TZoomHistory::kSlots, k.pushes);
        if (k.pushes == 1) {
            EXPECT_EQ(c.Scaling().History().Entry(0), c.Scaling().Range());
        }
    }
}

// Whichever of two sharing charts goes first, the other is left usable.
TEST_F(DUrezaControl, SharingChartsMayBeDestroyedInEitherOrder) {
    {  // owner first: the sharer gets a list of its own and repaints
        auto owner = std::make_unique<TDUreza>();
        auto sharer = std::make_unique<TCountingChart>();
        sharer->SetUseDataOf(owner.get());
        owner->MoveTo(1, 1);
        const int before = sharer->paints;
        owner.reset();
        EXPECT_GT(sharer->paints, before);
        EXPECT_EQ(sharer->GetUseDataOf(), nullptr);
        sharer->MarkAt(2, 2, 0);
        EXPECT_EQ(sharer->GetItemCount(tkMarkAt), 1);
    }
    {  // sharer first: the owner keeps its items and forgets the sharer
        auto owner = std::make_unique<TDUreza>();
        auto sharer = std::make_unique<TDUreza>();
        auto other = std::make_unique<TDUreza>();
        sharer->SetUseDataOf(owner.get());
        other->SetUseDataOf(owner.get());
        sharer->MoveTo(1, 1);
        sharer.reset();
        EXPECT_EQ(owner->GetSharerCount(), 1);
        EXPECT_EQ(owner->GetItemCount(tkMoveTo), 1);
        other->DrawTo(2, 2);
        EXPECT_EQ(owner->GetItemCount(tkLineto), 1);
        other.reset();
        EXPECT_EQ(owner->GetSharerCount(), 0);
        owner->ClearGraf();
        EXPECT_EQ(owner->GetItemCount(tkMoveTo), 0);
    }
}

TEST_F(DUrezaControl, AutoRangeLogAndDateAxes) {
    TDUreza c;
    c.AutoRange(10);
    EXPECT_EQ(c.GetRangeLoX(), -1);
    EXPECT_EQ(c.GetRangeHiY(), 1);
    c.MoveToRelPix(5, 5);
    c.AutoRange(10);  // pixel moves only: as for an empty list
    EXPECT_EQ(c.GetRangeLoX(), -1);
    c.MarkAt(1, 1, 0);
    c.MarkAt(100, 10, 0);
    c.SetRange(1, 1, 100, 10);
    c.SetXLabType(ftDateTime);
    c.SetRcXLog(true);
    EXPECT_FALSE(c.GetLogScaleX());
    c.SetXLabType(ftNum);
    c.SetRcXLog(true);
    EXPECT_TRUE(c.GetLogScaleX());
    c.SetXLabType(ftDateTime);
    EXPECT_FALSE(c.GetLogScaleX());
}

TEST_F(DUrezaControl, PanConfinementKeepsTheWidth) {
    TDUreza c;
    c.ConfineZoomRange(0, 0, 100, 100);
    c.SetRange(-50, 0, 50, 10);
    EXPECT_EQ(c.GetRangeLoX(), -50);
    c.SetRange(20, 20, 60, 60);
    c.SetMouseAction(maPanHoriz);
    c.ForceRange(-10, 20, 30, 60, false, true);
    EXPECT_EQ(c.GetRangeLoX(), 0);
    EXPECT_EQ(c.GetRangeHiX(), 40);
    c.SetMouseAction(maZoomDrag);
    c.ForceRange(-10, 20, 30, 60, false, true);
    EXPECT_EQ(c.GetRangeHiX(), 30);
}

TEST_F(DUrezaControl, SizeIsHeldAboveTheRims) {
    TDUreza c;
    c.SetBounds(0, 0, 10, 10);
    EXPECT_EQ(c.GetWidth(), 50 + 10 + 50);
    EXPECT_EQ(c.GetHeight(), 16 + 32 + 10);
    c.SetIsoMetric(true);
    c.SetRange(0, 0, 181, 1);
    c.SetBounds(0, 0, 240, 160);  // area 181 x 113
    EXPECT_DOUBLE_EQ(static_cast<double>(c.GetRangeHiY()), 113);
}

// Pointers kept past ClearGraf point into freed blocks: the chart's readers
// refuse them unread (ASan would report a read). Points that are all NaN
// give the empty-list window, and a kind byte outside the known kinds never
// indexes the kind counters.
TEST_F(DUrezaControl, StalePointersNaNPointsAndUnknownKinds) {
    TDUreza c;
    // An item past the first slots of the list's memory: the allocator may
    // hand that memory out again for the cleared list, whose tail then
    // takes the first slot, but a later slot stays a free one.
    c.MoveTo(1, 2);
    for (int i = 0; i < 30; ++i) c.DrawTo(3, 4 + i);
    PDrawCan stale = c.GetFirstItemLL();
    for (int i = 0; i < 20; ++i) stale = stale->next();
    c.ClearGraf();
    TDrawCan params;
    params.X = 42;
    c.GetItemParams(stale, params);
    EXPECT_EQ(params.X, 42);
    double e0, f0, e1, f1, x0, y0, x1, y1;
    c.LLCalcExtents(nullptr, 0, e0, f0, e1, f1);  // the empty-list window
    c.LLCalcExtents(stale, 0, x0, y0, x1, y1);
    EXPECT_EQ((std::array<double, 4>{x0, y0, x1, y1}), (std::array<double, 4>{e0, f0, e1, f1}));
    c.GetItemParams(c.GetFirstItemLL(), params);  // the tail of an empty list
    EXPECT_EQ(params.ElemType, tkNone);

    c.MoveTo(NAN, NAN);
    c.LLCalcExtents(c.GetFirstItemLL(), 0, x0, y0, x1, y1);
    EXPECT_EQ((std::array<double, 4>{x0, y0, x1, y1}), (std::array<double, 4>{e0, f0, e1, f1}));

    c.ClearGraf();
    c.MarkAt(1, 1, 3);
    std::array<std::uint8_t, kItemRecordSize> rec{};
    c.GetFirstItemLL()->ToRecord(rec);
    rec[40] = 200;  // the kind byte of the record
    c.GetFirstItemLL()->FromRecord(rec);
    ASSERT_EQ(c.GetFirstItemLL()->ElemType, 200);
    c.RemoveFirstItem();  // UBSan stops here if the counters are indexed by 200
    EXPECT_EQ(c.List().Size(), 0u);
}

}  // namespace
}  // namespace kro::DUreza
