// TDUreza, the scientific chart control. Drawing calls append items in
// world coordinates to the chart's item list (DUrezaItems.h); the range and
// its mapping to pixels live in TChartScaling (DUrezaScaling.h); several
// charts may show one list (DUrezaSharing.h). The control wires these
// together, reports sharing conflicts in a message box and repaints.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kro/chart/DUrezaPaint.h"
#include "kro/chart_model/DUrezaItemFile.h"
#include "kro/chart_model/DUrezaItems.h"
#include "kro/chart_model/DUrezaMouse.h"
#include "kro/chart_model/DUrezaScales.h"
#include "kro/chart_model/DUrezaScaling.h"
#include "kro/chart_model/DUrezaSharing.h"
#include "kro/platform/Controls.h"
#include "kro/platform/Graphics.h"

namespace kro::platform {
class TPrinter;
}

namespace kro::DUreza {

using platform::TPenStyle;

// Kinds of axis labels. Only ftDateTime matters to the range rules (a date
// axis is never logarithmic); the scales themselves are drawn with the
// chart's picture.
enum FigType : std::uint8_t { ftNoFigs, ftNum, ftTime, ftNoScales, ftDateTime, ftUserText };

// What a mouse drag does in the data area. Pans keep the window's width
// when confinement stops them.
enum MouseActMode : std::uint8_t {
    maNone,
    maPan,
    maZoomWind,
    maZoomWindPos,
    maZoomDrag,
    maPanHoriz,
    maPanVert,
    maDragCrossH,
    maDragLabel
};

// The modal rectangle pick of MouseBox.
enum MouseBoxStateType : std::uint8_t { msNormal, msFirstCorner, msRectDraw, msFinished };
// zsDrawWin while a zoom window is being drawn.
enum ZoomStateType : std::uint8_t { zsNormal, zsDrawWin };

using TMouseMoveInChartEvent =
    std::function<void(platform::TObject* Sender, bool InChart, platform::TShiftState Shift,
                       double rMousePosX, double rMousePosY)>;
using TZoomPanEvent = std::function<void(platform::TObject* Sender)>;
// The cross-hair (1..4) or text label (1..20) that moved.
using TCrossHairMoveEvent =
    std::function<void(platform::TObject* Sender, std::int32_t WhichCrossHair)>;
using TTextLabelMoveEvent =
    std::function<void(platform::TObject* Sender, std::int32_t WhichTextLabel)>;

class TDataArea;

// FileName with its last extension replaced by Extension (appended when the
// file part has none; a leading dot is no extension). Raises EFCreateError
// when FileName has no file part.
std::string ExportFileName(const std::string& FileName, const std::string& Extension);

class TDUreza : public platform::TGraphicControl {
public:
    explicit TDUreza(platform::TComponent* AOwner = nullptr);
    ~TDUreza() override;

    // ---- Drawing items: each appends one item to the list.
    void MarkAt(double X, double Y, std::uint8_t MarkType);
    void MoveTo(double X, double Y);
    void DrawTo(double X, double Y);
    void MoveToRelPix(std::int32_t Dx, std::int32_t Dy);
    void DrawToRelPix(std::int32_t Dx, std::int32_t Dy);
    void Line(double X1, double Y1, double X2, double Y2);
    void Rectangle(double X1, double Y1, double X2, double Y2);
    void RectFrame(double X1, double Y1, double X2, double Y2, TRFrameStyle FrameStyle,
                   TColor ShadowColor, TColor HiliteColor);
    void Bar3D(double X1, double Y1, double X2, double Y2, std::int32_t Depth, std::int32_t Angle);
    void Ellipse(double Xc, double Yc, double HalfAxisX, double HalfAxisY);
    void Text(double X, double Y, std::int32_t Size, const std::string& Txt);

    // ---- Attributes copied into new items.
    TColor GetDataColor() const { return attrs_.DataColor; }
    void SetDataColor(TColor v) { attrs_.DataColor = v; }
    TPenStyle GetPenStyle() const { return static_cast<TPenStyle>(attrs_.PenStyle); }
    void SetPenStyle(TPenStyle v) { attrs_.PenStyle = static_cast<std::uint8_t>(v); }
    std::uint8_t GetLineWidth() const { return attrs_.LineWidth; }
    void SetLineWidth(std::uint8_t v) { attrs_.LineWidth = v; }
    TColor GetFillColor() const { return attrs_.FillColor; }
    void SetFillColor(TColor v) { attrs_.FillColor = v; }
    bool GetFillTransparent() const { return attrs_.FillTransparent; }
    void SetFillTransparent(bool v) { attrs_.FillTransparent = v; }
    std::int32_t GetDataTag() const { return attrs_.DataTag; }
    void SetDataTag(std::int32_t Tag) { attrs_.DataTag = Tag; }
    std::uint8_t GetClassDefault() const { return attrs_.ClassDefault; }
    void SetClassDefault(std::uint8_t v);  // 255 is reserved as "all classes": ignored

