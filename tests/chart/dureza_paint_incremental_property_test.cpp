// Incremental drawing against full paints: random sequences of what a
// program does to three charts (adding items, editing and removing them,
// hiding classes, sharing lists, moving rims, resizing, clearing, and
// drawing with ShowGraf, ShowGrafNewOnly or a repaint). Whenever a chart
// draws, its data area must equal a full paint of an identical chart.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chart/PaintFixture.h"

namespace kro::DUreza::test {
namespace {

using platform::TBitmap;

// One item as a program adds it, with the attributes it is added with.
struct TItemSpec {
    char kind;  // M D L K(mark) m(move rel) d(draw rel) R E T
    double x, y, x2, y2;
    std::uint8_t mark;
    TColor color;
    std::uint8_t width, cls;
};

enum TOpKind {
    opAppend,
    opShowNew,
    opShow,
    opRepaint,
    opEdit,
    opRemove,
    opRemoveClass,
    opHideClass,
    opShare,
    opUnshare,
    opRims,
    opSize,
    opClear,
    opAutoRedraw,
    opRepaintGroup,
    opKinds
};
const char* const kOpNames[] = {
    "append",           "ShowGrafNewOnly", "ShowGraf", "repaint", "edit", "remove", "remove class",
    "hide class",       "share",           "unshare",  "rims",    "size", "clear",  "auto redraw",
    "repaint the group"};
static_assert(std::size(kOpNames) == opKinds);

// One step; the fields it does not need are left as they are.
struct TOp {
    TOpKind kind;
    int chart;
    std::vector<TItemSpec> items;  // opAppend
    int pos = 0;                   // item counted back from the last (opEdit, opRemove)
    int variant = 0;
    int a = 0, b = 0;  // class and visibility, share target, rims, size
    double x = 0, y = 0;
};

using TChart = TCountingChart;
struct TWorld {
    std::array<std::unique_ptr<TChart>, 3> c;
    TWorld() {
        for (auto& p : c) p = std::make_unique<TChart>();
    }
};

// The item `pos` places before the list's end (0: the last); nullptr when
// the list is shorter.
PDrawCan ItemBack(TDUreza& c, int pos) {
    PDrawCan p = c.List().Last();
    for (int i = 0; i <= pos && p != nullptr; ++i) p = p->prev();
    return p;
}

void AddItem(TDUreza& c, const TItemSpec& s) {
    c.SetDataColor(s.color);
    c.SetLineWidth(s.width);
    c.SetClassDefault(s.cls);
    switch (s.kind) {
        case 'M':
            c.MoveTo(s.x, s.y);
            break;
        case 'D':
            c.DrawTo(s.x, s.y);
            break;
        case 'L':
            c.Line(s.x, s.y, s.x2, s.y2);
            break;
        case 'K':
            c.MarkAt(s.x, s.y, s.mark);
            break;
        case 'm':
            c.MoveToRelPix(static_cast<std::int32_t>(s.x), static_cast<std::int32_t>(s.y));
            break;
        case 'd':
            c.DrawToRelPix(static_cast<std::int32_t>(s.x), static_cast<std::int32_t>(s.y));
            break;
        case 'R':
            c.Rectangle(s.x, s.y, s.x2, s.y2);
            break;
        case 'E':
            c.Ellipse(s.x, s.y, s.x2, s.y2);
            break;
        case 'T':
            c.Text(s.x, s.y, 9, "Wq");
            break;
    }
}

void RepaintGroup(TDUreza& c) {
    TDUreza* owner = c.GetUseDataOf() != nullptr ? c.GetUseDataOf() : &c;
    owner->Repaint();
    for (int k = 1; k <= owner->GetSharerCount(); ++k) owner->GetSharer(k)->Repaint();
}

void Edit(TChart& c, const TOp& op) {
    switch (op.kind) {
        case opEdit: {
            PDrawCan p = ItemBack(c, op.pos);
            if (p == nullptr) break;
            if (op.variant == 2) {
                c.ScaleItem(p, 1, op.x, 1, op.y);
                break;
            }
            TDrawCan params;
            c.GetItemParams(p, params);
            if (op.variant == 0)
                params.X = op.x, params.Y = op.y;
            else
                params.ClassNum = static_cast<std::uint8_t>(op.a);
            c.SetItemParams(p, params);
            break;
        }
        case opRemove:
            if (op.variant == 0)
                c.RemoveLastItem();
            else if (op.variant == 1)
                c.RemoveFirstItem();
            else if (PDrawCan p = ItemBack(c, op.pos))
                c.RemoveItem(p);
            break;
        case opRemoveClass:
            c.RemoveItemsByClass(static_cast<std::uint8_t>(op.a));
            break;
        default:
            break;
    }
}

void Apply(TWorld& w, const TOp& op) {
    TChart& c = *w.c[op.chart];
    switch (op.kind) {
        case opAppend:
            for (const TItemSpec& s : op.items) AddItem(c, s);
            break;
        case opShowNew:
            c.ShowGrafNewOnly();
            break;
        case opShow:
            c.ShowGraf();
            break;
        case opRepaint:
            c.Repaint();
            break;
        case opEdit:
        case opRemove:
        case opRemoveClass:
            Edit(c, op);
            break;
        case opHideClass:
            c.SetClassVisib(static_cast<std::uint8_t>(op.a), op.b != 0);
            break;
        case opShare:
            c.SetUseDataOf(w.c[op.a].get());
            break;
        case opUnshare:
            c.SetUseDataOf(nullptr);
            break;
        case opRims:
            if (op.variant == 0) {  // the data area moves, its size stays
                c.SetLRim(c.GetLRim() + op.a);
                c.SetRRim(c.GetRRim() - op.a);
                c.SetTRim(c.GetTRim() + op.b);
                c.SetBRim(c.GetBRim() - op.b);
            } else {
                c.SetLRim(c.GetLRim() + op.a);
                c.SetBRim(c.GetBRim() + op.b);
            }
            break;
        case opSize:
            c.SetBounds(0, 0, op.a, op.b);
            break;
        case opClear:
            c.ClearGraf();
            break;
        case opAutoRedraw:
            c.SetAutoRedraw(!c.GetAutoRedraw());
            break;
        case opRepaintGroup:
            RepaintGroup(c);
            break;
        case opKinds:
            break;
    }
}

class TGenerator {
public:
    explicit TGenerator(std::uint32_t seed) : rng_(seed) {
        // Programs that draw incrementally mostly switch AutoRedraw off,
        // and often start with their charts sharing one list.
        for (int i = 0; i < 3; ++i)
            if (Unit() < 0.6) start_.push_back({opAutoRedraw, i, {}});
        for (int i = 1; i < 3; ++i)
            if (Unit() < 0.4) start_.push_back({opShare, i, {}, 0, 0, 0});
    }

