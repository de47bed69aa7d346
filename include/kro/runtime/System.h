// The root classes of kro's object model: TObject, TPersistent and
// TComponent, plus TSet, the bit-flag set that properties such as font styles
// and shift states hold.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "kro/runtime/Exception.h"

namespace kro::platform {

// A set of members of one enumeration, held as bits: a member's ordinal is
// its bit position, so every ordinal must be below the width of Bits. A set
// is a value: + gives the union, - the difference, * the intersection, and
// a <= b holds when every member of a is in b.
template <typename E, typename Bits = std::uint32_t>
class TSet {
    static_assert(std::is_enum_v<E>, "TSet holds members of an enumeration");

public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members) {
        for (E m : members) bits_ |= Bit(m);
    }
    static constexpr TSet FromBits(Bits bits) {
        TSet s;
        s.bits_ = bits;
        return s;
    }

    constexpr bool Contains(E m) const { return (bits_ & Bit(m)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr Bits ToBits() const { return bits_; }
    constexpr TSet& Include(E m) {
        bits_ |= Bit(m);
        return *this;
    }
    constexpr TSet& Exclude(E m) {
        bits_ &= static_cast<Bits>(~Bit(m));
        return *this;
    }

    friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.bits_ | b.bits_); }
    friend constexpr TSet operator-(TSet a, TSet b) {
        return FromBits(static_cast<Bits>(a.bits_ & ~b.bits_));
    }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.bits_ & b.bits_); }
    friend constexpr bool operator==(TSet a, TSet b) = default;
    // a <= b: every member of a is in b.
    friend constexpr bool operator<=(TSet a, TSet b) { return (a.bits_ & ~b.bits_) == 0; }

private:
    static constexpr Bits Bit(E m) {
        return static_cast<Bits>(Bits{1} << static_cast<unsigned>(m));
    }
    Bits bits_ = 0;
};

// The root of kro's class tree. Polymorphic so that every object can be
// asked for its class name and destroyed through a base reference.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;

    // The unqualified class name ("TStringList"), derived from the dynamic
    // type. A class may override it to report a different name.
    virtual std::string ClassName() const;
};

// An object whose state can be copied from another object with Assign. A
// class that knows how to copy from a source overrides Assign; a class that
// knows how to copy itself into a destination overrides AssignTo. When
// neither knows the pair, EConvertError reports "Cannot assign a X to a Y".
class TPersistent : public TObject {
public:
    virtual void Assign(const TPersistent& Source);

protected:
    // Called by Assign when the destination does not know the source; the
    // source gets the chance to copy itself. The default raises.
    virtual void AssignTo(TPersistent& Dest) const;
    // Raises the standard EConvertError for Source -> Dest.
    [[noreturn]] static void AssignError(const TPersistent* Source, const TPersistent& Dest);
};

// The plain event: "something changed", with the object that fired it.
using TNotifyEvent = std::function<void(TObject* Sender)>;

enum TComponentStateItem : std::uint8_t { csLoading, csDesigning, csDestroying };
using TComponentState = TSet<TComponentStateItem, std::uint8_t>;

enum TOperation : std::uint8_t { opInsert, opRemove };

// A named object that may belong to an owner and that a streaming host can
// load and switch to design mode.
//
// Ownership: an owner keeps a list of its components but does NOT delete
// them; each component's life is decided by whoever holds it (a member, a
// std::unique_ptr ...). The list never dangles: a component removes itself
// from its owner when it is destroyed, and an owner that goes away first
// detaches its components (their Owner becomes nullptr).
//
// Components can also watch each other without owning: after
// a.FreeNotification(&b) the two are linked both ways, and whichever is
// destroyed first tells the other through Notification(gone, opRemove), so
// the survivor can drop its reference. During that call the gone component
// is already being destroyed: only compare its address.
//
// Components are neither copyable nor movable; their address is their
// identity in owners' lists.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner = nullptr);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    // Raises EComponentError when the name is not an identifier (letters,
    // digits, underscore, not starting with a digit) or when another
    // component of the same owner already has it (case-insensitively). The
    // empty name is always allowed.
    virtual void SetName(const std::string& NewName);
    std::int32_t Tag = 0;

    TComponentState ComponentState() const { return state_; }
    bool IsLoading() const { return state_.Contains(csLoading); }
    bool IsDesigning() const { return state_.Contains(csDesigning); }
    bool IsDestroying() const { return state_.Contains(csDestroying); }

    // Streaming protocol: a host calls BeginLoading, sets the properties it
    // read, then EndLoading. BeginLoading sets csLoading and calls Loading();
    // EndLoading clears csLoading and then calls Loaded(), so that setters
    // called from Loaded already behave as at run time (repaint etc.).
    void BeginLoading();
    void EndLoading();
    // Design mode for this component and, recursively, for the components
    // it owns.
    void SetDesigning(bool Value, bool SetChildren = true);
    // Marks the component as being destroyed; a derived destructor may call
    // it first so that its own teardown can skip notifications and repaints.
    void Destroying();

    // The components this one owns, in the order they were inserted.
    std::int32_t ComponentCount() const { return static_cast<std::int32_t>(components_.size()); }
    // 0-based, as component lists classically are; raises EComponentError
    // when out of range.
    TComponent* Components(std::int32_t Index) const;
    // The owned component with this name (case-insensitive), or nullptr.
    TComponent* FindComponent(const std::string& AName) const;
    // Re-parenting: a component belongs to at most one owner.
    void InsertComponent(TComponent& AComponent);
    void RemoveComponent(TComponent& AComponent);

    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

protected:
    virtual void Loading() {}
    virtual void Loaded() {}
    // Told when a component is inserted into or removed from this owner, and
    // when a watched component (see FreeNotification) is destroyed.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Hook for SetDesigning; the default only updates ComponentState.
    virtual void DesigningChanged() {}

private:
    void ValidateRename(const std::string& NewName) const;
    void DetachFromOwner();

    TComponent* owner_ = nullptr;
    std::string name_;
    TComponentState state_;
    std::vector<TComponent*> components_;     // not owned
    std::vector<TComponent*> notifications_;  // mutual watch links, not owned
};

}  // namespace kro::platform
