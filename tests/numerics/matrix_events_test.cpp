// How often TMatrix operations notify: OnChange of the matrices and vectors
// they write, and the progress callback of the quartile sorts. Listeners
// (table editors, charts) repaint on these, so the counts are part of the
// behaviour: a copy notifies per element written, a bulk change once.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Matrix.h"
#include "matrix_test_util.h"

using kro::Matrix::TMatrix;
using kro::Vector::TIntVector;
using kro::Vector::TVector;
using matrix_test::SetRows;

namespace {

std::int32_t feedbackCalls = 0;
std::int32_t lastFeedback = 0;
void CountFeedback(std::int32_t procStat) {
    ++feedbackCalls;
    lastFeedback = procStat;
}

struct Fixture {
    TMatrix m{1, 1};      // 3 columns, 2 rows: (1 2 3), (4 5 6)
    TMatrix other{1, 1};  // the same shape, all 1
    TMatrix b{1, 1};      // 2 columns, 3 rows: a right factor for m
    TMatrix c{2, 2};      // product and distance target
    TMatrix sq{3, 3};     // identity
    TVector v{4};         // 1 2 3 4
    TIntVector h{1};
    std::map<const kro::platform::TObject*, int> events;

    Fixture() {
        SetRows(m, {{1, 2, 3}, {4, 5, 6}});
        SetRows(other, {{1, 1, 1}, {1, 1, 1}});
        SetRows(b, {{1, 0}, {0, 1}, {1, 1}});
        for (std::int32_t i = 1; i <= 3; ++i) sq.SetVal(i, i, 1);
        for (std::int32_t i = 1; i <= 4; ++i) v.SetVal(i, i);
        auto count = [this](kro::platform::TObject* sender) { ++events[sender]; };
        for (TMatrix* x : {&m, &other, &b, &c, &sq}) x->OnChange = count;
        v.OnChange = count;
        h.OnChange = count;
    }
};

struct Case {
    std::string name;
    std::function<void(Fixture&)> op;
    int m = 0, c = 0, sq = 0, v = 0, h = 0, feedback = 0;
};

}  // namespace

TEST(MatrixEvents, EachOperationNotifiesAsOftenAsItWrites) {
    std::int32_t under = 0, over = 0, maxCount = 0;
    double q1 = 0, q2 = 0, q3 = 0;
    const std::vector<Case> cases = {
        // bulk changes: one notification
        {.name = "Fill", .op = [](Fixture& f) { f.m.Fill(7); }, .m = 1},
        {.name = "SMult", .op = [](Fixture& f) { f.m.SMult(2); }, .m = 1},
        {.name = "Add", .op = [](Fixture& f) { f.m.Add(&f.other); }, .m = 1},
        {.name = "Subtract", .op = [](Fixture& f) { f.m.Subtract(&f.other); }, .m = 1},
        {.name = "Add of another shape", .op = [](Fixture& f) { f.m.Add(&f.c); }},
        {.name = "Transpose", .op = [](Fixture& f) { f.m.Transpose(); }, .m = 1},
        {.name = "StandardizeColumns",
         .op = [](Fixture& f) { f.m.StandardizeColumns(&f.v, nullptr); },
         .m = 1,
         .v = 3},  // one mean per column through SetVal
        // copies: one per element written, plus one at the end where stated
        {.name = "Clone of itself", .op = [](Fixture& f) { f.m.Clone(&f.m); }, .m = 6},
        {.name = "Clone of the same shape", .op = [](Fixture& f) { f.m.Clone(&f.other); }, .m = 6},
        {.name = "CopyFrom, two of three columns fit",
         .op = [](Fixture& f) { f.m.CopyFrom(&f.other, 1, 1, 3, 2, 2, 1); },
         .m = 4 + 1},
        {.name = "CopyFrom itself, one row fits",
         .op = [](Fixture& f) { f.m.CopyFrom(&f.m, 1, 1, 2, 2, 2, 2); },
         .m = 2 + 1},
        {.name = "CopyFromVec, two rows fit",
         .op = [](Fixture& f) { f.m.CopyFromVec(&f.v, 1, 4, 2, 1); },
         .m = 2 + 1},
        {.name = "CopyFromVec to a column outside",
         .op = [](Fixture& f) { f.m.CopyFromVec(&f.v, 1, 4, 9, 1); },
         .m = 1},
        {.name = "CopyRowToVec",
         .op = [](Fixture& f) { f.m.CopyRowToVec(&f.v, 2, 1, 3); },
         .v = 1 + 3},  // filled with 0, then three elements
        {.name = "CopyColToVec",
         .op = [](Fixture& f) { f.m.CopyColToVec(&f.v, 3, 1, 2); },
         .v = 1 + 2},
        {.name = "Clone of a vector itself", .op = [](Fixture& f) { f.v.Clone(&f.v); }, .v = 4 + 1},
        {.name = "Multiply", .op = [](Fixture& f) { f.m.Multiply(&f.b, &f.c); }, .m = 1, .c = 4},
        {.name = "Multiply into self",
         .op = [](Fixture& f) { f.m.Multiply(&f.sq, &f.m); },
         .m = 6 + 1},
        {.name = "CalcDistMat",
         .op = [](Fixture& f) { f.m.CalcDistMat(kro::Matrix::dmEuclid, &f.c); },
         .c = 2 + 2},  // the pair at (1, 2) and (2, 1), then the diagonal
        {.name = "CalcDistMat into itself",
         .op = [](Fixture& f) { f.sq.CalcDistMat(kro::Matrix::dmEuclid, &f.sq); },
         .sq = 6 + 3},
        // histograms: resize, clear, one per value put in a bin
        {.name = "Histogram of the matrix",
         .op =
             [&](Fixture& f) { f.m.Histogram(1, 1, 3, 2, 0, 10, 5, &f.h, under, over, maxCount); },
         .h = 1 + 1 + 6},
        {.name = "Histogram of a vector",  // the 4 lies beyond the last bin
         .op = [&](Fixture& f) { f.v.Histogram(1, 4, 0, 4, 1, &f.h, under, over, maxCount); },
         .h = 1 + 1 + 3},
        // quartiles: one progress callback per pass of the sort over sorted data
        {.name = "Quartiles of the matrix",
         .op = [&](Fixture& f) { f.m.Quartiles(1, 1, 3, 2, q1, q2, q3); },
         .feedback = 4},  // six values: gaps 4, 3, 2, 1
        {.name = "Quartiles of a vector",
         .op = [&](Fixture& f) { f.v.Quartiles(1, 4, q1, q2, q3); },
         .feedback = 3},  // four values: gaps 3, 2, 1
    };
    const kro::Math1::TMathFeedBackProc saved = kro::Math1::MathFeedBackProc;
    kro::Math1::MathFeedBackProc = CountFeedback;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        feedbackCalls = 0;
        c.op(f);
        EXPECT_EQ(f.events[&f.m], c.m);
        EXPECT_EQ(f.events[&f.c], c.c);
        EXPECT_EQ(f.events[&f.sq], c.sq);
        EXPECT_EQ(f.events[&f.v], c.v);
        EXPECT_EQ(f.events[&f.h], c.h);
        EXPECT_EQ(f.events[&f.other] + f.events[&f.b], 0);  // inputs stay quiet
        EXPECT_EQ(feedbackCalls, c.feedback);
        if (c.feedback > 0) {
            EXPECT_EQ(lastFeedback, kro::Math1::ProcStat);
        }
    }
    kro::Math1::MathFeedBackProc = saved;
}
