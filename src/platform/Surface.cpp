// Surface basics: device capabilities, the lazily created GUI application,
// fonts and code-page conversion.
#include "Surface.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "kro/platform/Canvas.h"

namespace kro::platform::detail {

// Answers a device-capability query from the surface's own size and resolution; any index not
// listed gives 0. Physical sizes are rounded millimetres: a width of 1920 pixels at 96 dots per
// inch gives 1920 × 25.4 / 96 = 508.
std::int32_t Surface::Caps(std::int32_t index) const {
    const auto mm = [](std::int32_t px, std::int32_t dpi) {
        return static_cast<std::int32_t>(std::lround(px * 25.4 / dpi));
    };
    switch (index) {
        case HORZSIZE:
            return mm(Width(), DpiX());
        case VERTSIZE:
            return mm(Height(), DpiY());
        case HORZRES:
            return Width();
        case VERTRES:
            return Height();
        // The base answer is 32 bits per pixel in a single plane, whatever the target.
        case BITSPIXEL:
            return 32;
        case PLANES:
            return 1;
        // Square pixels, in the proportions a display reports them.
        case ASPECTX:
            return 36;
        case ASPECTY:
            return 36;
        case ASPECTXY:
            return 51;
        case LOGPIXELSX:
            return DpiX();
        case LOGPIXELSY:
            return DpiY();
        default:
            return 0;
    }
}

namespace {
// Qt keeps the application object for the life of the process; it is never
// destroyed because controls may paint until the very end.
QCoreApplication* gApp = nullptr;
}  // namespace

// Null until the window host sets it; EnsureGuiApplication calls it before falling back to
// creating its own application.
void (*gApplicationFactory)() = nullptr;

// Does nothing once any Qt application object exists, whoever made it, so repeated calls are cheap
// and a host's own application is kept.
void EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
    // With no platform chosen and neither an X11 nor a Wayland display named, the offscreen
    // platform is selected so that fonts still work without a screen; setenv's last argument 0
    // leaves any existing value alone.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (gApplicationFactory) {
        gApplicationFactory();
        // The factory may create nothing; then a plain QGuiApplication is made below.
        if (QCoreApplication::instance()) return;
    }
    // Qt keeps the argc reference and the argv pointers for the application's whole lifetime, so
    // they are statics rather than locals.
    static int argc = 1;
    static char arg0[] = "kro";
    static char* argv[] = {arg0, nullptr};
    gApp = new QGuiApplication(argc, argv);
}

// Only one font is cached: a call with a different name, height, style bits, pitch or scale
// rebuilds it and overwrites the previous one, so the returned reference takes the new value on
// the next differing call. The scale is compared exactly.
const QFont& Surface::ResolveFont(const TFont& font, double scale) {
    FontKey key{font.GetName(), font.GetHeight(), font.GetStyle().ToBits(),
                static_cast<std::uint8_t>(font.GetPitch()), scale};
    if (fontKey_ && *fontKey_ == key) return font_;
    EnsureGuiApplication();
    QFont f(QString::fromStdString(ResolveFontFamily(font.GetName())));
    // Full hinting, no antialiasing and no kerning make text measure as the plain sum of its
    // characters' advances and draw without smoothing.
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setKerning(false);
    f.setBold(font.GetStyle().Contains(fsBold));
    f.setItalic(font.GetStyle().Contains(fsItalic));
    f.setUnderline(font.GetStyle().Contains(fsUnderline));
    f.setStrikeOut(font.GetStyle().Contains(fsStrikeOut));
    if (font.GetPitch() == fpFixed) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::Monospace);
    }
    double px;
    const std::int32_t h = font.GetHeight();
    // A negative height is the em size itself: -12 at scale 1.5 gives 18 pixels.
    if (h < 0) {
        px = -h * scale;
    } else if (h > 0) {
        // A positive height is the whole cell: find the em size that gives it.
        QFont probe(f);
        probe.setPixelSize(100);
        const double cell = QFontMetrics(probe).height();
        // The cell height is measured at 100 pixels and scaled: if that cell is 117 pixels, a
        // height of 20 at scale 1 asks for 20 × 100 / 117 ≈ 17.1. A zero measurement falls back to
        // treating the cell as the em size.
        px = h * scale * 100.0 / (cell > 0 ? cell : 100.0);
    } else {
        px = 11 * scale;  // the default 8-point font at 96 pixels per inch
    }
    // Rounded to whole pixels and never below 1, since Qt does not accept a pixel size of 0 or
    // less.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    font_ = f;
    fontKey_ = key;
    return font_;
}