    TOp Next(const TWorld& w) {
        if (!start_.empty()) {
            const TOp op = start_.front();
            start_.erase(start_.begin());
            return op;
        }
        TOp op;
        op.chart = Int(0, 2);
        const TChart& c = *w.c[op.chart];
        // Weights: mostly adding and drawing, as programs do.
        static constexpr int kWeights[opKinds] = {30, 22, 5, 4, 6, 6, 2, 6, 3, 2, 3, 2, 1, 3, 0};
        int r = Int(0, 94);
        int k = 0;
        while (r >= kWeights[k]) r -= kWeights[k++];
        op.kind = static_cast<TOpKind>(k);
        switch (op.kind) {
            case opAppend:
                if (Unit() < 0.05) {
                    // A long strip: polylines are drawn in batches.
                    TItemSpec s = Item();
                    s.kind = 'D';
                    for (int i = Int(50, 450); i > 0; --i) {
                        s.x = std::clamp(s.x + Int(-3, 3), -5.0, 185.0);
                        s.y = std::clamp(s.y + Int(-3, 3), -5.0, 117.0);
                        op.items.push_back(s);
                    }
                    break;
                }
                for (int i = Int(1, 8); i > 0; --i) op.items.push_back(Item());
                break;
            case opEdit:
                op.pos = Back();
                op.variant = Int(0, 2);
                op.x = op.variant == 2 ? Int(-20, 20) : Coord(180);
                op.y = op.variant == 2 ? Int(-20, 20) : Coord(112);
                op.a = Int(0, 3);
                break;
            case opRemove:
                op.pos = Back();
                op.variant = Int(0, 2);
                break;
            case opRemoveClass:
                op.a = Int(1, 3);
                break;
            case opHideClass:
                op.a = Int(1, 3);
                op.b = !c.GetClassVisib(static_cast<std::uint8_t>(op.a));
                break;
            case opShare: {
                // Only requests a chart grants: sharing charts form one
                // group round an owner, which nobody leaves while shared.
                if (c.GetUseDataOf() != nullptr || c.GetSharerCount() != 0) return Next(w);
                op.a = (op.chart + Int(1, 2)) % 3;
                break;
            }
            case opUnshare:
                if (c.GetUseDataOf() == nullptr) return Next(w);
                break;
            case opRims: {
                op.variant = Int(0, 1);
                op.a = Int(-6, 6);
                op.b = Int(-6, 6);
                // Rims stay where the data area keeps a sensible size.
                if (c.GetLRim() + op.a < 20 || c.GetLRim() + op.a > 80 || c.GetRRim() - op.a < 2 ||
                    c.GetTRim() + op.b < 6 || c.GetBRim() - op.b < 6 || c.GetBRim() + op.b > 60)
                    return Next(w);
                break;
            }
            case opSize:
                op.a = Int(200, 260);
                op.b = Int(130, 180);
                break;
            default:
                break;
        }
        return op;
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double Unit() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
    // Mostly the last items: edits there change where the pen stands.
    int Back() { return Unit() < 0.6 ? Int(0, 2) : Int(0, 60); }
    // Mostly on the data area, some far beyond the precision of pixels.
    double Coord(double hi) {
        const double r = Unit();
        if (r < 0.88) return -10 + Unit() * (hi + 20);
        static constexpr double kFar[] = {3e5, -2e7, 1e9, -1e20, 1e30, 1e300};
        return kFar[Int(0, 5)] * (Unit() < 0.5 ? 1 : -1) + Unit();
    }
    TItemSpec Item() {
        static constexpr TColor kColours[] = {kRed, kBlue, kGreen, 0x336699};
        // A dashed strip drawn in two passes starts its dash pattern afresh
        // at the join, where a full paint goes on with it: an accepted
        // difference, so every pen here is solid.
        TItemSpec s{};
        s.color = kColours[Int(0, 3)];
        s.width = Unit() < 0.1 ? 3 : 1;
        s.cls = Unit() < 0.7 ? 0 : static_cast<std::uint8_t>(Int(1, 3));
        const double r = Unit();
        s.x = Coord(180), s.y = Coord(112);
        s.x2 = Coord(180), s.y2 = Coord(112);
        if (r < 0.2) {
            s.kind = 'M';
        } else if (r < 0.55) {
            s.kind = 'D';
        } else if (r < 0.65) {
            s.kind = 'L';
        } else if (r < 0.77) {
            s.kind = 'K';
            static constexpr std::uint8_t kMarks[] = {0, 1, 5, 9, 13, 25, 30, 39, 41, 47, 'W'};
            s.mark = kMarks[Int(0, 10)];
        } else if (r < 0.87) {
            s.kind = Unit() < 0.5 ? 'm' : 'd';
            const bool far = Unit() < 0.08;
            s.x = far ? 1000000000 * (Unit() < 0.5 ? 1 : -1) : Int(-30, 30);
            s.y = Int(-30, 30);
        } else if (r < 0.93) {
            s.kind = 'R';
        } else if (r < 0.98) {
            s.kind = 'E';
            s.x2 = Unit() * 20, s.y2 = Unit() * 20;
        } else {
            s.kind = 'T';
        }
        return s;
    }
    std::mt19937 rng_;
    std::vector<TOp> start_;
};

std::string Describe(const TOp& op) {
    std::ostringstream o;
    o << kOpNames[op.kind] << " on chart " << op.chart;
    if (op.items.size() > 10) o << " " << op.items.size() << " items, the first and last:";
    for (std::size_t i = 0; i < op.items.size(); ++i) {
        if (op.items.size() > 10 && i != 0 && i + 1 != op.items.size()) continue;
        const TItemSpec& s = op.items[i];
        o << " " << s.kind << "(" << s.x << "," << s.y << "," << s.x2 << "," << s.y2 << " mark "
          << int{s.mark} << " w" << int{s.width} << " class " << int{s.cls} << ")";
    }
    if (op.kind == opEdit || op.kind == opRemove)
        o << " item " << op.pos << " from the end, variant " << op.variant << " (" << op.x << ","
          << op.y << " class " << op.a << ")";
    if (op.kind >= opRemoveClass) o << " " << op.a << " " << op.b << " variant " << op.variant;
    return o.str();
}

// A full paint of the chart's twin.
TBitmap FullPaint(TChart& twin) {
    twin.Repaint();
    return twin.DataBmp();
}

bool SameSize(const TBitmap& a, const TBitmap& b) {
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
}

// Three charts and their twins. Each step applies one operation to both;
// then every chart that drew is compared with a full paint of its twin.
class TProperty {
public:
    explicit TProperty(bool grid) {
        for (TWorld* w : {&charts_, &twins_})
            for (auto& c : w->c) {
                c->SetGridStyle(grid ? gsDotLines : gsNone);
                c->SetGridDx(40);
                c->SetGridDy(30);
            }
        // A new chart has painted its empty list.
        for (int i = 0; i < 3; ++i) listDrawn_[i] = charts_.c[i]->List().Id();
    }
    const TWorld& Charts() const { return charts_; }
    // Comparisons after drawings that added to a picture.
    int Checks() const { return checks_; }

