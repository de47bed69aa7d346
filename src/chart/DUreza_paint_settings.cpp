// The chart's settings objects: background image, cross-hair, text label.
// Every setter fires OnChange, which repaints the chart that owns them.
#include "kro/chart/DUrezaPaint.h"
#include "kro/runtime/FileUtils.h"

namespace kro::DUreza {

namespace {
// Assigns the value and returns true; the setters below ignore the result, so every call counts as
// a change.
template <typename T>
bool Store(T& field, const T& v) {
    field = v;
    return true;
}
}  // namespace

// ---- TBakGndImg

void TBakGndImg::Changed() {
    if (OnChange) OnChange(this);
}

void TBakGndImg::SetName(const std::string& v) {
    // Without IncludePath only the file-name part of v is kept.
    name_ = includePath_ ? v : platform::ExtractFileName(v);
    Changed();
}

void TBakGndImg::SetIncludePath(bool v) {
    includePath_ = v;
    // Switching IncludePath off strips the stored directory at once; switching it on later does
    // not bring it back.
    if (!v) name_ = platform::ExtractFileName(name_);
    Changed();
}

void TBakGndImg::SetFillMode(TBkgFill v) {
    fillMode_ = v;
    Changed();
}

// A source of another type goes to the base class's Assign; otherwise the fields are copied
// directly and Changed fires once.
void TBakGndImg::Assign(const platform::TPersistent& Source) {
    const auto* s = dynamic_cast<const TBakGndImg*>(&Source);
    if (s == nullptr) return platform::TPersistent::Assign(Source);
    name_ = s->name_;
    includePath_ = s->includePath_;
    fillMode_ = s->fillMode_;
    Changed();
}

// ---- TCrossHair

void TCrossHair::Changed() {
    if (OnChange) OnChange(this);
}
void TCrossHair::SetPosX(double v) {
    posX_ = v;
    Changed();
}
void TCrossHair::SetPosY(double v) {
    posY_ = v;
    Changed();
}
void TCrossHair::SetColor(TColor v) {
    color_ = v;
    Changed();
}
void TCrossHair::SetMode(TCrossHMode v) {
    mode_ = v;
    Changed();
}
void TCrossHair::SetLineType(platform::TPenStyle v) {
    lineType_ = v;
    Changed();
}
void TCrossHair::SetLineWid(std::int32_t v) {
    lineWid_ = v;
    Changed();
}
void TCrossHair::Assign(const platform::TPersistent& Source) {
    const auto* s = dynamic_cast<const TCrossHair*>(&Source);
    if (s == nullptr) return platform::TPersistent::Assign(Source);
    posX_ = s->posX_, posY_ = s->posY_, color_ = s->color_, mode_ = s->mode_;
    lineType_ = s->lineType_, lineWid_ = s->lineWid_;
    Changed();
}

// ---- TTextLabel

TTextLabel::TTextLabel() {
    // Any change to the label's font is reported as a change to the label itself.
    font_.OnChange = [this] { Changed(); };
}

void TTextLabel::Changed() {
    if (OnChange) OnChange(this);
}

// Each generated setter stores the value and fires Changed, even when the new value equals the old
// one.
#define KRO_LABEL_SETTER(Name, Type, field) \
    void TTextLabel::Set##Name(Type v) {    \
        Store(field, v);                    \
        Changed();                          \
    }
KRO_LABEL_SETTER(PosX, double, posX_)
KRO_LABEL_SETTER(PosY, double, posY_)
KRO_LABEL_SETTER(AttachToData, bool, attach_)
KRO_LABEL_SETTER(ColorBkg, TColor, colorBkg_)
KRO_LABEL_SETTER(ColorBorder, TColor, colorBorder_)
KRO_LABEL_SETTER(ColorShadow, TColor, colorShadow_)
KRO_LABEL_SETTER(ShadowDx, std::int32_t, shadowDx_)
KRO_LABEL_SETTER(ShadowDy, std::int32_t, shadowDy_)
KRO_LABEL_SETTER(Transparent, bool, transparent_)
KRO_LABEL_SETTER(Alignment, platform::TAlignment, alignment_)
KRO_LABEL_SETTER(Mode, TTxtLblMode, mode_)
KRO_LABEL_SETTER(Caption, const std::string&, caption_)
#undef KRO_LABEL_SETTER

void TTextLabel::Assign(const platform::TPersistent& Source) {
    // Fields are copied directly rather than through the setters, so OnChange fires only once, at
    // the end.
    const auto* s = dynamic_cast<const TTextLabel*>(&Source);
    if (s == nullptr) return platform::TPersistent::Assign(Source);
    posX_ = s->posX_, posY_ = s->posY_, attach_ = s->attach_;
    colorBkg_ = s->colorBkg_, colorBorder_ = s->colorBorder_, colorShadow_ = s->colorShadow_;
    shadowDx_ = s->shadowDx_, shadowDy_ = s->shadowDy_, transparent_ = s->transparent_;
    alignment_ = s->alignment_, mode_ = s->mode_, caption_ = s->caption_;
    {
        // One notification for the whole assignment, not one for the font.
        auto hook = std::move(font_.OnChange);
        font_.OnChange = nullptr;
        font_.Assign(s->font_);
        font_.OnChange = std::move(hook);
    }
    Changed();
}

}  // namespace kro::DUreza