namespace {
// Windows-1252 0x80..0x9F; the five undefined codes map to themselves.
const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

// Each byte becomes one UTF-16 unit, so the output has the input's length: 0x80..0x9F go through
// the table, every other byte is its own code point.
QString FromAnsi(const std::string& s) {
    QString out;
    out.reserve(static_cast<qsizetype>(s.size()));
    for (unsigned char c : s)
        out.append(QChar(c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : static_cast<char16_t>(c)));
    return out;
}

// The reverse of FromAnsi, one byte per UTF-16 unit: units below 0x80 and from 0xA0 to 0xFF pass
// through, the rest are searched in the table and give '?' when absent. The five undefined bytes
// thus round-trip through their own code points.
std::string ToAnsi(const QString& s) {
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    for (QChar qc : s) {
        const char16_t u = qc.unicode();
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            out += static_cast<char>(u);
            continue;
        }
        char r = '?';
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] == u) r = static_cast<char>(0x80 + i);
        out += r;
    }
    return out;
}

// An empty list gives an empty path; a single point only moves the pen, so nothing is drawn for
// it.
QPainterPath PolyPath(const std::vector<DPoint>& pts, bool closed, double shift) {
    QPainterPath path;
    if (pts.empty()) return path;
    path.moveTo(pts[0].x + shift, pts[0].y + shift);
    for (std::size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i].x + shift, pts[i].y + shift);
    if (closed) path.closeSubpath();
    return path;
}

// The inset shrinks the ellipse: a box [0, 10) with inset 1 has centre 4.5 and half-width 4.5,
// running through pixel centres 0 to 9, while inset 0 gives centre 5 and half-width 5. An inverted
// box gives half-axes of 0.
std::vector<DPoint> ArcPoints(const DevBox& d, DPoint from, DPoint to, double inset) {
    const double l = static_cast<double>(d.l), t = static_cast<double>(d.t);
    const double r = static_cast<double>(d.r), b = static_cast<double>(d.b);
    const double cx = (l + r - inset) / 2, cy = (t + b - inset) / 2;
    const double a = std::max(0.0, (r - l - inset) / 2), bb = std::max(0.0, (b - t - inset) / 2);
    // The rays are taken from the box centre, angles counter-clockwise with y
    // pointing up, then turned into the ellipse's own parameter.
    const double bcx = (l + r) / 2, bcy = (t + b) / 2;
    const double th1 = std::atan2(-(from.y - bcy), from.x - bcx);
    const double th2 = std::atan2(-(to.y - bcy), to.x - bcx);
    // The ray angle θ becomes the ellipse parameter t with tan t = (a / b) tan θ, so the point (a
    // cos t, b sin t) lies on that ray; on a circle t equals θ.
    const double t1 = std::atan2(a * std::sin(th1), bb * std::cos(th1));
    double t2 = std::atan2(a * std::sin(th2), bb * std::cos(th2));
    const double twoPi = 2 * std::numbers::pi;
    while (t2 <= t1) t2 += twoPi;
    while (t2 - t1 > twoPi) t2 -= twoPi;
    // The loops above put t2 in (t1, t1 + 2π], so the sweep always runs counter-clockwise and two
    // equal rays draw the whole ellipse.
    const double sweep = t2 - t1;
    // About one point per two pixels of arc, within sane limits.
    const double len = sweep * std::max(a, bb);
    // A full circle of radius 50 has length 2π × 50 ≈ 314, giving 157 segments; tiny arcs still
    // get 8 and huge ones stop at 4096.
    const int n = static_cast<int>(std::clamp(len / 2, 8.0, 4096.0));
    std::vector<DPoint> pts;
    pts.reserve(static_cast<std::size_t>(n) + 1);
    // i runs up to n inclusive so both end points are in the result; y is subtracted because
    // device y grows downward.
    for (int i = 0; i <= n; ++i) {
        const double tt = t1 + sweep * i / n;
        pts.push_back({cx + a * std::cos(tt), cy - bb * std::sin(tt)});
    }
    return pts;
}

}  // namespace kro::platform::detail