    // ---- Classes.
    bool GetClassVisib(std::uint8_t Class) const { return classVisib_[Class]; }
    void SetClassVisib(std::uint8_t Class, bool Visible);
    void NewColorOfClassItems(TColor Color, std::uint8_t Class);
    void MarkAllItems(ItemType Kind, std::uint8_t Class);
    std::int32_t MarkItemsInWindow(double X1, double Y1, double X2, double Y2, ItemType Kind,
                                   std::uint8_t Class);

    // ---- Access and change.
    PDrawCan GetFirstItemLL() const { return List().First(); }
    PDrawCan GetLastItemLL() const { return List().Last()->prev(); }
    ItemType GetTypeOfFirstItem() const { return List().First()->ElemType; }
    ItemType GetTypeOfLastItem() const;
    std::int32_t GetItemCount(ItemType Kind) const { return List().Count(Kind); }
    void GetItemParams(PDrawCan Item, TDrawCan& Params) const;
    void SetItemParams(PDrawCan Item, const TDrawCan& Params) {
        List().SetItemParams(Item, Params);
    }
    void RemoveItem(PDrawCan Item) { List().Remove(Item); }
    void RemoveFirstItem();
    void RemoveLastItem();
    std::int32_t RemoveItemsByClass(std::uint8_t Class) { return List().RemoveByClass(Class); }
    PDrawCan FindNearestItemReal(double X, double Y, ItemType Kind, std::uint8_t Class,
                                 double& Dist) const;
    PDrawCan FindNearestItemScreen(double X, double Y, ItemType Kind, std::uint8_t Class,
                                   double& Dist) const;
    void ScaleItem(PDrawCan Item, double FactX, double OffX, double FactY, double OffY);
    void ScaleAllItems(double FactX, double OffX, double FactY, double OffY);
    void ScaleSelectedItems(double FactX, double OffX, double FactY, double OffY,
                            std::uint8_t Class);
    void FindMinMax(double XLo, double YLo, double XHi, double YHi, double& MinX, double& MinY,
                    double& MaxX, double& MaxY) const;
    void ClearGraf();

    // ---- Mouse (DUreza_mouse.cpp). MouseAction picks what a drag in the
    // data area does; the events report the pointer and what moved.
    TMouseMoveInChartEvent OnMouseMoveInChart;
    TZoomPanEvent OnZoomPan;
    TCrossHairMoveEvent OnCrossHairMove;
    TTextLabelMoveEvent OnTextLabelMove;
    // When set the chart never changes the screen cursor.
    bool GetMouseCursorFixed() const { return mouseCursorFixed_; }
    void SetMouseCursorFixed(bool V) { mouseCursorFixed_ = V; }
    ZoomStateType GetZoomState() const { return zoomWin_.active ? zsDrawWin : zsNormal; }
    MouseBoxStateType GetMouseBoxState() const { return boxState_; }
    // Lets the user click two corners and returns them in world units,
    // ordered (X1 <= X2, Y1 <= Y2). Waits in the application's message loop;
    // false (the variables untouched) on a right click, when no input can
    // come (headless with an empty queue), when the application quits or the
    // chart goes, and for a second call while one waits. Mouse actions are
    // off while it waits.
    bool MouseBox(double& X1, double& Y1, double& X2, double& Y2);
    // The world position of the last mouse position.
    double GetMousePosX() const;
    double GetMousePosY() const;
    void DoZoomPanEvent();
    void DoCrossHMoveEvent(std::int32_t CrossHair);
    void DoTxtLblMoveEvent(std::int32_t TextLabel);
    void MouseMoveInChart(bool InChart, platform::TShiftState Shift, double X, double Y);
    // The pointer moved over the control: fires OnMouseMoveInChart with
    // InChart true over the data area, borders included.
    void WMMouseMoveInChart(platform::TShiftState Shift, std::int32_t X, std::int32_t Y);

