// Internal to the chart's painting: the data-area picture and what adding
// to it instead of building it again takes.
#pragma once

#include <array>
#include <cstdint>

#include "kro/chart/DUrezaPaint.h"
#include "kro/chart_model/DUrezaItems.h"
#include "kro/chart_model/DUrezaScaling.h"
#include "kro/platform/Bitmap.h"

namespace kro::DUreza {

// The data area's picture, with the record of the drawing that left it:
// which list (its Id) it shows and at which revision, the record that was
// the list's tail then (everything before it is on the picture), and where
// the pen stood (a far point keeps its true position) under which mapping
// and with which classes drawn.
// From that record it makes the one decision of an incremental drawing:
// go on from where, with which pen, or build the picture afresh.
class TDataArea {
public:
    platform::TBitmap& Picture() { return bmp_; }
    const platform::TBitmap& Picture() const { return bmp_; }
    bool IsPicture(const platform::TCanvas& c) const { return &c == &bmp_.Canvas(); }

    // Where a drawing of the items not yet on the picture starts.
    struct TResume {
        bool Rebuild = false;  // the picture is cleared and drawn from the first item
        PDrawCan Start = nullptr;
        TMappedPoint Pen;
    };
    // list: the list the chart shows, whose FirstUndrawn is the share
    // group's mark; frame and map: the chart's now; classVisib: the classes
    // drawn.
    TResume Resume(const TItemList& list, const TChartFrame& frame, const TMapping& map,
                   const std::array<bool, 256>& classVisib) const;

    // A drawing onto the picture went through: the items of list up to its
    // tail are on it, and the pen stands at pen under map with the classes
    // of classVisib drawn.
    void Drew(const TItemList& list, const TMapping& map, const std::array<bool, 256>& classVisib,
              const TMappedPoint& pen);

    // The chart shows another list now: the picture is built afresh at the
    // next drawing, also when the chart comes back to the list it was
    // drawn from (which others may have edited meanwhile).
    void Forget() { list_ = 0; }

    // Control pixel of the data area's top left corner: where a drawing of
    // the whole list starts its pen.
    static TMappedPoint Origin(const TChartFrame& frame);

private:
    platform::TBitmap bmp_;
    TMappedPoint pen_;
    PDrawCan before_ = nullptr;  // the pen stands before this record
    std::uint64_t revision_ = 0;
    TMapping map_;                     // the pen is in control pixels of this mapping
    std::array<bool, 256> classes_{};  // and the classes drawn then
    // The list the picture was last drawn from (0: none, or one the chart
    // has left since): adding to the picture, and trusting the pen, hold
    // only while the chart shows that list.
    std::uint32_t list_ = 0;
};

}  // namespace kro::DUreza
