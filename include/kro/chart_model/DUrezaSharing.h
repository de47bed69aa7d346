// Several charts showing one item list. A chart either owns its list or
// displays the list of an owner chart; an owner takes at most four sharers,
// and sharing is never chained (asking to share a sharer's data shares its
// owner's). The links are explicit both ways, so destroying any member in
// any order leaves nobody pointing at a gone chart or a freed list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "kro/chart_model/DUrezaItems.h"

namespace kro::DUreza {

enum TShareResult : std::uint8_t {
    srShared,          // now displays the owner's list
    srUnshared,        // back to an empty list of its own
    srUnchanged,       // already in the requested state
    srSelf,            // refused: a chart cannot share its own data
    srHasSharers,      // refused: others display this chart's list
    srTooManySharers,  // refused: the owner has four sharers already
};

class TListShare {
public:
    static constexpr int kMaxSharers = 4;

    // host: the chart this belongs to, handed back by Host().
    explicit TListShare(void* host = nullptr);
    ~TListShare();
    TListShare(const TListShare&) = delete;
    TListShare& operator=(const TListShare&) = delete;

    void* Host() const { return host_; }
    // The list this chart shows: its own or its owner's.
    TItemList& List() { return owner_ != nullptr ? *owner_->own_ : *own_; }
    const TItemList& List() const { return owner_ != nullptr ? *owner_->own_ : *own_; }

    TListShare* UseDataOf() const { return owner_; }
    std::int32_t SharerCount() const { return count_; }
    // Slot 1..4; nullptr for an empty or invalid slot.
    TListShare* Sharer(int slot) const;

    TShareResult SetUseDataOf(TListShare* other);

    // Fired on a sharer whose owner is destroyed, after it got a fresh list
    // of its own.
    std::function<void()> OnOwnerGone;

private:
    void LeaveOwner();

    void* host_;
    std::unique_ptr<TItemList> own_;  // empty while sharing
    TListShare* owner_ = nullptr;
    std::array<TListShare*, kMaxSharers> sharers_{};
    std::int32_t count_ = 0;
};

}  // namespace kro::DUreza