    // ---- Wheel, history and keys (DUreza_keys.cpp); off unless asked for.
    // With WheelZoom a wheel notch zooms by WheelZoomStep about the world
    // point under the pointer, which stays under it (Shift: x only, Ctrl: y
    // only; log axes in log space). A run of notches at one pixel makes one
    // history entry.
    bool GetWheelZoom() const { return wheelZoom_; }
    void SetWheelZoom(bool V) { wheelZoom_ = V; }
    double GetWheelZoomStep() const { return wheelStep_; }
    void SetWheelZoomStep(double V);  // values not above 1 are ignored
    // Back to the window of the application's last SetRange or AutoRange.
    void ZoomHome();
    // Through the zoom history; any new entry starts again from the latest.
    void ZoomBack();
    void ZoomForward();
    // Keys a form forwards (the chart takes no focus): Home, Backspace and V
    // home, back and forward; arrows pan a tenth; + and - zoom; P and O
    // switch panning and the zoom window on and off; G the grid; K and L
    // logarithmic x and y; Escape cancels a zoom window or MouseBox. True
    // when the key did something.
    bool ChartKey(std::uint16_t Key, platform::TShiftState Shift);

    // ---- Item files (DUreza_files.cpp).
    // Writes the items as 80-byte records through a temporary file renamed
    // over FileName, so a failed save keeps the old file. False on failure.
    bool SaveLinkedList(const std::string& FileName) const;
    // Reads the file into a list of its own first; only a file that could be
    // read replaces (Append false) or extends the chart's list, so a wrong
    // name or a failing disk changes nothing. Bad records and a partial last
    // record are skipped; Report (when given) tells what was read and
    // skipped. False when the file could not be read. Repaints.
    bool LoadLinkedList(const std::string& FileName, bool Append,
                        TItemFileReport* Report = nullptr);
    // The readable dump of the list; false when the file cannot be written.
    bool SaveLinkedListASC(const std::string& FileName) const;

    // ---- Exports (DUreza_export.cpp). Every export rebuilds the picture on
    // its target; BlackWhite draws it black on white (the colours and the
    // flag come back afterwards, also when the export fails). Cross-hairs
    // are not exported.
    void CopyToClipboard(bool BlackWhite);
    // Saved as FileName with its last extension replaced by ".bmp"
    // ("run.1" gives "run.bmp", "a.b/c" gives "a.b/c.bmp"); a name without a
    // file part raises EFCreateError.
    void CopyToBMP(const std::string& FileName, bool BlackWhite);
    // Bitmap takes the chart's size and picture; nullptr does nothing.
    void CopyToBitmap(platform::TBitmap* Bitmap, bool BlackWhite);
    // A vector picture (SVG content) in a metafile frame of the chart's
    // size, drawn at 90 % of the metafile's resolution, saved under the name
    // rule of CopyToBMP with ".wmf".
    void CopyToWMF(const std::string& FileName);
    // A print job on the application's printer: the picture as a bitmap,
    // or (HiRes) drawn at the printer's resolution, Scale times its screen
    // size, centred horizontally half an inch from the top. A Scale that is
    // not a positive number raises EPrinter before any job starts.
    void PrintIt(double Scale, bool BlackWhite);
    void PrintItHiRes(double Scale, bool BlackWhite);
    // The same into the job the caller started, at printer pixel (X, Y);
    // X and Y then advance by the printed size.
    void CopyToOpenPrinter(std::int32_t& X, std::int32_t& Y, double Scale, bool BlackWhite);
    void CopyToOpenPrinterHiRes(std::int32_t& X, std::int32_t& Y, double Scale, bool BlackWhite);
    // By the extension of FileName, in any case: .bmp and .png a bitmap,
    // .svg a vector picture 1:1 in a frame of the chart's size, .pdf one page
    // of the chart's size drawn at printer resolution on a printer of its own.
    // Other extensions raise EInvalidGraphic.
    void CopyToFile(const std::string& FileName, bool BlackWhite);

    // The list this chart shows (its own, or its owner's while sharing).
    TItemList& List() { return share_.List(); }
    const TItemList& List() const { return share_.List(); }

    // ---- Sharing: this chart shows the list of another (nullptr: its own).
    TDUreza* GetUseDataOf() const;
    void SetUseDataOf(TDUreza* Other);
    std::int32_t GetSharerCount() const { return share_.SharerCount(); }
    TDUreza* GetSharer(int Slot) const;  // 1..4
    // The members of a share group hold one list object, so their list
    // state is always the same; kept for callers that ask for the copy.
    void AdjustCanInfoOfSharedCharts() {}

