// A vector picture. kro records metafiles as SVG documents: a metafile
// canvas paints through Qt's SVG generator, and the picture can be drawn on
// any canvas, saved, loaded and put on the clipboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kro/platform/Canvas.h"

namespace kro::platform {

class TMetafile : public TGraphic {
public:
    TMetafile() = default;

    // Size in screen pixels (96 per inch) ...
    std::int32_t GetWidth() const override { return width_; }
    std::int32_t GetHeight() const override { return height_; }
    void SetWidth(std::int32_t w) { width_ = std::max(w, 0); }
    void SetHeight(std::int32_t h) { height_ = std::max(h, 0); }
    // ... and in hundredths of a millimetre, the unit of a metafile frame.
    std::int32_t GetMMWidth() const;
    std::int32_t GetMMHeight() const;
    void SetMMWidth(std::int32_t v);
    void SetMMHeight(std::int32_t v);
    // Units per inch the picture was recorded in (96 unless set).
    std::int32_t GetInch() const { return inch_; }
    void SetInch(std::int32_t v) {
        if (v > 0) inch_ = v;
    }

    bool Empty() const override { return svg_.empty(); }
    void Clear() { svg_.clear(); }
    // The recorded picture as an SVG document.
    const std::string& SvgData() const { return svg_; }
    // Replaces the picture by an SVG document; raises EInvalidGraphic (with
    // name) when it does not parse.
    void LoadFromSvg(const std::string& svg, const std::string& name = "metafile");

    // Always written and read as SVG, whatever the extension.
    void LoadFromFile(const std::string& fileName) override;
    void SaveToFile(const std::string& fileName) const override;

protected:
    void DrawOn(TCanvas& canvas, const TRect& dst) const override;

private:
    friend class TMetafileCanvas;
    std::int32_t width_ = 0, height_ = 0;
    std::int32_t inch_ = 96;
    std::string svg_;
};

// A canvas that records into a metafile. The drawing is stored in the
// metafile when the canvas is closed or destroyed. Device units are screen
// pixels (96 per inch); the frame is the metafile's size, or the frame given
// here in hundredths of a millimetre, which is inclusive (a frame of
// (w - 1) * 2540 / 96 makes a picture w pixels wide). Without a size (0), the
// frame is the bounds of what was drawn, and the metafile takes that size.
class TMetafileCanvas : public TCanvas {
public:
    explicit TMetafileCanvas(TMetafile& metafile);
    TMetafileCanvas(TMetafile& metafile, std::int32_t frameWidthMM100,
                    std::int32_t frameHeightMM100);
    ~TMetafileCanvas();
    void Close();

private:
    TMetafile* metafile_;
};

}  // namespace kro::platform
