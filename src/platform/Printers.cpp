// TPrinter: PDF files through QPdfWriter, print queues through QPrinter.
#include "kro/platform/Printers.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <cstdio>

#include "VectorDevice.h"

namespace kro::platform {

namespace {

// The printer's device: a painter while a job runs, the page geometry always.
class PrinterSurface : public detail::VectorDevice {
public:
    // The painter is offered only while it is active. Before BeginDoc and after EndDoc or Abort,
    // drawing finds no painter.
    QPainter* Painter() override { return painter && painter->isActive() ? painter : nullptr; }
    std::int32_t Width() const override { return pageW; }
    std::int32_t Height() const override { return pageH; }
    std::int32_t DpiX() const override { return dpi; }
    std::int32_t DpiY() const override { return dpi; }
    // ASPECTXY is the diagonal of a dpi-by-dpi step: 600 dpi gives lround(848.53) = 849. Indices
    // not listed here go to Surface::Caps.
    std::int32_t Caps(std::int32_t index) const override {
        switch (index) {
            case ASPECTX:
            case ASPECTY:
                return dpi;
            case ASPECTXY:
                return static_cast<std::int32_t>(std::lround(dpi * std::sqrt(2.0)));
            case PHYSICALWIDTH:
                return physW;
            case PHYSICALHEIGHT:
                return physH;
            case PHYSICALOFFSETX:
                return offX;
            case PHYSICALOFFSETY:
                return offY;
            case BITSPIXEL:
                return 24;
            default:
                return Surface::Caps(index);
        }
    }
    QPainter* painter = nullptr;
    // These are defaults until SetupDevice, which the TPrinter constructor calls, overwrites them
    // from the configured layout.
    std::int32_t pageW = 0, pageH = 0, physW = 0, physH = 0, offX = 0, offY = 0, dpi = 600;
};

}  // namespace

// A job holds exactly one device: a PDF writer when printing to a file, or a QPrinter for a queue.
// The painter is declared after both, so it is destroyed before the device it paints on.
struct TPrinter::Job {
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    // The PDF writer is preferred when present; otherwise the queue printer is used.
    QPagedPaintDevice* Device() {
        return pdf ? static_cast<QPagedPaintDevice*>(pdf.get()) : printer.get();
    }
};

namespace {
// The page as Qt lays it out for a job (sizes go through points there, so
// A4 at 600 dpi is 4958 pixels wide, not 4961): the geometry before a job
// must be the one the job will have.
QPageLayout Layout(double w, double h, TPrinterOrientation o) {
    // The paper is given in millimetres with zero margins, so the full page and the paint area
    // start out identical.
    return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter),
                       o == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0));
}
}  // namespace

// Geometry is set up at construction so PageWidth and PageHeight work before any job.
TPrinter::TPrinter() : canvas_(std::make_unique<TCanvas>(std::make_unique<PrinterSurface>())) {
    SetupDevice();
}

// Geometry is known before a job starts, as applications size their
// pictures first.
void TPrinter::SetupDevice() {
    auto& s = static_cast<PrinterSurface&>(canvas_->GetSurface());
    // The page size comes from the same Layout BeginDoc will use, so sizes match once a job
    // starts.
    const QRect full = Layout(paperW_, paperH_, orientation_).fullRectPixels(dpi_);
    s.dpi = dpi_;
    s.pageW = s.physW = full.width();
    s.pageH = s.physH = full.height();
    // Without a job there are no margins, so the physical offsets are zero.
    s.offX = s.offY = 0;
    // Font point sizes now convert to pixels at the printer resolution, not the screen's.
    canvas_->Font().SetPixelsPerInch(dpi_);
}

TPrinter::~TPrinter() {
    // A running job is aborted, which also deletes a partly written PDF.
    if (printing_) Abort();
}

// The printer names are queried from the system on every call; SetPrinterIndex and BeginDoc index
// into this list.
std::vector<std::string> TPrinter::Printers() const {
    detail::EnsureGuiApplication();
    std::vector<std::string> out;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) out.push_back(n.toStdString());
    return out;
}

void TPrinter::SetPrinterIndex(std::int32_t i) {
    if (printing_) throw EPrinter("Cannot change the printer while printing");
    const auto n = static_cast<std::int32_t>(Printers().size());
    // -1 is accepted and selects PDF output to fileName_, as BeginDoc's printerIndex_ < 0 branch
    // shows.
    if (i < -1 || i >= n) throw EPrinter("Printer index out of range");
    printerIndex_ = i;
}