    // ---- Scaling and mapping.
    void R2M(double X, double Y, std::int32_t& PixX, std::int32_t& PixY) const {
        scaling_.R2M(X, Y, PixX, PixY);
    }
    void M2R(std::int32_t PixX, std::int32_t PixY, double& X, double& Y) const {
        scaling_.M2R(PixX, PixY, X, Y);
    }
    virtual void AdjustScaling();
    void SetRange(long double LoX, long double LoY, long double HiX, long double HiY);
    void AutoRange(double Margin);
    void ForceRange(long double LoX, long double LoY, long double HiX, long double HiY,
                    bool PushState, bool Confine);
    void LLCalcExtents(PDrawCan First, double Margin, double& XMin, double& YMin, double& XMax,
                       double& YMax) const;

    long double GetRangeLoX() const { return scaling_.Axis(axX).Lo; }
    long double GetRangeHiX() const { return scaling_.Axis(axX).Hi; }
    long double GetRangeLoY() const { return scaling_.Axis(axY).Lo; }
    long double GetRangeHiY() const { return scaling_.Axis(axY).Hi; }
    void SetBndLoX(long double V) { SetBound(axX, true, V); }
    void SetBndHiX(long double V) { SetBound(axX, false, V); }
    void SetBndLoY(long double V) { SetBound(axY, true, V); }
    void SetBndHiY(long double V) { SetBound(axY, false, V); }
    double GetMinRangeX() const { return scaling_.MinRange(axX); }
    double GetMinRangeY() const { return scaling_.MinRange(axY); }
    void SetMinRngX(double V) { SetMinRange(axX, V); }
    void SetMinRngY(double V) { SetMinRange(axY, V); }
    bool GetLogScaleX() const { return scaling_.LogScale(axX); }
    bool GetLogScaleY() const { return scaling_.LogScale(axY); }
    void SetRcXLog(bool V) { SetLogScale(axX, V); }
    void SetRcYLog(bool V) { SetLogScale(axY, V); }
    bool GetIsometric() const { return scaling_.Isometric(); }
    void SetIsoMetric(bool V);
    std::int32_t GetLRim() const { return scaling_.Frame().LRim; }
    std::int32_t GetRRim() const { return scaling_.Frame().RRim; }
    std::int32_t GetTRim() const { return scaling_.Frame().TRim; }
    std::int32_t GetBRim() const { return scaling_.Frame().BRim; }
    std::int32_t GetShadowWidth() const { return scaling_.Frame().ShadowWidth; }
    void SetLRim(std::int32_t V);
    void SetRRim(std::int32_t V);
    void SetTRim(std::int32_t V);
    void SetBRim(std::int32_t V);
    void SetRc3DRim(std::int32_t V);
    void ConfineZoomRange(double XLo, double YLo, double XHi, double YHi) {
        scaling_.ConfineZoomRange(XLo, YLo, XHi, YHi);
    }
    void ZoomStateOnStack() { scaling_.ZoomStateOnStack(); }
    void ZoomHistory(std::int32_t Index);
    void ClearZoomHistory() { scaling_.ClearZoomHistory(); }
    const TChartScaling& Scaling() const { return scaling_; }

    FigType GetXLabelType() const { return labelType_[axX]; }
    FigType GetYLabelType() const { return labelType_[axY]; }
    // ftDateTime switches the axis's logarithmic mode off; ftTime sets its
    // decimal places to 4 (used where a time range falls back to numbers).
    void SetXLabType(FigType V) { SetLabelType(axX, V); }
    void SetYLabType(FigType V) { SetLabelType(axY, V); }
    MouseActMode GetMouseAction() const { return mouseAction_; }
    void SetMouseAction(MouseActMode V) { mouseAction_ = V; }

    // ---- Axis scales: the tick values recorded by the last drawing of the
    // scales, counted from the low end of the axis (1-based; 0 outside
    // 1..count). The grid takes its default positions from here.
    double GetTickPosX(std::int32_t Index) const { return GetTickPos(axX, Index); }
    double GetTickPosY(std::int32_t Index) const { return GetTickPos(axY, Index); }
    std::int32_t GetTickCountX() const { return tick_[axX].Count; }
    std::int32_t GetTickCountY() const { return tick_[axY].Count; }

