/*
 * Gives objects a readable class name, a copy protocol that throws unless a class supplies one,
 * and a component tree in which each component has at most one owner. An owner keeps its children
 * in components_ and each child points back through owner_; InsertComponent, RemoveComponent and
 * DetachFromOwner keep both sides in step and tell the owner through Notification.
 * FreeNotification links two components both ways, so whichever is destroyed first unhooks itself
 * from the other and reports opRemove. Destroying a component leaves its children alive but
 * ownerless.
 */
#include "kro/runtime/System.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "kro/runtime/CaseFold.h"

namespace kro::platform {

namespace {

// Reduces a compiler type name to its last unqualified part, keeping the raw name when demangling
// fails. The scan counts angle brackets so that a '::' inside template arguments is not taken as a
// separator: for "a::B<c::D>" start becomes 3 and the result is "B<c::D>".
std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc-allocated buffer, so the pointer releases it with std::free.
    std::unique_ptr<char, void (*)(void*)> p(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && p) ? std::string(p.get()) : std::string(mangled);
    // Keep only the last component of a qualified name, ignoring template
    // arguments ("kro::platform::TStringList" -> "TStringList").
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            start = i + 2;
            // Steps over the second colon so it cannot start another pair.
            ++i;
        }
    }
    return name.substr(start);
}

// Accepts a letter or underscore first, then letters, underscores or digits; the empty string is
// rejected.
bool IsIdentifier(const std::string& s) {
    if (s.empty()) return false;
    auto ok = [](char c, bool first) {
        if (c == '_' || IsAsciiLetter(c)) return true;
        return !first && c >= '0' && c <= '9';
    };
    if (!ok(s[0], true)) return false;
    return std::all_of(s.begin() + 1, s.end(), [&](char c) { return ok(c, false); });
}

void Erase(std::vector<TComponent*>& v, TComponent* c) {
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

}  // namespace

std::string TObject::ClassName() const {
    return Demangle(typeid(*this).name());
}

// Double dispatch: the source decides how to copy itself into the target. The base AssignTo throws
// EConvertError, so a class that overrides neither method cannot be assigned.
void TPersistent::Assign(const TPersistent& Source) {
    Source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& Dest) const {
    AssignError(this, Dest);
}

void TPersistent::AssignError(const TPersistent* Source, const TPersistent& Dest) {
    // A null Source is named "nil" in the message.
    std::string from = Source ? Source->ClassName() : std::string("nil");
    throw EConvertError("Cannot assign a " + from + " to a " + Dest.ClassName());
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(*this);
}

TComponent::~TComponent() {
    // csDestroying is set before any notice goes out, so code run from those notices can see it.
    state_.Include(csDestroying);
    // Watchers drop their references to us; we drop ours to them.
    auto watchers = std::move(notifications_);
    notifications_.clear();
    for (TComponent* w : watchers) {
        Erase(w->notifications_, this);
        w->Notification(this, opRemove);
    }
    // Our components outlive us: they simply lose their owner.
    for (TComponent* c : components_) c->owner_ = nullptr;
    components_.clear();
    DetachFromOwner();
}

// owner_ is cleared and this component is gone from components_ before the old owner's
// Notification runs.
void TComponent::DetachFromOwner() {
    if (!owner_) return;
    TComponent* o = owner_;
    Erase(o->components_, this);
    owner_ = nullptr;
    o->Notification(this, opRemove);
}

// An empty name is always allowed. Any other name must be an identifier and must not match a
// sibling under SameText, so "Btn" and "BTN" clash. A case-only rename of itself passes, because
// the match found is this component.
void TComponent::ValidateRename(const std::string& NewName) const {
    if (NewName.empty()) return;
    if (!IsIdentifier(NewName))
        throw EComponentError("Component name \"" + NewName + "\" is not a valid identifier");
    if (owner_) {
        TComponent* other = owner_->FindComponent(NewName);
        if (other && other != this)
            throw EComponentError("A component named " + NewName + " already exists");
    }
}

void TComponent::SetName(const std::string& NewName) {
    if (NewName == name_) return;
    ValidateRename(NewName);
    name_ = NewName;
}

void TComponent::BeginLoading() {
    state_.Include(csLoading);
    Loading();
}

void TComponent::EndLoading() {
    state_.Exclude(csLoading);
    Loaded();
}

// DesigningChanged fires only when the flag really flips. The recursion into children runs
// whenever SetChildren is set.
void TComponent::SetDesigning(bool Value, bool SetChildren) {
    bool was = IsDesigning();
    if (Value)
        state_.Include(csDesigning);
    else
        state_.Exclude(csDesigning);
    if (was != Value) DesigningChanged();
    if (SetChildren)
        for (TComponent* c : components_) c->SetDesigning(Value, true);
}

void TComponent::Destroying() {
    state_.Include(csDestroying);
}

TComponent* TComponent::Components(std::int32_t Index) const {
    if (Index < 0 || Index >= ComponentCount())
        throw EComponentError("List index out of bounds (" + std::to_string(Index) + ")");
    return components_[static_cast<std::size_t>(Index)];
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
    if (AName.empty()) return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, AName)) return c;
    return nullptr;
}

// Inserting into the current owner does nothing. The loop walks up through owner_ links, so making
// an owner or higher ancestor a child throws before any link changes. The name check also runs
// before DetachFromOwner, so a clash leaves the component with its old owner.
void TComponent::InsertComponent(TComponent& AComponent) {
    if (AComponent.owner_ == this) return;
    if (&AComponent == this) throw EComponentError("A component cannot own itself");
    for (TComponent* o = this; o; o = o->owner_)
        if (o == &AComponent) throw EComponentError("A component cannot own one of its owners");
    if (!AComponent.name_.empty() && FindComponent(AComponent.name_))
        throw EComponentError("A component named " + AComponent.name_ + " already exists");
    AComponent.DetachFromOwner();
    components_.push_back(&AComponent);
    AComponent.owner_ = this;
    // A designing owner puts the new child and all its children into designing state.
    if (IsDesigning()) AComponent.SetDesigning(true);
    Notification(&AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent& AComponent) {
    if (AComponent.owner_ == this) AComponent.DetachFromOwner();
}

void TComponent::FreeNotification(TComponent* AComponent) {
    // Null and self are ignored, and the find checks keep each direction of the link from being
    // added twice.
    if (!AComponent || AComponent == this) return;
    if (std::find(notifications_.begin(), notifications_.end(), AComponent) == notifications_.end())
        notifications_.push_back(AComponent);
    // The link is mutual so that whichever goes first unhooks the other.
    if (std::find(AComponent->notifications_.begin(), AComponent->notifications_.end(), this) ==
        AComponent->notifications_.end())
        AComponent->notifications_.push_back(this);
}

// Removes the link in both directions; a missing link is not an error.
void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent) return;
    Erase(notifications_, AComponent);
    Erase(AComponent->notifications_, this);
}

void TComponent::Notification(TComponent* /*AComponent*/, TOperation /*Operation*/) {}

}  // namespace kro::platform
