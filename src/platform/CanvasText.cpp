// TCanvas text: measuring through Qt fonts with full hinting and no
// antialiasing, so that text pixels are binary and the same run to run; the
// device draws it.
#include <QFontMetrics>
#include <algorithm>

#include "Surface.h"
#include "kro/platform/Canvas.h"

namespace kro::platform {

namespace {

std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

std::int32_t TCanvas::TextWidth(const std::string& text) const {
    return TextExtent(text).X;
}

std::int32_t TCanvas::TextHeight(const std::string& text) const {
    return TextExtent(text).Y;
}

TPoint TCanvas::TextExtent(const std::string& text) const {
    const QFontMetrics fm(surface_->ResolveFont(st_.font, st_.scale));
    // Measured in device pixels, reported in logical units.
    const double w = fm.horizontalAdvance(detail::FromAnsi(text));
    const double h = fm.height();
    return {static_cast<std::int32_t>(std::lround(w / std::fabs(scaleX_))),
            static_cast<std::int32_t>(std::lround(h / std::fabs(scaleY_)))};
}

void TCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
    const std::int64_t dx = PixX(x), dy = PixY(y);
    if (st_.brush.GetStyle() == bsSolid) {
        const QFontMetrics fm(surface_->ResolveFont(st_.font, st_.scale));
        const detail::DevBox bg{dx, dy, dx + fm.horizontalAdvance(detail::FromAnsi(text)),
                                dy + fm.height()};
        surface_->Text(st_, dx, dy, text, nullptr, &bg);
    } else {
        surface_->Text(st_, dx, dy, text, nullptr, nullptr);
    }
    penPos_ = {Clamp32(std::int64_t{x} + TextWidth(text)), y};
    Changed();
}

void TCanvas::TextRect(const TRect& r, std::int32_t x, std::int32_t y, const std::string& text) {
    std::int64_t l = PixX(r.Left), rr = PixX(r.Right);
    std::int64_t t = PixY(r.Top), b = PixY(r.Bottom);
    if (l > rr) std::swap(l, rr);
    if (t > b) std::swap(t, b);
    const detail::DevBox clip{l, t, rr, b};
    surface_->Text(st_, PixX(x), PixY(y), text, &clip,
                   st_.brush.GetStyle() == bsSolid ? &clip : nullptr);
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