void TPrinter::SetResolution(std::int32_t dpi) {
    if (printing_) throw EPrinter("Cannot change the resolution while printing");
    if (dpi < 72 || dpi > 4800) throw EPrinter("Printer resolution out of range");
    dpi_ = dpi;
    SetupDevice();
}

void TPrinter::SetOrientation(TPrinterOrientation o) {
    if (printing_) throw EPrinter("Cannot change the orientation while printing");
    orientation_ = o;
    SetupDevice();
}

void TPrinter::SetPaperSize(double widthMM, double heightMM) {
    if (printing_) throw EPrinter("Cannot change the paper while printing");
    // The negated form also rejects NaN, which fails every comparison.
    if (!(widthMM > 0 && heightMM > 0 && widthMM < 5000 && heightMM < 5000))
        throw EPrinter("Paper size out of range");
    paperW_ = widthMM;
    paperH_ = heightMM;
    SetupDevice();
}

std::int32_t TPrinter::PageWidth() const {
    return static_cast<const PrinterSurface&>(canvas_->GetSurface()).pageW;
}

std::int32_t TPrinter::PageHeight() const {
    return static_cast<const PrinterSurface&>(canvas_->GetSurface()).pageH;
}

void TPrinter::BeginDoc() {
    if (printing_) throw EPrinter("Printing in progress");
    detail::EnsureGuiApplication();
    auto job = std::make_unique<Job>();
    const QPageLayout layout = Layout(paperW_, paperH_, orientation_);
    if (printerIndex_ < 0) {
        job->pdf = std::make_unique<QPdfWriter>(QString::fromStdString(fileName_));
        job->pdf->setResolution(dpi_);
        job->pdf->setPageLayout(layout);
        job->pdf->setTitle(QString::fromStdString(Title));
        job->pdf->setCreator("kro");
    } else {
        job->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        job->printer->setPrinterName(
            QString::fromStdString(Printers()[static_cast<std::size_t>(printerIndex_)]));
        job->printer->setResolution(dpi_);
        job->printer->setPageLayout(layout);
        job->printer->setDocName(QString::fromStdString(Title));
    }
    // If the painter cannot start, the exception leaves the unique_ptr to free the job. printing_
    // and the surface stay as they were.
    if (!job->painter.begin(job->Device()))
        throw EPrinter(
            "Cannot start printing to \"" +
            (printerIndex_ < 0 ? fileName_ : Printers()[static_cast<std::size_t>(printerIndex_)]) +
            "\"");
    // After begin, the geometry is re-read from the device actually opened, overriding
    // SetupDevice's values.
    auto& s = static_cast<PrinterSurface&>(canvas_->GetSurface());
    QPagedPaintDevice* dev = job->Device();
    s.painter = &job->painter;
    s.dpi = dev->logicalDpiX();
    s.pageW = dev->width();
    s.pageH = dev->height();
    const QRect full = dev->pageLayout().fullRectPixels(s.dpi);
    const QRect paint = dev->pageLayout().paintRectPixels(s.dpi);
    s.physW = full.width();
    s.physH = full.height();
    // The offsets are how far the printable area starts inside the full sheet.
    s.offX = paint.left() - full.left();
    s.offY = paint.top() - full.top();
    // The font follows the device's logical resolution, which may differ from dpi_.
    canvas_->Font().SetPixelsPerInch(s.dpi);
    // The job and the printing flags are set only after every step above succeeded.
    job_ = std::move(job);
    printing_ = true;
    aborted_ = false;
    page_ = 1;
}

void TPrinter::NewPage() {
    if (!printing_) throw EPrinter("Printer is not printing");
    job_->Device()->newPage();
    ++page_;
}

void TPrinter::EndDoc() {
    if (!printing_) throw EPrinter("Printer is not printing");
    // The painter is ended before the job, and with it the device, is destroyed, so the page
    // output is finished first.
    job_->painter.end();
    static_cast<PrinterSurface&>(canvas_->GetSurface()).painter = nullptr;
    job_.reset();
    printing_ = false;
    // The geometry returns to the configured layout, dropping any device-imposed offsets.
    SetupDevice();
}

void TPrinter::Abort() {
    if (!printing_) return;
    job_->painter.end();
    static_cast<PrinterSurface&>(canvas_->GetSurface()).painter = nullptr;
    const bool toFile = job_->pdf != nullptr;
    job_.reset();
    // The file is removed only after the writer has been destroyed with the job.
    if (toFile) std::remove(fileName_.c_str());
    printing_ = false;
    aborted_ = true;
    SetupDevice();
}

TPrinter& Printer() {
    // This is a function-local static, constructed on first use and shared by every caller.
    static TPrinter p;
    return p;
}

}  // namespace kro::platform
