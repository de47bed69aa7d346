// TMetafile and its recording canvas, on Qt's SVG generator and renderer.
#include "kro/platform/Metafile.h"

#include <QBuffer>
#include <QByteArray>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <cmath>
#include <fstream>
#include <sstream>

#include "VectorDevice.h"
#include "kro/platform/Bitmap.h"

namespace kro::platform {

namespace {

std::int32_t PxToMM100(std::int32_t px, std::int32_t inch) {
    return static_cast<std::int32_t>(std::lround(px * 2540.0 / inch));
}
std::int32_t MM100ToPx(std::int32_t mm, std::int32_t inch) {
    return static_cast<std::int32_t>(std::lround(mm * inch / 2540.0));
}

// Records into an SVG document in memory; device units are screen pixels.
class SvgSurface : public detail::VectorDevice {
public:
    // A picture of w x h pixels; without a size (a side 0) the picture
    // takes the bounds of its drawing, and the device is as large as a bitmap
    // may be.
    SvgSurface(std::int32_t w, std::int32_t h)
        : autoSize_(w <= 0 || h <= 0),
          w_(autoSize_ ? TBitmap::MaxSide : w),
          h_(autoSize_ ? TBitmap::MaxSide : h) {
        detail::EnsureGuiApplication();
        buffer_.setBuffer(&bytes_);
        buffer_.open(QIODevice::WriteOnly);
        gen_.setOutputDevice(&buffer_);
        gen_.setSize(QSize(w_, h_));
        gen_.setViewBox(QRect(0, 0, w_, h_));
        gen_.setResolution(96);
        gen_.setTitle("kro metafile");
        painter_.begin(&gen_);
    }
    QPainter* Painter() override { return painter_.isActive() ? &painter_ : nullptr; }
    bool ClipsNatively() const override { return false; }
    void Touched(const QRectF& r) override { bounds_ |= r; }
    std::int32_t Width() const override { return w_; }
    std::int32_t Height() const override { return h_; }
    std::string Finish() {
        if (painter_.isActive()) painter_.end();
        buffer_.close();
        std::string svg(bytes_.constData(), static_cast<std::size_t>(bytes_.size()));
        if (autoSize_) FitToBounds(svg);
        return svg;
    }

private:
    // Replaces the placeholder frame in the document's head by the bounds.
    void FitToBounds(std::string& svg) {
        const QRect b = bounds_.isEmpty() ? QRect(0, 0, 1, 1) : bounds_.toAlignedRect();
        w_ = b.width();
        h_ = b.height();
        const auto head = svg.find("<svg");
        const auto end = svg.find('>', head);
        if (head == std::string::npos || end == std::string::npos) return;
        const auto mm = [](int px) { return std::to_string(px * 25.4 / 96) + "mm"; };
        const std::string tag = "<svg width=\"" + mm(w_) + "\" height=\"" + mm(h_) +
                                "\" viewBox=\"" + std::to_string(b.left()) + " " +
                                std::to_string(b.top()) + " " + std::to_string(w_) + " " +
                                std::to_string(h_) + "\"";
        // Keep the namespace and version attributes that follow the frame.
        const auto rest = svg.find("xmlns", head);
        if (rest == std::string::npos || rest > end) return;
        svg.replace(head, rest - head, tag + "\n ");
    }

    bool autoSize_;
    std::int32_t w_, h_;
    QRectF bounds_;
    QByteArray bytes_;
    QBuffer buffer_;
    QSvgGenerator gen_;
    QPainter painter_;
};

}  // namespace

std::int32_t TMetafile::GetMMWidth() const {
    return PxToMM100(width_, inch_);
}
std::int32_t TMetafile::GetMMHeight() const {
    return PxToMM100(height_, inch_);
}
void TMetafile::SetMMWidth(std::int32_t v) {
    width_ = std::max(0, MM100ToPx(v, inch_));
}
void TMetafile::SetMMHeight(std::int32_t v) {
    height_ = std::max(0, MM100ToPx(v, inch_));
}

void TMetafile::LoadFromSvg(const std::string& svg, const std::string& name) {
    detail::EnsureGuiApplication();
    QSvgRenderer r(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    if (!r.isValid())
        throw EInvalidGraphic("Cannot load picture \"" + name + "\": not a valid SVG document");
    svg_ = svg;
    const QSize sz = r.defaultSize();
    width_ = sz.width();
    height_ = sz.height();
}

void TMetafile::LoadFromFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EInvalidGraphic("Cannot load picture \"" + fileName +
                              "\": the file cannot be opened");
    std::ostringstream ss;
    ss << in.rdbuf();
    LoadFromSvg(ss.str(), fileName);
}

void TMetafile::SaveToFile(const std::string& fileName) const {
    if (svg_.empty())
        throw EInvalidGraphic("Cannot save picture \"" + fileName + "\": the metafile is empty");
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(svg_.data(), static_cast<std::streamsize>(svg_.size()));
    if (!out)
        throw EInvalidGraphic("Cannot save picture \"" + fileName +
                              "\": the file cannot be written");
}

void TMetafile::DrawOn(TCanvas& canvas, const TRect& dst) const {
    if (svg_.empty()) return;
    QSvgRenderer r(QByteArray(svg_.data(), static_cast<qsizetype>(svg_.size())));
    if (!r.isValid()) return;
    // The size in double: a caller's rectangle may span more than the int range.
    const QRectF target(dst.Left, dst.Top, double(dst.Right) - dst.Left,
                        double(dst.Bottom) - dst.Top);
    canvas.GetSurface().DrawSvg(canvas.State(), r, target);
}

// The metafile's own size is the picture's size as it stands, so recording
// again keeps it.
TMetafileCanvas::TMetafileCanvas(TMetafile& metafile)
    : TCanvas(std::make_unique<SvgSurface>(MM100ToPx(metafile.GetMMWidth(), 96),
                                           MM100ToPx(metafile.GetMMHeight(), 96))),
      metafile_(&metafile) {}

// A frame given in hundredths of a millimetre is inclusive: it reaches the
// centre of the last pixel, so a frame of (w - 1) pixels makes a picture w
// pixels wide. A frame of 0 means no size.
TMetafileCanvas::TMetafileCanvas(TMetafile& metafile, std::int32_t frameWidthMM100,
                                 std::int32_t frameHeightMM100)
    : TCanvas(std::make_unique<SvgSurface>(
          frameWidthMM100 > 0 ? MM100ToPx(frameWidthMM100, 96) + 1 : 0,
          frameHeightMM100 > 0 ? MM100ToPx(frameHeightMM100, 96) + 1 : 0)),
      metafile_(&metafile) {}

TMetafileCanvas::~TMetafileCanvas() {
    Close();
}

void TMetafileCanvas::Close() {
    if (!metafile_) return;
    auto& s = static_cast<SvgSurface&>(GetSurface());
    metafile_->svg_ = s.Finish();
    metafile_->inch_ = 96;
    metafile_->width_ = s.Width();
    metafile_->height_ = s.Height();
    metafile_ = nullptr;
}

}  // namespace kro::platform
