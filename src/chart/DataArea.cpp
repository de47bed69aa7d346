// The data area's incremental drawing: go on from where, or rebuild.
#include "DataArea.h"

#include <algorithm>

#include "PaintItems.h"

namespace kro::DUreza {

namespace {
// Whether a pen mapped with a still holds under b: the same world point
// lands on the same control pixel.
bool SameMapping(const TMapping& a, const TMapping& b) {
    const auto same = [](const TAxisMap& p, const TAxisMap& q) {
        // The floor too: values without a logarithm sit on it, and it can
        // move (with the control's edge) while scale and offset stay.
        return p.K == q.K && p.O == q.O && p.Log == q.Log && p.Floor == q.Floor;
    };
    return same(a[axX], b[axX]) && same(a[axY], b[axY]);
}
}  // namespace

TMappedPoint TDataArea::Origin(const TChartFrame& frame) {
    return TPointMapper::FromPixels(frame.LRim, frame.TRim);
}

TDataArea::TResume TDataArea::Resume(const TItemList& list, const TChartFrame& frame,
                                     const TMapping& map,
                                     const std::array<bool, 256>& classVisib) const {
    TResume r;
    r.Pen = Origin(frame);
    // A picture never drawn (or drawn at another size) has nothing to add
    // to: it is built from the first item. So is one drawn from a list that
    // is gone: cleared (by a partner too) or no longer this chart's
    // (sharing changed, the owner destroyed).
    if (bmp_.Empty() || bmp_.GetWidth() != std::max(0, frame.AreaWidth()) ||
        bmp_.GetHeight() != std::max(0, frame.AreaHeight()) || list_ != list.Id()) {
        r.Rebuild = true;
        r.Start = list.First();
        return r;
    }
    r.Start = list.FirstUndrawn();
    // Nothing but appends since the picture was drawn: its record of where
    // it stopped still names a live item.
    const bool sameItems = revision_ == list.Revision();
    if (sameItems && before_ != r.Start) {
        // The group's mark may have been moved on by a partner's drawing
        // past items this chart never drew: it then starts where its own
        // last drawing stopped. The walk covers only items this drawing
        // adds anyway. After an edit of a shared list the record no longer
        // holds (the item it names may be gone, its memory even taken by a
        // later item), and the drawing starts at the mark: a chart whose
        // picture stopped before a partner moved the mark then lacks the
        // items in between until its next full paint.
        for (PDrawCan q = before_; q != nullptr; q = q->next())
            if (q == r.Start) {
                r.Start = before_;
                break;
            }
    }
    if (r.Start == list.First()) return r;
    // The pen recorded holds while the items before it, the mapping and the
    // classes drawn are those it was taken under. Where the drawing starts
    // elsewhere (a shared list's mark can lag behind this picture, or run
    // ahead of it) the pen is what the items before the start give,
    // walking back no further than the recorded one.
    const bool known = sameItems && SameMapping(map_, map) && classes_ == classVisib;
    if (known && before_ == r.Start) {
        r.Pen = pen_;
        return r;
    }
    paint::TItemScene scene;
    scene.Map = map;
    scene.ClassVisib = &classVisib;
    r.Pen = paint::PenBefore(scene, r.Start, r.Pen, known ? before_ : nullptr, pen_);
    return r;
}

void TDataArea::Drew(const TItemList& list, const TMapping& map,
                     const std::array<bool, 256>& classVisib, const TMappedPoint& pen) {
    pen_ = pen;
    before_ = list.Last();
    revision_ = list.Revision();
    map_ = map;
    classes_ = classVisib;
    list_ = list.Id();
}

}  // namespace kro::DUreza