    // False when a chart that drew differs from its twin's full paint. The
    // step may become a repaint of the share group (see Exclude).
    bool Step(TOp& op) {
        ++step_;
        Exclude(op);
        const bool edit = op.kind == opEdit || op.kind == opRemove || op.kind == opRemoveClass ||
                          op.kind == opHideClass || op.kind == opRims || op.kind == opSize;
        // The charts whose full paint the step may change: those showing
        // the edited list, or the chart whose classes, rims or size change.
        std::array<bool, 3> touched{};
        std::array<TBitmap, 3> before;
        const std::uint32_t list = charts_.c[op.chart]->List().Id();
        for (int i = 0; i < 3 && edit; ++i) {
            const bool itemEdit =
                op.kind == opEdit || op.kind == opRemove || op.kind == opRemoveClass;
            touched[i] = itemEdit ? charts_.c[i]->List().Id() == list : i == op.chart;
            if (touched[i]) before[i] = FullPaint(*twins_.c[i]);
        }
        std::array<int, 3> paints{};
        for (int i = 0; i < 3; ++i) paints[i] = charts_.c[i]->paints;
        std::array<bool, 3> rebuilds{};
        if (op.kind == opShowNew) {
            TChart& c = *charts_.c[op.chart];
            const TBitmap& pic = c.DataBmp();
            rebuilds[op.chart] = listDrawn_[op.chart] != c.List().Id() || pic.Empty() ||
                                 pic.GetWidth() != c.GetWidth() - c.GetLRim() - c.GetRRim() + 1 ||
                                 pic.GetHeight() != c.GetHeight() - c.GetTRim() - c.GetBRim() + 1;
        }
        const std::uint32_t shown = charts_.c[op.chart]->List().Id();
        Apply(charts_, op);
        Apply(twins_, op);
        // A chart that left its list builds its picture afresh, even when
        // it comes back to the list.
        if (charts_.c[op.chart]->List().Id() != shown) listDrawn_[op.chart] = 0;
        bool ok = true;
        for (int i = 0; i < 3; ++i) {
            TChart& c = *charts_.c[i];
            const bool full =
                c.paints != paints[i] || (op.kind == opShow && op.chart == i) || rebuilds[i];
            const bool drew = full || (op.kind == opShowNew && op.chart == i);
            if (touched[i] && !full) {
                const TBitmap after = FullPaint(*twins_.c[i]);
                if (SameSize(after, c.DataBmp()) && !kro::test::SamePixels(before[i], after))
                    stale_[i] = true;
            }
            if (full) stale_[i] = false;
            if (!drew) continue;
            listDrawn_[i] = c.List().Id();
            lastDraw_[i] = step_;
            if (stale_[i]) continue;
            checks_ += !full;
            if (!kro::test::SamePixels(c.DataBmp(), FullPaint(*twins_.c[i]))) {
                failed_ = i;
                ok = false;
            }
        }
        return ok;
    }
    int Failed() const { return failed_; }

private:
    // After an edit of a list, a chart whose picture stopped before the
    // group's mark (a partner's drawing moved it on) goes on from the mark:
    // an accepted gap, as its record of where it stopped does not survive
    // the edit, that lasts until its next full paint. Programs repaint the
    // charts that show an edited list, and so do these sequences, to keep
    // that case out: such a drawing becomes a repaint of the chart's group.
    void Exclude(TOp& op) {
        const TChart& c = *charts_.c[op.chart];
        const std::uint32_t list = c.List().Id();
        if (op.kind == opEdit || op.kind == opRemove || op.kind == opRemoveClass)
            lastEdit_[list] = step_;
        if (op.kind != opShowNew && op.kind != opShow) return;
        const int since = lastDraw_[op.chart];
        auto moved = lastMove_.find(list);
        bool partnerMoved = false;
        for (int d = 0; d < 3 && moved != lastMove_.end(); ++d)
            partnerMoved |= d != op.chart && moved->second[d] > since;
        const auto edit = lastEdit_.find(list);
        if (partnerMoved && edit != lastEdit_.end() && edit->second > since)
            op.kind = opRepaintGroup;
        else
            lastMove_[list][op.chart] = step_;
    }

