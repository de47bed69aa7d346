// Text tools: regular expressions with their token lists and matches, an
// extraction script run over an instrument report, and numeric input fields
// in every notation (saved as one picture, editable in a window when a
// display exists).
#include <cstdlib>
#include <iomanip>
#include <memory>
#include <vector>

#include "Gallery.h"
#include "kro/controls/NumIO.h"
#include "kro/datastruct/StringLExtract.h"
#include "kro/datastruct/StringLGrep.h"
#include "kro/platform/Bitmap.h"
#ifdef KRO_HAVE_HOST
#include "kro/host/WindowHost.h"
#endif

namespace {

using namespace kro;

// Shows three text tools, each writing to the gallery output. Patterns compiles each regular
// expression, prints its token listing and the match in a sample text. Extraction runs a
// line-based script over an instrument report held in a memory stream and prints the input, the
// script and the output. Fields builds numeric input controls in several notations, prints their
// text and value, and stacks them into a PNG. With KRO_HAVE_HOST, a display and
// KRO_GALLERY_NO_WINDOW unset, the fields also open in a window.
void Patterns(std::ostream& out) {
    struct Row {
        const char* pattern;
        bool ignoreCase;
        const char* text;
    };
    const Row rows[] = {
        {"ab*c", false, "xabbbcx"},
        {"timeout after [0-9]+ ms", false, "12:00 timeout after 350 ms (retry)"},
        {"^[A-Z][a-z]+ [0-9]", false, "Sample 42 passed"},
        {"(ab)*c$", false, "xxababc"},
        {"user.*id[0-9]*x", true, "USER alice ID77X"},
        {"a[^b]", false, "a"},  // a set needs a character: no match at the end
        {"[a-", false, "a-"},
    };
    for (const Row& r : rows) {
        StringL::TGrep g;
        // With raising turned off, the loop relies on the code returned by CompileRegExp.
        g.SetRaiseErrors(false);
        g.SetIgnoreCase(r.ignoreCase);
        const std::int32_t code = g.CompileRegExp(r.pattern);
        out << "  " << r.pattern << (r.ignoreCase ? "  (any case)" : "") << "\n";
        // A complemented set lists almost every byte, line ends included: its
        // listing is left out.
        const std::string listing = g.RegExpListing();
        // The listing is printed only for patterns without "[^"; each complete line is indented,
        // and text after the last line feed is not printed.
        if (std::string(r.pattern).find("[^") == std::string::npos)
            for (std::size_t b = 0, e; (e = listing.find('\n', b)) != std::string::npos; b = e + 1)
                out << "      " << listing.substr(b, e - b) << "\n";
        // A pattern whose compile code is nonzero gets only its listing; its text is never
        // matched.
        if (code != 0) continue;
        std::int32_t pos = 0;
        // Positions are 1-based and the end is inclusive. For example, with pos 2 and end 6,
        // substr(1, 5) takes "abbbc" out of "xabbbcx".
        if (g.MatchString(r.text, pos)) {
            out << "    \"" << r.text << "\": match " << pos << ".." << g.GetMatchEnd() << " = \""
                << std::string(r.text).substr(static_cast<std::size_t>(pos - 1),
                                              static_cast<std::size_t>(g.GetMatchEnd() - pos + 1))
                << "\", tokens at";
            // Tokens are numbered from 1 to GetNrOfTokens, and each prints the position where it
            // matched.
            for (int i = 1; i <= g.GetNrOfTokens(); ++i) out << " " << g.GetRegExpToken(i).MatchPos;
            out << "\n";
        } else {
            out << "    \"" << r.text << "\": no match\n";
        }
    }
}

void Extraction(std::ostream& out) {
    // The report uses CRLF line ends, unlike the script, which uses bare line feeds.
    const std::string report =
        "ACME Photometer PX-200   Report\r\n"
        "Operator: J. Doe\r\n"
        "Sample   Absorbance   Conc.\r\n"
        "S-01     0.4312       12.5 mg/l\r\n"
        "S-02     0.8820       25.6 mg/l\r\n"
        "S-03     1.2931       37.4 mg/l\r\n"
        "End of report\r\n";
    // Lines are stripped of blanks at both ends: offsets step over blanks.
    const std::string script =
        "# the operator, then one line per sample: name;absorbance;concentration\n"
        "find operator:\n"
        "incpos 1\n"
        "insert operator=\n"
        "copyrel 6\n"
        "insertbyte 10\n"
        "label 1\n"
        "find S-\n"
        "iffound\n"
        "insert S-\n"
        "copyrel 2\n"
        "insert ;\n"
        "incpos 5\n"
        "copyrel 6\n"
        "insert ;\n"
        "incpos 7\n"
        "copyrel 4\n"
        "insertbyte 10\n"
        "endif\n"
        "ifnotfound\n"
        "endpos\n"
        "endif\n"
        "loop 1 0\n";
    platform::TMemoryStream in, result;
    // The report bytes go into the input stream; the result stream collects whatever the script
    // writes.
    in.Write(report.data(), static_cast<std::int64_t>(report.size()));
    platform::TStringList lines;
    // SetText splits the script into one string-list entry per line.
    lines.SetText(script);
    const auto r = StringL::ExtractFromStream(in, result, lines);
    // Prints each line with a six-space indent and drops a trailing CR, so the CRLF report and the
    // LF script look alike. Text ending in a line feed adds no empty last line, because b then
    // equals the size. Empty text prints nothing.
    auto indent = [&](const std::string& text) {
        for (std::size_t b = 0, e; b < text.size(); b = e + 1) {
            e = text.find('\n', b);
            if (e == std::string::npos) e = text.size();
            std::string line = text.substr(b, e - b);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out << "      " << line << "\n";
        }
    };
    out << "  Input (an instrument report):\n";
    indent(report);
    out << "  Script:\n";
    indent(script);
    // Shows "completed" or the result's message, then the number of script lines run.
    out << "  Output (" << (r.Completed() ? "completed" : r.Message()) << ", " << r.Steps
        << " lines run):\n";
    const auto& bytes = result.Bytes();
    // The output bytes are copied into a string so they can be printed like the other texts.
    indent(std::string(bytes.begin(), bytes.end()));
}

void Fields(gallery::Context& ctx) {
    struct Row {
        NumIO::TInFormat format;
        NumIO::TDecPSep sep;
        double value;
        const char* note;
    };
    // The rows cover seven notations; the hex row uses 2^32, which is above the 32-bit range.
    const Row rows[] = {
        {NumIO::itExp, NumIO::dsDot, 1234.5678, "itExp"},
        {NumIO::itFloat, NumIO::dsComma, -2.5, "itFloat, comma"},
        {NumIO::itInt, NumIO::dsDot, 42, "itInt"},
        {NumIO::itHex, NumIO::dsDot, 4294967296.0, "itHex (2^32)"},
        {NumIO::itOct, NumIO::dsDot, 511, "itOct"},
        {NumIO::itBin, NumIO::dsDot, 256, "itBin (256)"},
        {NumIO::itDynamic, NumIO::dsBoth, 0, "itDynamic: $1F typed"},
    };
    constexpr int width = 170;
    std::vector<std::unique_ptr<NumIO::TNumIO>> fields;
    int height = 0;
    ctx.out << "  Numeric fields (notation, text, value):\n";
    for (const Row& r : rows) {
        auto f = std::make_unique<NumIO::TNumIO>();
        f->SetWidth(width);
        // The range is widened before any value is set, so that values such as 4294967296 lie
        // inside it.
        f->SetRangeHigh(1e300);
        f->SetRangeLow(-1e300);
        f->SetInputFormat(r.format);
        f->SetDecPSep(r.sep);
        f->SetLabValue(r.value);
        // For the dynamic row the text is set after the value, and the value printed is read back
        // from the field.
        if (r.format == NumIO::itDynamic) f->SetText("$1F");
        // The precision of 10 applies to the value alone and is put back to 6 before the line
        // ends.
        ctx.out << "    " << std::left << std::setw(22) << r.note << std::setw(16)
                << ("\"" + f->GetText() + "\"") << std::right << std::setprecision(10)
                << f->GetLabValue() << std::setprecision(6) << "\n";
        // Adds each field's height plus a 4-pixel gap; the drawing loop steps the same amount from
        // y = 4.
        height += f->GetHeight() + 4;
        fields.push_back(std::move(f));
    }
    // One field focused with a selection, one with the caret in the text.
    fields[2]->SetFocus();
    fields[2]->SetHideSelection(false);
    fields[0]->SetHideSelection(false);
    fields[0]->SetSelStart(1);
    fields[0]->SetSelLength(4);
    fields[2]->SetSelStart(1);
    // A 4-pixel margin on each side is added to width and height.
    platform::TBitmap sheet(width + 8, height + 4);
    sheet.Canvas().Brush().SetColor(platform::clBtnFace);
    sheet.Canvas().FillRect({0, 0, width + 8, height + 4});
    int y = 4;
    for (const auto& f : fields) {
        // Each field is repainted after focus and selection are set, just before its buffer is
        // drawn.
        f->Repaint();
        sheet.Canvas().Draw(4, y, f->FrontBuffer());
        y += f->GetHeight() + 4;
    }
    const auto file = ctx.outputDir / "35-text-tools-numio.png";
    sheet.SaveToFile(file.string());
    ctx.out << "  Numeric fields saved to " << file.string() << "\n";
#ifdef KRO_HAVE_HOST
    if (host::HasDisplay() && !std::getenv("KRO_GALLERY_NO_WINDOW")) {
        ctx.out << "  showing the fields in a window (type into them; close it to go on)\n";
        std::vector<platform::TControl*> controls;
        // The pointers are borrowed; the fields vector still owns the controls and outlives
        // ShowControls.
        for (auto& f : fields) controls.push_back(f.get());
        host::ShowControls(controls, "kro numeric fields");
    }
#endif
}

const gallery::Registrar reg({"35-text-tools",
                              "Text tools: regular expressions, extraction scripts, numeric fields",
                              [](gallery::Context& ctx) {
                                  ctx.out << "  Regular expressions (tokens, match):\n";
                                  Patterns(ctx.out);
                                  ctx.out << "  Extraction script:\n";
                                  Extraction(ctx.out);
                                  Fields(ctx);
                              }});

}  // namespace
