// TCanvas text: measuring and drawing through Qt fonts with full hinting and
// no antialiasing, so that text pixels are binary and the same run to run.
#include <QFontMetrics>
#include <QPainterPath>
#include <algorithm>

#include "CanvasOps.h"
#include "kro/platform/Canvas.h"

namespace kro::platform {

namespace {

std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

struct DevRect {
    std::int64_t l, t, r, b;
};

const QFont& DeviceFont(const TCanvas& c) {
    return c.GetSurface().ResolveFont(c.Font(), CanvasOps::Scale(c));
}

// Draws text with its cell's top-left at device (x, y), clipped to clip (and
// the canvas' own clip), with an optional opaque background rectangle.
void DrawText(TCanvas& c, std::int64_t x, std::int64_t y, const std::string& text,
              const DevRect* clip, const DevRect* background) {
    const QFont& font = DeviceFont(c);
    const QString s = detail::FromAnsi(text);
    const QFontMetrics fm(font);
    const QColor color = detail::ToQColor(c.Font().GetColor());
    if (QPainter* p = CanvasOps::VectorPainter(c)) {
        const auto qrect = [](const DevRect& r) {
            return QRectF(static_cast<double>(r.l), static_cast<double>(r.t),
                          static_cast<double>(r.r - r.l), static_cast<double>(r.b - r.t));
        };
        const QPointF at(static_cast<double>(x), static_cast<double>(y + fm.ascent()));
        QRectF covered(static_cast<double>(x), static_cast<double>(y), fm.horizontalAdvance(s),
                       fm.height());
        if (background) covered |= qrect(*background);
        if (clip) covered &= qrect(*clip);
        CanvasOps::Touch(c, covered);
        QPainterPath cut;
        if (CanvasOps::EmulatedClip(c, cut)) {
            // The device cannot clip: the text goes in as outlines cut to
            // the visible area.
            if (clip) {
                QPainterPath own;
                own.addRect(qrect(*clip));
                cut = cut.intersected(own);
            }
            if (background) {
                QPainterPath bg;
                bg.addRect(qrect(*background));
                p->fillPath(bg.intersected(cut), detail::ToQColor(c.Brush().GetColor()));
            }
            QPainterPath glyphs;
            glyphs.addText(at, font, s);
            p->fillPath(glyphs.intersected(cut), color);
            return;
        }
        p->save();
        if (clip) p->setClipRect(qrect(*clip), Qt::IntersectClip);
        if (background) p->fillRect(qrect(*background), detail::ToQColor(c.Brush().GetColor()));
        p->setFont(font);
        p->setPen(color);
        p->drawText(at, s);
        p->restore();
        return;
    }
    auto t = CanvasOps::Target(c);
    if (clip) {
        t.clipL = std::max(t.clipL, clip->l);
        t.clipT = std::max(t.clipT, clip->t);
        t.clipR = std::min(t.clipR, clip->r);
        t.clipB = std::min(t.clipB, clip->b);
    }
    if (t.Empty()) return;
    if (background)
        detail::FillBox(t, background->l, background->t, background->r, background->b,
                        {detail::ToPixel(c.Brush().GetColor()), bsSolid, pmCopy});
    if (s.isEmpty()) return;
    // Render the glyphs into a small mask (with room for overhangs), then
    // copy the covered pixels in the font colour.
    const int h = fm.height();
    const int margin = h / 2 + 2;
    const int w = fm.horizontalAdvance(s) + 2 * margin;
    const std::int64_t ox = x - margin, oy = y - margin;
    // Nothing of the mask can be visible: skip the rendering.
    if (ox >= t.clipR || oy >= t.clipB || ox + w <= t.clipL || oy + h + 2 * margin <= t.clipT)
        return;
    QImage mask(w, h + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter mp(&mask);
        mp.setFont(font);
        mp.setPen(Qt::white);
        mp.setRenderHint(QPainter::TextAntialiasing, false);
        mp.drawText(QPointF(margin, margin + fm.ascent()), s);
    }
    const std::uint32_t px = detail::ToPixel(c.Font().GetColor());
    for (int my = 0; my < mask.height(); ++my) {
        const std::int64_t dy = oy + my;
        if (dy < t.clipT || dy >= t.clipB) continue;
        const auto* row = reinterpret_cast<const std::uint32_t*>(mask.constScanLine(my));
        std::uint32_t* drow = t.Row(dy);
        for (int mx = 0; mx < w; ++mx) {
            if ((row[mx] >> 24) < 128) continue;
            const std::int64_t dx = ox + mx;
            if (dx >= t.clipL && dx < t.clipR) drow[dx] = px;
        }
    }
}

}  // namespace

std::int32_t TCanvas::TextWidth(const std::string& text) const {
    return TextExtent(text).X;
}

std::int32_t TCanvas::TextHeight(const std::string& text) const {
    return TextExtent(text).Y;
}

TPoint TCanvas::TextExtent(const std::string& text) const {
    const QFontMetrics fm(DeviceFont(*this));
    // Measured in device pixels, reported in logical units.
    const double sx = std::fabs(ScaleX()), sy = std::fabs(ScaleY());
    const double w = fm.horizontalAdvance(detail::FromAnsi(text));
    const double h = fm.height();
    return {static_cast<std::int32_t>(std::lround(w / sx)),
            static_cast<std::int32_t>(std::lround(h / sy))};
}

void TCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
    const std::int64_t dx = CanvasOps::PixX(*this, x), dy = CanvasOps::PixY(*this, y);
    const QFontMetrics fm(DeviceFont(*this));
    if (brush_.GetStyle() == bsSolid) {
        const DevRect bg{dx, dy, dx + fm.horizontalAdvance(detail::FromAnsi(text)),
                         dy + fm.height()};
        DrawText(*this, dx, dy, text, nullptr, &bg);
    } else {
        DrawText(*this, dx, dy, text, nullptr, nullptr);
    }
    penPos_ = {Clamp32(std::int64_t{x} + TextWidth(text)), y};
    Changed();
}

void TCanvas::TextRect(const TRect& r, std::int32_t x, std::int32_t y, const std::string& text) {
    std::int64_t l = CanvasOps::PixX(*this, r.Left), rr = CanvasOps::PixX(*this, r.Right);
    std::int64_t t = CanvasOps::PixY(*this, r.Top), b = CanvasOps::PixY(*this, r.Bottom);
    if (l > rr) std::swap(l, rr);
    if (t > b) std::swap(t, b);
    const DevRect clip{l, t, rr, b};
    DrawText(*this, CanvasOps::PixX(*this, x), CanvasOps::PixY(*this, y), text, &clip,
             brush_.GetStyle() == bsSolid ? &clip : nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect& r, const std::string& text, std::uint32_t format) {
    // In 64 bits: the rectangle may be wider than the int range.
    const TPoint ext = TextExtent(text);
    const std::int64_t l = r.Left, t = r.Top, rr = r.Right, b = r.Bottom;
    std::int64_t x = l, y = t;
    if (format & tfCenter)
        x = l + (rr - l - ext.X) / 2;
    else if (format & tfRight)
        x = rr - ext.X;
    if (format & tfVerticalCenter)
        y = t + (b - t - ext.Y) / 2;
    else if (format & tfBottom)
        y = b - ext.Y;
    TextRect(r, Clamp32(x), Clamp32(y), text);
}

}  // namespace kro::platform
