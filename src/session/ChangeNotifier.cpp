/*
 * Keeps listeners in a registry shared with each Subscription only through a weak pointer. A
 * Subscription that outlives its notifier therefore finds nothing to erase. Announce calls
 * listeners by id, which lets them subscribe or unsubscribe while an announcement is running.
 */
#include "session/ChangeNotifier.h"

#include <algorithm>

namespace pz {

ChangeNotifier::Subscription& ChangeNotifier::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Drops this object's own listener before taking over the other's. The other is left
        // inactive, so its destructor erases nothing.
        Reset();
        registry_ = std::move(other.registry_);
        id_ = other.id_;
        other.id_ = 0;
        other.registry_.reset();
    }
    return *this;
}

void ChangeNotifier::Subscription::Reset() {
    if (auto r = registry_.lock()) {
        const int id = id_;
        r->erase(std::remove_if(r->begin(), r->end(), [id](const Entry& e) { return e.Id == id; }), r->end());
    }
    registry_.reset();
    id_ = 0;
}

ChangeNotifier::Subscription ChangeNotifier::Subscribe(Listener fn) {
    // Ids start at 1 because 0 marks an inactive Subscription.
    const int id = nextId_++;
    registry_->push_back({id, std::move(fn)});
    return Subscription(registry_, id);
}

void ChangeNotifier::Announce(const ChangeEvent& event) const {
    if (silenced_ > 0) return;
    // Only the ids present now are called. A listener added during this announcement waits for the
    // next one.
    std::vector<int> ids;
    ids.reserve(registry_->size());
    for (const auto& e : *registry_)
        ids.push_back(e.Id);
    // Keeps the registry alive even if a listener ends the session's notifier.
    std::shared_ptr<Subscription::Registry> keep = registry_;
    for (int id : ids) {
        auto it = std::find_if(keep->begin(), keep->end(), [id](const auto& e) { return e.Id == id; });
        if (it == keep->end()) continue;
        // A listener that calls Reset on its own subscription erases the entry and its
        // std::function; the copy keeps the running function alive.
        Listener fn = it->Fn; // the entry may be erased while it runs
        fn(event);
    }
}

} // namespace pz
