// Sharing one item list between up to five charts.
#include <algorithm>

#include "kro/chart_model/DUrezaSharing.h"

namespace kro::DUreza {

TListShare::TListShare(void* host) : host_(host), own_(std::make_unique<TItemList>()) {}

TListShare::~TListShare() {
    if (owner_ != nullptr) LeaveOwner();
    // Sharers fall back to an empty list of their own rather than keep a
    // pointer into this chart's list.
    for (std::int32_t i = 0; i < count_; ++i) {
        TListShare* s = sharers_[i];
        s->own_ = std::make_unique<TItemList>();
        s->owner_ = nullptr;
        if (s->OnOwnerGone) s->OnOwnerGone();
    }
}

TListShare* TListShare::Sharer(int slot) const {
    return slot >= 1 && slot <= kMaxSharers ? sharers_[slot - 1] : nullptr;
}

void TListShare::LeaveOwner() {
    auto& t = owner_->sharers_;
    auto end = t.begin() + owner_->count_;
    auto it = std::find(t.begin(), end, this);
    if (it != end) {
        std::move(it + 1, end, it);  // later slots move down by one
        t[--owner_->count_] = nullptr;
    }
    owner_ = nullptr;
}

TShareResult TListShare::SetUseDataOf(TListShare* other) {
    if (other == this) return srSelf;
    if (count_ > 0) return srHasSharers;
    if (other == owner_) return srUnchanged;
    if (other == nullptr) {
        auto fresh = std::make_unique<TItemList>();
        LeaveOwner();
        own_ = std::move(fresh);
        return srUnshared;
    }
    TListShare* owner = other->owner_ != nullptr ? other->owner_ : other;
    // Asking for a member of the group this chart already belongs to.
    if (owner == owner_) return srUnchanged;
    if (owner->count_ >= kMaxSharers) return srTooManySharers;
    if (owner_ != nullptr)
        LeaveOwner();
    else
        own_.reset();
    owner_ = owner;
    owner->sharers_[owner->count_++] = this;
    return srShared;
}

}  // namespace kro::DUreza
