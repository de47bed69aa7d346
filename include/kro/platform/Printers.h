// The printer: pages drawn on a canvas in printer pixels. Output goes to a
// PDF file whose path the application sets (default "kro-print.pdf" in the
// working directory), or to a print queue of the system when one is chosen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kro/platform/Canvas.h"

namespace kro::platform {

enum TPrinterOrientation : std::uint8_t { poPortrait, poLandscape };

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // ---- where the pages go
    const std::string& GetFileName() const { return fileName_; }
    void SetFileName(const std::string& path) { fileName_ = path; }
    // The print queues the system offers (may be empty).
    std::vector<std::string> Printers() const;
    // -1 (the default) writes the PDF file; 0.. prints on Printers()[i].
    std::int32_t GetPrinterIndex() const { return printerIndex_; }
    void SetPrinterIndex(std::int32_t i);

    // ---- page setup (changes take effect at the next BeginDoc)
    std::int32_t GetResolution() const { return dpi_; }
    void SetResolution(std::int32_t dpi);  // 72..4800
    TPrinterOrientation GetOrientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation o);
    // Paper size in millimetres (A4 by default).
    void SetPaperSize(double widthMM, double heightMM);
    std::string Title = "kro";

    // ---- the job
    void BeginDoc();  // EPrinter when already printing or the output cannot open
    void EndDoc();    // EPrinter when not printing
    void NewPage();
    void Abort();  // ends the job without output (a partial PDF is removed)
    bool Printing() const { return printing_; }
    bool Aborted() const { return aborted_; }
    std::int32_t PageNumber() const { return page_; }
    // Printable size in printer pixels.
    std::int32_t PageWidth() const;
    std::int32_t PageHeight() const;

    // Tools can be set before BeginDoc; drawing only counts while printing.
    // Its font's PixelsPerInch is the printer's resolution, so that a Size
    // is in points on paper.
    TCanvas& Canvas() { return *canvas_; }

private:
    void SetupDevice();  // the canvas' page geometry for the current setup
    struct Job;
    std::unique_ptr<Job> job_;
    std::unique_ptr<TCanvas> canvas_;
    std::string fileName_ = "kro-print.pdf";
    std::int32_t printerIndex_ = -1;
    std::int32_t dpi_ = 600;
    TPrinterOrientation orientation_ = poPortrait;
    double paperW_ = 210, paperH_ = 297;
    bool printing_ = false, aborted_ = false;
    std::int32_t page_ = 0;
};

TPrinter& Printer();

}  // namespace kro::platform