    // ==== Axis scale settings (ticks, labels, axis names) ====================
    // Every setter repaints when AutoRedraw is set or the chart is designed.
    std::int32_t GetXNTick() const { return scale_[axX].MinTick; }
    std::int32_t GetYNTick() const { return scale_[axY].MinTick; }
    void SetXNTick(std::int32_t V) { SetNTick(axX, V); }  // clamped to 2..10
    void SetYNTick(std::int32_t V) { SetNTick(axY, V); }
    std::int32_t GetDecPlaceX() const { return scale_[axX].DecPlace; }
    std::int32_t GetDecPlaceY() const { return scale_[axY].DecPlace; }
    void SetDecPlcX(std::int32_t V) { SetDecPlc(axX, V); }  // clamped to -3..12
    void SetDecPlcY(std::int32_t V) { SetDecPlc(axY, V); }
    bool GetShortTicksX() const { return scale_[axX].ShortTicks; }
    bool GetShortTicksY() const { return scale_[axY].ShortTicks; }
    void SetShortTicksX(bool V) { SetShortTicks(axX, V); }
    void SetShortTicksY(bool V) { SetShortTicks(axY, V); }
    const InscriptStr& GetScaleInscriptX() const { return scale_[axX].Inscript; }
    const InscriptStr& GetScaleInscriptY() const { return scale_[axY].Inscript; }
    // Cut to 15 characters.
    void SetScaleInscrX(const InscriptStr& V) { SetScaleInscr(axX, V); }
    void SetScaleInscrY(const InscriptStr& V) { SetScaleInscr(axY, V); }
    const std::string& GetUserTickTextX() const { return scale_[axX].UserTickText; }
    const std::string& GetUserTickTextY() const { return scale_[axY].UserTickText; }
    void SetUserTickTextX(const std::string& V) { SetUserTickText(axX, V); }
    void SetUserTickTextY(const std::string& V) { SetUserTickText(axY, V); }
    // IdAbscissa and IdOrdinate, the axis names (cut to 50 characters).
    const LabelStr& GetXUnits() const { return axisName_[axX]; }
    const LabelStr& GetYUnits() const { return axisName_[axY]; }
    void SetXUnits(const LabelStr& V) { SetAxisName(axX, V); }
    void SetYUnits(const LabelStr& V) { SetAxisName(axY, V); }
    // The date/time label settings; changing them repaints the chart.
    TDTLabel& GetDTXFormat() { return dtFormat_[axX]; }
    TDTLabel& GetDTYFormat() { return dtFormat_[axY]; }
    const TDTLabel& GetDTXFormat() const { return dtFormat_[axX]; }
    const TDTLabel& GetDTYFormat() const { return dtFormat_[axY]; }
    void SetDTXFormat(const TDTLabel& V) { dtFormat_[axX].Assign(V); }
    void SetDTYFormat(const TDTLabel& V) { dtFormat_[axY].Assign(V); }

private:
    // The bodies behind the X and Y setters and getters above.
    void SetBound(TAxis a, bool low, long double V);
    void SetMinRange(TAxis a, double V);
    void SetLogScale(TAxis a, bool V);
    void SetLabelType(TAxis a, FigType V);
    double GetTickPos(TAxis a, std::int32_t Index) const;
    void SetNTick(TAxis a, std::int32_t V);
    void SetDecPlc(TAxis a, std::int32_t V);
    void SetShortTicks(TAxis a, bool V);
    void SetScaleInscr(TAxis a, const InscriptStr& V);
    void SetUserTickText(TAxis a, const std::string& V);
    void SetAxisName(TAxis a, const LabelStr& V);
    // What the scale of one axis draws, from the chart's state.
    TScaleInput ScaleInput(TAxis a) const;
    // Draws the scale of one axis. Returns the text lines its labels take
    // beside the data area (two where time labels carry dates), so that the
    // x axis's name goes below them.
    std::int32_t DrawScale(platform::TCanvas& Canvas, TAxis a);
    void DrawAxisNames(platform::TCanvas& Canvas, std::int32_t xLabelLines, bool xName, bool yName);

    std::array<TAxisScaleSettings, 2> scale_;
    std::array<LabelStr, 2> axisName_;  // IdAbscissa, IdOrdinate
    std::array<TDTLabel, 2> dtFormat_{TDTLabel{[this](platform::TObject*) { RepaintIfAuto(); }},
                                      TDTLabel{[this](platform::TObject*) { RepaintIfAuto(); }}};

public:
    // ==== end of the axis scale settings ======================================

