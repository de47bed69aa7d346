// TDUreza, the scientific chart control. Drawing calls append items in
// world coordinates to the chart's item list (DUrezaItems.h); the range and
// its mapping to pixels live in TChartScaling (DUrezaScaling.h); several
// charts may show one list (DUrezaSharing.h). The control wires these
// together, reports sharing conflicts in a message box and repaints.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kro/chart/DUrezaItems.h"
#include "kro/chart/DUrezaScaling.h"
#include "kro/chart/DUrezaSharing.h"
#include "kro/platform/Controls.h"
#include "kro/platform/Graphics.h"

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
    void Bar3D(double X1, double Y1, double X2, double Y2, std::int32_t Depth,
               std::int32_t Angle);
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
    void SetItemParams(PDrawCan Item, const TDrawCan& Params) { List().SetItemParams(Item, Params); }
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

    long double GetRangeLoX() const { return scaling_.Range().LoX; }
    long double GetRangeHiX() const { return scaling_.Range().HiX; }
    long double GetRangeLoY() const { return scaling_.Range().LoY; }
    long double GetRangeHiY() const { return scaling_.Range().HiY; }
    void SetBndLoX(long double V);
    void SetBndHiX(long double V);
    void SetBndLoY(long double V);
    void SetBndHiY(long double V);
    double GetMinRangeX() const { return scaling_.MinRangeX(); }
    double GetMinRangeY() const { return scaling_.MinRangeY(); }
    void SetMinRngX(double V);
    void SetMinRngY(double V);
    bool GetLogScaleX() const { return scaling_.LogScaleX(); }
    bool GetLogScaleY() const { return scaling_.LogScaleY(); }
    void SetRcXLog(bool V);
    void SetRcYLog(bool V);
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

    FigType GetXLabelType() const { return xLabelType_; }
    FigType GetYLabelType() const { return yLabelType_; }
    void SetXLabType(FigType V);  // ftDateTime switches the logarithmic x axis off
    void SetYLabType(FigType V);
    MouseActMode GetMouseAction() const { return mouseAction_; }
    void SetMouseAction(MouseActMode V) { mouseAction_ = V; }

    // ---- Axis scales: the tick values recorded by the last drawing of the
    // scales, counted from the low end of the axis (1-based; 0 outside
    // 1..count). The grid takes its default positions from here.
    double GetTickPosX(std::int32_t Index) const;
    double GetTickPosY(std::int32_t Index) const;
    std::int32_t GetTickCountX() const { return tickX_.Count; }
    std::int32_t GetTickCountY() const { return tickY_.Count; }

    bool GetAutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool V) { autoRedraw_ = V; }

    // Enforces the smallest useful size (the rims plus 50 x 10 pixels) and
    // keeps an isometric window isometric.
    void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                   std::int32_t AHeight) override;

protected:
    void Paint() override;
    void Loading() override;
    void Loaded() override;
    // Repaints when AutoRedraw is set or the chart is being designed.
    void RepaintIfAuto();
    // Clears both tick tables, then draws the x scale and the y scale of the
    // control face onto Canvas (each unless its label type is ftNoScales),
    // recording their ticks.
    void DrawScales(platform::TCanvas& Canvas);

private:
    // Up to 50 tick values per axis in drawing order, and how many.
    struct TTickTable {
        std::array<double, 50> Value{};
        std::int32_t Count = 0;
    };

    TListShare share_{this};
    TChartScaling scaling_;
    TItemAttrs attrs_;
    std::array<bool, 256> classVisib_;
    bool autoRedraw_ = true;
    FigType xLabelType_ = ftNum, yLabelType_ = ftNum;
    MouseActMode mouseAction_ = maNone;
    TTickTable tickX_, tickY_;
};

}  // namespace kro::DUreza
