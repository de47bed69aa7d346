// TMolForm painting: symbols in the control's font, isotope masses raised and
// counts lowered in a smaller size, aligned and optionally transparent.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kro/chemistry/CData.h"
#include "kro/chemistry_ui/cformControl.h"
#include "kro/platform/Bitmap.h"

namespace kro::cform {
namespace {

using platform::TBitmap;
using platform::TRect;

// Where the drawn strip of the text bitmap goes in a result `width` wide.
// The pen starts at column 1, so the strip is columns 1..used-1 (column 0 is
// never drawn on). Left aligned it stays in place. A strip that fits starts
// at width - used (right) or at (width - used) div 2 (centre), so right
// aligned text keeps the last column free as left aligned text keeps the
// first: a glyph whose ink fills its advance would otherwise touch the
// control's edge and look cut. One wider than the result keeps its right end
// (right) or its middle (centre), cut to the result's width. The target
// always has the source's size: a target one column wider than its source,
// as the anchors alone would give, would stretch the text by a column.
struct Placement {
    TRect source;
    TRect target;
};

Placement place(platform::TAlignment alignment, std::int32_t used, std::int32_t width,
                std::int32_t height) {
    switch (alignment) {
        case platform::taRightJustify:
            if (used > width) return {{used - width, 1, used, height}, {0, 1, width, height}};
            return {{1, 1, used, height}, {width - used, 1, width - 1, height}};
        case platform::taCenter:
            if (used > width) {
                const std::int32_t from = (used - width) / 2;
                return {{from, 1, from + width, height}, {0, 1, width, height}};
            } else {
                const std::int32_t from = (width - used) / 2;
                return {{1, 1, used, height}, {from, 1, from + used - 1, height}};
            }
        default:
            return {{1, 1, used, height}, {1, 1, used, height}};
    }
}

// One piece of text of the painted formula.
struct Piece {
    std::int32_t x, y, size;
    std::string text;
};

// Draws the pieces on two bitmaps: the picture in the text colour, and the
// mask (black text on white) that lets a transparent control keep what lies
// behind it.
void drawPieces(const std::vector<Piece>& pieces, TBitmap& text, TBitmap& mask,
                const platform::TFont& font, platform::TColor color) {
    for (TBitmap* b : {&text, &mask}) {
        b->Canvas().Font().Assign(font);
        b->Canvas().Font().SetColor(b == &text ? color : platform::clBlack);
        b->Canvas().Brush().SetStyle(platform::bsClear);
        for (const Piece& p : pieces) {
            b->Canvas().Font().SetSize(p.size);
            b->Canvas().TextOut(p.x, p.y, p.text);
        }
    }
}

void fill(TBitmap& b, platform::TColor color) {
    b.Canvas().Brush().SetStyle(platform::bsSolid);
    b.Canvas().Brush().SetColor(color);
    b.Canvas().FillRect({0, 0, b.GetWidth(), b.GetHeight()});
}

}  // namespace

void TMolForm::Paint() {
    // Setting the height below repaints; that nested paint has nothing to add.
    if (painting_) return;
    painting_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{painting_};

    const std::int32_t baseSize = Font().GetSize();
    const std::int32_t smallSize = static_cast<std::int32_t>(std::lround(0.8 * baseSize)) + 1;
    {
        TBitmap probe(1, 1);
        probe.Canvas().Font().Assign(Font());
        probe.Canvas().Font().SetSize(smallSize);
        const std::int32_t height = 2 * probe.Canvas().TextHeight("M");
        if (height != GetHeight()) SetHeight(height);
    }
    const std::int32_t width = GetWidth();
    const std::int32_t height = GetHeight();
    if (width <= 0 || height <= 0) return;

    // Lay the pieces out first: the text bitmap must hold all of them, or a
    // right-aligned or centred formula longer than twice the control would
    // lose its end.
    std::vector<Piece> pieces;
    TBitmap probe(1, 1);
    probe.Canvas().Font().Assign(Font());
    std::int32_t x = 1;
    auto add = [&](std::int32_t y, std::int32_t size, std::string s) {
        probe.Canvas().Font().SetSize(size);
        const std::int32_t w = probe.Canvas().TextWidth(s);
        pieces.push_back({x, y, size, std::move(s)});
        x += w;
    };
    const std::int32_t symbolY = height / 5;
    if (showAsText_) {
        add(symbolY, baseSize, text_);
    } else {
        for (std::int32_t i = 1; i <= parts_.NumAtoms && i <= MaxFormParts; ++i) {
            const std::int32_t z = parts_.AtNum[i];
            const std::int32_t mass = parts_.AtWgt[i];
            const std::int32_t count = parts_.AtCnt[i];
            if (count <= 0) continue;
            const bool deuterium = z == 1 && mass == 2 && useDeuterium_;
            const bool showMass = isotopeVis_ == ivAlways ||
                                  (isotopeVis_ == ivSpecial && mass != CData::IntAtWeight(z));
            if (!deuterium && showMass) add(0, smallSize, std::to_string(mass));
            add(symbolY, baseSize, deuterium ? "D" : CData::CElemSymb(z));
            if (count > 1) add(height / 4 + smallSize, smallSize, std::to_string(count));
        }
    }

    const platform::TColor background = transparent_ ? platform::clBlack : colorBkg_;
    const std::int32_t stripWidth = std::min(std::max(2 * width, x + 1), TBitmap::MaxSide);
    TBitmap result(width, height);
    TBitmap text(stripWidth, height);
    TBitmap mask(stripWidth, height);
    fill(result, background);
    fill(text, background);
    fill(mask, platform::clWhite);
    drawPieces(pieces, text, mask, Font(), colorTxt_);

    const Placement p = place(alignment_, x, width, height);
    result.Canvas().CopyRect(p.target, text.Canvas(), p.source);

    platform::TCanvas& canvas = Canvas();
    if (!transparent_) {
        canvas.SetCopyMode(platform::cmSrcCopy);
        canvas.Draw(0, 0, result);
        return;
    }
    // The mask goes through the same placement as the text, so the holes it
    // cuts match the text whatever the alignment. What lies behind the
    // control is its parent's colour (kro has no sibling pictures under a
    // control's buffer).
    TBitmap placedMask(width, height);
    fill(placedMask, platform::clWhite);
    placedMask.Canvas().CopyRect(p.target, mask.Canvas(), p.source);
    canvas.Brush().SetStyle(platform::bsSolid);
    canvas.Brush().SetColor(GetParent() ? GetParent()->GetColor() : GetColor());
    canvas.FillRect(ClientRect());
    canvas.SetCopyMode(platform::cmSrcAnd);
    canvas.Draw(0, 0, placedMask);
    canvas.SetCopyMode(platform::cmSrcPaint);
    canvas.Draw(0, 0, result);
    canvas.SetCopyMode(platform::cmSrcCopy);
}

}  // namespace kro::cform