    TWorld charts_, twins_;
    // A picture whose full paint an edit changed (items edited, removed or
    // hidden) is owed a full paint: ShowGrafNewOnly only adds to a picture,
    // it never takes anything off. No check until then.
    std::array<bool, 3> stale_{};
    // What each chart last drew: a picture of another list or size is
    // built afresh by the next drawing.
    std::array<std::uint32_t, 3> listDrawn_{};
    int checks_ = 0;
    int failed_ = -1;
    // Steps (counted from 1) of each chart's last drawing, of the last
    // edit of each list and of each chart's last drawing that moved a
    // list's mark, for Exclude.
    int step_ = 0;
    std::array<int, 3> lastDraw_{};
    std::map<std::uint32_t, int> lastEdit_;
    std::map<std::uint32_t, std::array<int, 3>> lastMove_;
};

// The steps of a failure, shortened to those it still fails without.
std::vector<TOp> Shrink(std::vector<TOp> ops, bool grid) {
    auto fails = [&](std::vector<TOp>& v) {
        TProperty p(grid);
        for (TOp& op : v)
            if (!p.Step(op)) return true;
        return false;
    };
    for (std::size_t chunk = ops.size() / 2; chunk >= 1; chunk /= 2)
        for (std::size_t at = 0; at + chunk <= ops.size();) {
            std::vector<TOp> v(ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(at));
            v.insert(v.end(), ops.begin() + static_cast<std::ptrdiff_t>(at + chunk), ops.end());
            if (fails(v))
                ops = v;
            else
                at += chunk;
        }
    return ops;
}

TEST_F(ChartPaint, IncrementalDrawingEqualsAFullPaintAfterEveryStep) {
    int checks = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        const bool grid = seed % 2 != 0;
        TProperty p(grid);
        TGenerator gen(seed);
        std::vector<TOp> ops;
        for (int step = 0; step < 250; ++step) {
            ops.push_back(gen.Next(p.Charts()));
            if (p.Step(ops.back())) continue;
            std::ostringstream o;
            o << "step " << step << ": chart " << p.Failed()
              << " differs from a full paint; the shortest sequence that shows it:";
            for (const TOp& op : Shrink(ops, grid)) o << "\n  " << Describe(op);
            ADD_FAILURE() << o.str();
            break;
        }
        checks += p.Checks();
    }
    // The generator must reach the drawings it is there for.
    EXPECT_GT(checks, 150);
}

}  // namespace
}  // namespace kro::DUreza::test