    bool GetAutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool V) { autoRedraw_ = V; }

    // ======== Painting and appearance (DUreza_paint*.cpp) ========
    // Colours, styles and texts: each setter stores the value and repaints
    // when AutoRedraw is set or the chart is being designed.
    TColor GetChartColor() const { return chartColor_; }  // data area background
    void SetChartColor(TColor V) { SetAppearance(chartColor_, V); }
    TColor GetWindColor() const { return windColor_; }  // the face around it
    void SetWindColor(TColor V) { SetAppearance(windColor_, V); }
    TColor GetScaleColor() const { return scaleColor_; }  // scales, frame, default pen
    void SetScaleColor(TColor V) { SetAppearance(scaleColor_, V); }
    TColor GetGridColor() const { return gridColor_; }
    void SetGridColor(TColor V) { SetAppearance(gridColor_, V); }
    GridStyleType GetGridStyle() const { return gridStyle_; }
    void SetGridStyle(GridStyleType V) { SetAppearance(gridStyle_, V); }
    // Grid spacing in world units; 0 takes the tick positions of the last
    // scale drawing; -1 decades, -2 1-2-5 and -3 1..9 per decade on a
    // logarithmic axis (a value between two of these takes the one nearer
    // to zero: -2.5 is 1-2-5, -0.5 decades). Values below -3 are ignored.
    double GetGridDx() const { return gridStep_[axX]; }
    void SetGridDx(double V) { SetGridStep(axX, V); }
    double GetGridDy() const { return gridStep_[axY]; }
    void SetGridDy(double V) { SetGridStep(axY, V); }
    TShadowStyle GetShadowStyle() const { return shadowStyle_; }
    void SetShadowStyle(TShadowStyle V) { SetAppearance(shadowStyle_, V); }
    TColor GetShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor V) { SetAppearance(shadowColor_, V); }
    TColor GetShadowBakColor() const { return shadowBakColor_; }
    void SetShadowBakColor(TColor V) { SetAppearance(shadowBakColor_, V); }
    // The title, right-aligned above the data area.
    void SetCaption(const std::string& V);
    platform::TFontStyles GetTextFontStyle() const { return textFontStyle_; }
    void SetTextFontStyle(platform::TFontStyles V) { SetAppearance(textFontStyle_, V); }
    TTextBkg GetTextBkStyle() const { return textBkStyle_; }
    void SetTextBkStyle(TTextBkg V) { SetAppearance(textBkStyle_, V); }
    TColor GetTextBkColor() const { return textBkColor_; }
    void SetTextBkColor(TColor V) { SetAppearance(textBkColor_, V); }
    platform::TAlignment GetTextAlignment() const { return textAlignment_; }
    void SetTextAlignment(platform::TAlignment V) { SetAppearance(textAlignment_, V); }
    TBakGndImg& BackGroundImg() { return backGndImg_; }
    void SetBackGroundImg(const TBakGndImg& V) { backGndImg_.Assign(V); }
    // When set, items and marks are drawn in black on white (monochrome
    // exports set it for the time of the export).
    bool GetBlackWhite() const { return blackWhite_; }
    void SetBlackWhite(bool V) { blackWhite_ = V; }

    // The full picture is built in Paint; these are its steps, also used
    // by exports to draw onto other canvases.
    // Redraws the data area from all items (Paint when AutoRedraw is off);
    // the other charts of the share group repaint.
    void ShowGraf();
    // Draws only the items added since the last drawing onto the data area
    // and shows it.
    void ShowGrafNewOnly();
    // The control face: background, shadow, title, scales.
    void ConstructChartBmp(platform::TCanvas& Canvas);
    // The data area's background (plain or image) at the offsets.
    void InitGraf(platform::TCanvas& Canvas, std::int32_t OffX, std::int32_t OffY);
    // Grid (when Start is the first item), the items from Start on, the
    // text labels and the frame of the data area, at the offsets.
    void ConstructDataBmp(platform::TCanvas& Canvas, std::int32_t OffX, std::int32_t OffY,
                          PDrawCan Start);
    // Shows Bmp at (X, Y) on the control, with the cross-hairs laid over a
    // copy of it.
    void DrawFinish(std::int32_t X, std::int32_t Y, const platform::TBitmap& Bmp);
    // The pictures the chart keeps: face, data area, overlay copy.
    const platform::TBitmap& ChartBmp() const { return chartBmp_; }
    const platform::TBitmap& DataBmp() const;

    // Cross-hairs 1..4; other indices are ignored (getters give 0).
    TCrossHair* CrossHair(std::int32_t Index);
    void CrossHairSetup(std::int32_t Index, TColor Color, TCrossHMode Mode,
                        platform::TPenStyle LineType, std::int32_t LineWid);
    void CrossHairSetPos(std::int32_t Index, double X, double Y);
    double GetCHPosX(std::int32_t Index) const;
    double GetCHPosY(std::int32_t Index) const;
    void SetCHPosX(std::int32_t Index, double Value);
    void SetCHPosY(std::int32_t Index, double Value);

    // Text labels 1..20 (nullptr for other indices). Label 1 is drawn last.
    TTextLabel* GetFTextLabel(std::int32_t Index);
    void SetFTextLabel(std::int32_t Index, const TTextLabel& Value);
    // Takes the first free label (Mode tlOff) and returns its index, 0 when
    // all twenty are in use. Template (1..20) lends its style.
    std::int32_t AddTextLabel(std::int32_t PosX, std::int32_t PosY, TColor FontColor,
                              const std::string& Caption, std::int32_t Template);
    // ======== end of painting and appearance ========

    // Enforces the smallest useful size (the rims plus 50 x 10 pixels) and
    // keeps an isometric window isometric.
    void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                   std::int32_t AHeight) override;

