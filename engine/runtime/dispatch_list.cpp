/*
 * Keeps components sorted by creation number while they come and go. Outside a loop, changes are
 * only noted, and Loop's constructor settles them through merge(); during a loop, entries_ is
 * edited in place and next_ shifted to match.
 */
#include "engine/runtime/dispatch_list.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine {

DispatchList::Loop::Loop(DispatchList& list) : list_(list) {
    // Thrown before anything is changed; as a throwing constructor runs no destructor, the outer
    // loop's looping_ stays set.
    if (list.looping_) throw std::logic_error("a per-frame loop started inside another over the same components");
    list.merge();
    list.looping_ = true;
    list.next_ = 0;
    list.visited_ = 0;
}

DispatchList::Loop::~Loop() { list_.looping_ = false; }

std::vector<DispatchList::Entry>::iterator DispatchList::find(std::uint64_t order) {
    return std::lower_bound(entries_.begin(), entries_.end(), order,
                            [](const Entry& e, std::uint64_t o) { return e.order < o; });
}

void DispatchList::add(Component& component, std::uint64_t order) {
    if (!looping_) {
        joined_.push_back({order, &component});
        return;
    }
    entries_.insert(find(order), {order, &component});
    // With orders 2, 5, 8 and 5 being called, next_ is 2; adding 3 pushes 5 to index 2, so next_
    // becomes 3 and 5 is not called twice.
    if (order <= visited_) ++next_;  // behind the loop: kept out of this one
}

void DispatchList::remove(const Component& component, std::uint64_t order) {
    const auto it = find(order);
    if (it == entries_.end() || it->component != &component) {  // still waiting aside
        std::erase_if(joined_, [&](const Entry& e) { return e.component == &component; });
        return;
    }
    if (!looping_) {
        // The hole keeps its order, so find() can still search entries_ by halves.
        it->component = nullptr;
        holes_ = true;
        return;
    }
    if (static_cast<std::size_t>(it - entries_.begin()) < next_) --next_;
    entries_.erase(it);
}

void DispatchList::merge() {
    // Holes go first, so a component removed and added again ends up with one entry.
    if (holes_) std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
    holes_ = false;
    if (joined_.empty()) return;
    const auto byOrder = [](const Entry& a, const Entry& b) { return a.order < b.order; };
    std::sort(joined_.begin(), joined_.end(), byOrder);
    const auto middle = static_cast<std::ptrdiff_t>(entries_.size());
    entries_.insert(entries_.end(), joined_.begin(), joined_.end());
    std::inplace_merge(entries_.begin(), entries_.begin() + middle, entries_.end(), byOrder);
    joined_.clear();
}

}  // namespace engine
