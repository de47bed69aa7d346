// TClipboard over the system clipboard (Qt's). Metafiles travel as SVG.
#include "kro/platform/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "BitmapData.h"
#include "Surface.h"

namespace kro::platform {

namespace {
// MIME type under which metafiles are written to and read from the clipboard; HasFormat and
// GetMetafile both test for it.
constexpr const char* kSvgMime = "image/svg+xml";

// Every clipboard call goes through here, so the GUI application exists before Qt's clipboard is
// asked for.
QClipboard* Board() {
    detail::EnsureGuiApplication();
    return QGuiApplication::clipboard();
}
}  // namespace

// Both text formats map to hasText, both bitmap formats to hasImage and both metafile formats to
// the SVG type; any other format, or a clipboard with no data, reports false.
bool TClipboard::HasFormat(std::uint16_t format) const {
    const QMimeData* m = Board()->mimeData();
    if (!m) return false;
    switch (format) {
        case CF_TEXT:
        case CF_UNICODETEXT:
            return m->hasText();
        case CF_BITMAP:
        case CF_DIB:
            return m->hasImage();
        case CF_METAFILEPICT:
        case CF_ENHMETAFILE:
            return m->hasFormat(kSvgMime);
        default:
            return false;
    }
}

std::string TClipboard::GetAsText() const {
    const QMimeData* m = Board()->mimeData();
    if (!m || !m->hasText()) return "";
    return detail::ToAnsi(m->text());
}

void TClipboard::SetAsText(const std::string& text) {
    Board()->setText(detail::FromAnsi(text));
}

void TClipboard::Assign(const TBitmap& bitmap) {
    // Converted to 32-bit RGB, so no alpha channel reaches the clipboard.
    Board()->setImage(bitmap.Data().image.convertToFormat(QImage::Format_RGB32));
}

void TClipboard::Assign(const TMetafile& metafile) {
    auto* m = new QMimeData;  // the clipboard takes ownership
    m->setData(kSvgMime, QByteArray(metafile.SvgData().data(),
                                    static_cast<qsizetype>(metafile.SvgData().size())));
    Board()->setMimeData(m);
}

bool TClipboard::GetBitmap(TBitmap& bitmap) const {
    const QImage img = Board()->image();
    // Nothing usable on the clipboard leaves bitmap untouched.
    if (img.isNull()) return false;
    // A picture larger than any bitmap may be is not one we can take.
    if (img.width() > TBitmap::MaxSide || img.height() > TBitmap::MaxSide ||
        static_cast<std::int64_t>(img.width()) * img.height() > TBitmap::MaxPixels)
        return false;
    // Flattened onto white like a loaded file: kro pictures are opaque.
    TBitmap tmp;
    // Premultiplied ARGB so drawImage blends translucent pixels over the white fill instead of
    // copying them.
    QImage rgb = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    tmp.SetSize(rgb.width(), rgb.height());
    QPainter p(&tmp.Data().image);
    p.fillRect(rgb.rect(), Qt::white);
    p.drawImage(0, 0, rgb);
    p.end();
    // The picture is built in a temporary and only then assigned, so bitmap changes in one step at
    // the end.
    bitmap.Assign(tmp);
    return true;
}

bool TClipboard::GetMetafile(TMetafile& metafile) const {
    const QMimeData* m = Board()->mimeData();
    if (!m || !m->hasFormat(kSvgMime)) return false;
    const QByteArray b = m->data(kSvgMime);
    try {
        // A payload that LoadFromSvg rejects with EInvalidGraphic becomes false; any other
        // exception propagates to the caller.
        metafile.LoadFromSvg(std::string(b.constData(), static_cast<std::size_t>(b.size())),
                             "clipboard");
    } catch (const EInvalidGraphic&) {
        return false;
    }
    return true;
}

void TClipboard::Clear() {
    Board()->clear();
}

// One shared instance, created on first use.
TClipboard& Clipboard() {
    static TClipboard c;
    return c;
}

}  // namespace kro::platform
