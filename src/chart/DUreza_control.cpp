// TDUreza: the control that wires the item list, its sharing and the
// scaling together, reports sharing conflicts and repaints.
#include <algorithm>

#include "DataArea.h"
#include "kro/chart/DUreza.h"
#include "kro/platform/Canvas.h"
#include "kro/platform/Dialogs.h"
#include "kro/platform/Forms.h"

namespace kro::DUreza {

namespace {

void ShareMessage(const char* text) {
    platform::DialogProvider().MessageDlg(text, platform::mtInformation,
                                          platform::TMsgDlgButtons{platform::mbOK});
}

}  // namespace

TDUreza::TDUreza(platform::TComponent* AOwner)
    : platform::TGraphicControl(AOwner), dataArea_(std::make_unique<TDataArea>()) {
    classVisib_.fill(true);
    // A fresh list of its own: another list's picture is never added to.
    share_.OnOwnerGone = [this] {
        dataArea_->Forget();
        RepaintIfAuto();
    };
    // Recomputations the scaling starts itself reach an override too.
    scaling_.OnAdjustScaling = [this] { AdjustScaling(); };
    // The isometric rule keeps circles round on the screen, so it needs the
    // screen's pixel proportions; a device that reports none keeps square
    // pixels rather than a ratio that divides by zero.
    const std::int32_t aspX = Canvas().GetDeviceCaps(platform::ASPECTX);
    const std::int32_t aspY = Canvas().GetDeviceCaps(platform::ASPECTY);
    if (aspX > 0 && aspY > 0) scaling_.SetAspect(aspX, aspY);
    HookSettings();
    SetBounds(0, 0, 240, 160);
    // The mouse actions' cursors, in the screen's slots 1 to 4.
    const char* const cursors[] = {"CURHAND", "CURZOOMW", "CURZOOMD", "CURZOOMP"};
    for (std::int16_t i = 1; i <= 4; ++i)
        platform::Screen().SetCursors(i, platform::LoadCursor(cursors[i - 1]));
}

TDUreza::~TDUreza() {
    Destroying();
    // A chart that goes while the pointer is over it (its window closed
    // under the pointer) leaves no cursor of its own behind.
    if (cursorSet_) platform::Screen().SetCursor(platform::crDefault);
    share_.OnOwnerGone = nullptr;
    scaling_.OnAdjustScaling = nullptr;
}

void TDUreza::RepaintIfAuto() {
    if ((autoRedraw_ || IsDesigning()) && !IsLoading() && !IsDestroying()) Repaint();
}

void TDUreza::Loading() {
    scaling_.SetLoading(true);
}

void TDUreza::Loaded() {
    scaling_.SetLoading(false);
    AdjustScaling();
    Repaint();
}

void TDUreza::SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                        std::int32_t AHeight) {
    const TChartFrame& f = scaling_.Frame();
    AWidth = std::max(AWidth, f.LRim + f.RRim + 50);
    AHeight = std::max(AHeight, f.TRim + f.BRim + 10);
    // The new size first, so that the isometric rule sees the new data area.
    scaling_.SetSize(AWidth, AHeight);
    if (scaling_.Isometric()) scaling_.SetIsoMetric(true);
    platform::TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// ---- items

void TDUreza::MarkAt(double X, double Y, std::uint8_t MarkType) {
    AddMarkAt(List(), attrs_, X, Y, MarkType);
}
void TDUreza::MoveTo(double X, double Y) {
    AddMoveTo(List(), attrs_, X, Y);
}
void TDUreza::DrawTo(double X, double Y) {
    AddDrawTo(List(), attrs_, X, Y);
}
void TDUreza::MoveToRelPix(std::int32_t Dx, std::int32_t Dy) {
    AddMoveToRelPix(List(), attrs_, Dx, Dy);
}
void TDUreza::DrawToRelPix(std::int32_t Dx, std::int32_t Dy) {
    AddDrawToRelPix(List(), attrs_, Dx, Dy);
}
void TDUreza::Line(double X1, double Y1, double X2, double Y2) {
    AddLine(List(), attrs_, X1, Y1, X2, Y2);
}
void TDUreza::Rectangle(double X1, double Y1, double X2, double Y2) {
    AddRectangle(List(), attrs_, X1, Y1, X2, Y2);
}
void TDUreza::RectFrame(double X1, double Y1, double X2, double Y2, TRFrameStyle FrameStyle,
                        TColor ShadowColor, TColor HiliteColor) {
    AddRectFrame(List(), attrs_, X1, Y1, X2, Y2, FrameStyle, ShadowColor, HiliteColor);
}
void TDUreza::Bar3D(double X1, double Y1, double X2, double Y2, std::int32_t Depth,
                    std::int32_t Angle) {
    AddBar3D(List(), attrs_, X1, Y1, X2, Y2, Depth, Angle);
}
void TDUreza::Ellipse(double Xc, double Yc, double HalfAxisX, double HalfAxisY) {
    AddEllipse(List(), attrs_, Xc, Yc, HalfAxisX, HalfAxisY);
}
void TDUreza::Text(double X, double Y, std::int32_t Size, const std::string& Txt) {
    AddText(List(), attrs_, X, Y, Size, Txt);
}

void TDUreza::SetClassDefault(std::uint8_t v) {
    if (v != 255) attrs_.ClassDefault = v;
}

void TDUreza::SetClassVisib(std::uint8_t Class, bool Visible) {
    if (classVisib_[Class] == Visible) return;
    classVisib_[Class] = Visible;
    RepaintIfAuto();
}

void TDUreza::NewColorOfClassItems(TColor Color, std::uint8_t Class) {
    DUreza::NewColorOfClassItems(List(), Color, Class);
}
void TDUreza::MarkAllItems(ItemType Kind, std::uint8_t Class) {
    DUreza::MarkAllItems(List(), Kind, Class);
}
std::int32_t TDUreza::MarkItemsInWindow(double X1, double Y1, double X2, double Y2, ItemType Kind,
                                        std::uint8_t Class) {
    return DUreza::MarkItemsInWindow(List(), X1, Y1, X2, Y2, Kind, Class);
}

ItemType TDUreza::GetTypeOfLastItem() const {
    PDrawCan p = GetLastItemLL();
    return p != nullptr ? p->ElemType : tkNone;
}

void TDUreza::GetItemParams(PDrawCan Item, TDrawCan& Params) const {
    // A pointer kept past the item's removal (or from another list) may
    // point into freed memory: it is recognised without being read and
    // leaves Params as it was. The tail record is a valid item to read.
    if (Item != nullptr && (List().Contains(Item) || Item == List().Last()))
        Params.AssignRecord(*Item);
}

void TDUreza::RemoveFirstItem() {
    if (!List().Empty()) List().Remove(List().First());
}
void TDUreza::RemoveLastItem() {
    if (!List().Empty()) List().Remove(List().Last()->prev());
}

PDrawCan TDUreza::FindNearestItemReal(double X, double Y, ItemType Kind, std::uint8_t Class,
                                      double& Dist) const {
    return DUreza::FindNearestItemReal(List(), X, Y, Kind, Class, Dist);
}
PDrawCan TDUreza::FindNearestItemScreen(double X, double Y, ItemType Kind, std::uint8_t Class,
                                        double& Dist) const {
    return DUreza::FindNearestItemScreen(List(), scaling_.Mapping(), X, Y, Kind, Class, Dist);
}

void TDUreza::ScaleItem(PDrawCan Item, double FactX, double OffX, double FactY, double OffY) {
    // Only items of this chart's list; the tail is no item.
    if (List().Contains(Item) && Item != List().Last()) {
        DUreza::ScaleItem(*Item, FactX, OffX, FactY, OffY);
        List().Touch();
    }
}
void TDUreza::ScaleAllItems(double FactX, double OffX, double FactY, double OffY) {
    DUreza::ScaleAllItems(List(), FactX, OffX, FactY, OffY);
}
void TDUreza::ScaleSelectedItems(double FactX, double OffX, double FactY, double OffY,
                                 std::uint8_t Class) {
    DUreza::ScaleSelectedItems(List(), FactX, OffX, FactY, OffY, Class);
}
void TDUreza::FindMinMax(double XLo, double YLo, double XHi, double YHi, double& MinX, double& MinY,
                         double& MaxX, double& MaxY) const {
    DUreza::FindMinMax(List(), XLo, YLo, XHi, YHi, MinX, MinY, MaxX, MaxY);
}

void TDUreza::ClearGraf() {
    List().Clear();
    // The data area starts afresh (the cleared list is a new one to it).
    platform::TBitmap& picture = dataArea_->Picture();
    if (picture.GetWidth() > 0) InitGraf(picture.Canvas(), 0, 0);
    RepaintIfAuto();
}

// ---- sharing

TDUreza* TDUreza::GetUseDataOf() const {
    TListShare* o = share_.UseDataOf();
    return o != nullptr ? static_cast<TDUreza*>(o->Host()) : nullptr;
}

TDUreza* TDUreza::GetSharer(int Slot) const {
    TListShare* s = share_.Sharer(Slot);
    return s != nullptr ? static_cast<TDUreza*>(s->Host()) : nullptr;
}

void TDUreza::SetUseDataOf(TDUreza* Other) {
    switch (share_.SetUseDataOf(Other != nullptr ? &Other->share_ : nullptr)) {
        case srSelf:
            ShareMessage("DUreza: Cannot share data with myself");
            break;
        case srHasSharers:
            ShareMessage("DUreza: Cannot use foreign data. Other DUrezas are using my own data.");
            break;
        case srTooManySharers:
            ShareMessage("DUreza: Max. number of data shares exceeded");
            break;
        case srShared:
        case srUnshared:
            dataArea_->Forget();  // its picture shows the list it left
            RepaintIfAuto();
            break;
        case srUnchanged:
            break;
    }
}

// ---- scaling

void TDUreza::AdjustScaling() {
    scaling_.RecomputeMapping();
}

void TDUreza::SetRange(long double LoX, long double LoY, long double HiX, long double HiY) {
    scaling_.SetRange(LoX, LoY, HiX, HiY);
    home_ = scaling_.Range();
    hasHome_ = true;
    RepaintIfAuto();
}

void TDUreza::AutoRange(double Margin) {
    double x0, y0, x1, y1;
    DUreza::LLCalcExtents(List(), Margin, scaling_.LogScale(axX), scaling_.LogScale(axY), x0, y0,
                          x1, y1);
    scaling_.ApplyAutoRange(x0, y0, x1, y1);
    home_ = scaling_.Range();
    hasHome_ = true;
    RepaintIfAuto();
}

void TDUreza::ForceRange(long double LoX, long double LoY, long double HiX, long double HiY,
                         bool PushState, bool Confine) {
    TPanAxes pan = paNone;
    if (mouseAction_ == maPan)
        pan = paBoth;
    else if (mouseAction_ == maPanHoriz)
        pan = paX;
    else if (mouseAction_ == maPanVert)
        pan = paY;
    scaling_.ForceRange(LoX, LoY, HiX, HiY, PushState, Confine, pan);
}

void TDUreza::LLCalcExtents(PDrawCan First, double Margin, double& XMin, double& YMin, double& XMax,
                            double& YMax) const {
    // A start that is not an item of this list is taken as an empty list
    // rather than followed into memory that may be freed.
    if (First != nullptr && !List().Contains(First) && First != List().Last()) First = nullptr;
    DUreza::LLCalcExtents(First, Margin, scaling_.LogScaleX(), scaling_.LogScaleY(), XMin, YMin,
                          XMax, YMax);
}

void TDUreza::SetBound(TAxis a, bool low, long double V) {
    scaling_.SetBound(a, low, V);
    RepaintIfAuto();
}
void TDUreza::SetMinRange(TAxis a, double V) {
    if (!(V > 1e-100)) return;
    scaling_.SetMinRange(a, V);
    RepaintIfAuto();
}
void TDUreza::SetLogScale(TAxis a, bool V) {
    scaling_.SetLogScale(a, V, labelType_[a] == ftDateTime);
    RepaintIfAuto();
}
void TDUreza::SetIsoMetric(bool V) {
    scaling_.SetIsoMetric(V);
    if (V) RepaintIfAuto();
}
void TDUreza::SetLRim(std::int32_t V) {
    scaling_.SetLRim(V);
    RepaintIfAuto();
}
void TDUreza::SetRRim(std::int32_t V) {
    scaling_.SetRRim(V);
    RepaintIfAuto();
}
void TDUreza::SetTRim(std::int32_t V) {
    scaling_.SetTRim(V);
    RepaintIfAuto();
}
void TDUreza::SetBRim(std::int32_t V) {
    scaling_.SetBRim(V);
    RepaintIfAuto();
}
void TDUreza::SetRc3DRim(std::int32_t V) {
    scaling_.SetRc3DRim(V);
    RepaintIfAuto();
}

void TDUreza::ZoomHistory(std::int32_t Index) {
    if (scaling_.ZoomHistory(Index)) Repaint();
}

void TDUreza::SetLabelType(TAxis a, FigType V) {
    labelType_[a] = V;
    if (V == ftDateTime) scaling_.SetLogScale(a, false);
    if (V == ftTime) scale_[a].DecPlace = 4;
    RepaintIfAuto();
}

}  // namespace kro::DUreza