protected:
    void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, std::int32_t X,
                   std::int32_t Y) override;
    void MouseMove(platform::TShiftState Shift, std::int32_t X, std::int32_t Y) override;
    void MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, std::int32_t X,
                 std::int32_t Y) override;
    void CMMouseLeave() override;
    void MouseWheel(platform::TShiftState Shift, std::int32_t Delta, std::int32_t X,
                    std::int32_t Y) override;
    void Paint() override;
    void Loading() override;
    void Loaded() override;
    // Repaints when AutoRedraw is set or the chart is being designed.
    void RepaintIfAuto();
    // Clears both tick tables, then draws the x scale and the y scale of the
    // control face onto Canvas (each unless its label type is ftNoScales),
    // recording their ticks, and the axis names. Uses the canvas' pen, brush
    // and font as they are (the face sets the scale colour, a clear brush and
    // the chart font).
    void DrawScales(platform::TCanvas& Canvas);

    // ======== Painting internals (DUreza_paint*.cpp) ========
    void FontChanged() override;
    template <typename T>
    void SetAppearance(T& field, T v) {
        field = v;
        RepaintIfAuto();
    }
    // ======== end of painting internals ========

private:
    // Up to 50 tick values per axis in drawing order, and how many. Reversed
    // is the direction of the axis when the values were drawn: the table is
    // read from its low end by that, not by a range changed since.
    struct TTickTable {
        std::array<double, 50> Value{};
        std::int32_t Count = 0;
        bool Reversed = false;
    };

    TListShare share_{this};
    TChartScaling scaling_;
    TItemAttrs attrs_;
    std::array<bool, 256> classVisib_;
    bool autoRedraw_ = true;
    std::array<FigType, 2> labelType_{ftNum, ftNum};
    MouseActMode mouseAction_ = maNone;
    std::array<TTickTable, 2> tick_;

    // ======== Mouse state (DUreza_mouse.cpp) ========
    // A rubber band on the front buffer, drawn with XOR: drawing it again
    // erases it.
    struct TBand {
        bool shown = false;
        platform::TPoint a, b;
    };
    bool InDataArea(std::int32_t X, std::int32_t Y) const;
    void XorBand(const TBand& band);
    void MoveBand(TBand& band, platform::TPoint to);
    void EraseBand(TBand& band);
    // Draws the bands again over a part of the front buffer just replaced.
    void ShowBands(const platform::TRect& repainted);
    void UpdateCursor(std::int32_t X, std::int32_t Y);
    void DragCrossHair(bool first, std::int32_t X, std::int32_t Y);
    void DragLabel(bool first, std::int32_t X, std::int32_t Y);
    void FinishZoomWindow(std::int32_t X, std::int32_t Y);

    bool mouseCursorFixed_ = false;
    bool cursorSet_ = false;  // the screen cursor is one this chart chose
    bool wheelZoom_ = false;
    double wheelStep_ = 1.2;
    bool wheelRun_ = false;  // the last wheel notch came at wheelPos_ with nothing since
    platform::TPoint wheelPos_;
    bool hasHome_ = false;
    TRange home_;
    std::int32_t historyCursor_ = 0;
    std::uint64_t historyPushes_ = 0;
    void ApplyRange(const TRange& r, bool push);
    platform::TPoint mousePos_;
    bool dragging_ = false;  // a move with the left button held since the press
    bool pressed_ = false;   // the left button went down in this control
    platform::TPoint dragStart_;
    TRange dragRange_;
    struct {
        bool active = false;
        platform::TPoint start;
        TBand band;
    } zoomWin_;
    MouseBoxStateType boxState_ = msNormal;
    TBand boxBand_;
    double boxX1_ = 0, boxY1_ = 0, boxX2_ = 0, boxY2_ = 0;
    std::int32_t dragCrossHair_ = 1, dragLabel_ = 1;

    // ======== Exports (DUreza_export.cpp) ========
    class TExportLook;
    void BuildPicture(platform::TBitmap& Face);
    void DrawVector(platform::TCanvas& Canvas);
    void PrintBitmapAt(platform::TCanvas& c, std::int32_t X0, std::int32_t Y0, double Scale,
                       bool BlackWhite);
    void PrintVectorAt(platform::TCanvas& c, std::int32_t OrgX, std::int32_t OrgY, double Scale,
                       bool BlackWhite);
    void AfterPrintJob(platform::TPrinter& Printer);
    void CopyToOpenPrinterAt(std::int32_t& X, std::int32_t& Y, double Scale, bool BlackWhite,
                             bool HiRes);
    // A printer canvas other than the application's (a PDF export's own).
    const platform::TCanvas* exportPrinter_ = nullptr;
    // Set while an export changes the font colour: no repaint.
    bool quietFont_ = false;

    // ======== Painting state (DUreza_paint*.cpp) ========
    void HookSettings();
    bool IsPrinterCanvas(const platform::TCanvas& c) const;
    void DrawBackgroundImage(platform::TCanvas& c, std::int32_t offX, std::int32_t offY,
                             std::int32_t w, std::int32_t h);
    bool EnsureBackImage();
    void SetGridStep(TAxis a, double V);
    void DrawGrid(platform::TCanvas& c, std::int32_t offX, std::int32_t offY);
    void DrawTextLabels(platform::TCanvas& c, std::int32_t offX, std::int32_t offY);
    void DrawTextLabel(platform::TCanvas& c, const TTextLabel& l, std::int32_t offX,
                       std::int32_t offY);
    void ReportPaintError(const std::string& message);
    // ConstructDataBmp with the pen where drawing from Start begins.
    void DrawDataArea(platform::TCanvas& Canvas, std::int32_t OffX, std::int32_t OffY,
                      PDrawCan Start, const TMappedPoint& StartPen);
    void ShareGroupRepaint();
    void MoveCrossHair(std::int32_t Index, const double* x, const double* y);

    TColor chartColor_ = platform::clWhite;
    TColor windColor_ = platform::clBtnFace;
    TColor scaleColor_ = platform::clBlack;
    TColor gridColor_ = platform::clBlack;
    GridStyleType gridStyle_ = gsNone;
    std::array<double, 2> gridStep_{0, 0};  // GridDx, GridDy
    TShadowStyle shadowStyle_ = ssFlying;
    TColor shadowColor_ = platform::clGrayText;
    TColor shadowBakColor_ = platform::clBtnFace;
    platform::TFontStyles textFontStyle_;
    TTextBkg textBkStyle_ = tbClear;
    TColor textBkColor_ = platform::clWhite;
    platform::TAlignment textAlignment_ = platform::taCenter;
    bool blackWhite_ = false;
    TBakGndImg backGndImg_;
    std::array<TCrossHair, 4> crossHairs_;
    std::array<TTextLabel, 20> textLabels_;
    platform::TBitmap chartBmp_, overlayBmp_, backImage_;
    // The background picture is read once per name: the name it was read
    // for, and whether that worked (a failure is reported once).
    std::string backImageName_;
    bool backImageOk_ = false;
    bool backImageStale_ = true;
    std::string lastPaintError_;
    // The data-area picture and its incremental drawing (DataArea.h).
    std::unique_ptr<TDataArea> dataArea_;
    // ======== end of painting state ========
};

}  // namespace kro::DUreza
