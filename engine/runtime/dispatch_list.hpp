#pragma once
// The components one per-frame event goes to, in creation order: only those enabled on an
// active-in-hierarchy object, past their first frame, whose type overrides the event. The frame's
// loop then calls each member without reading anything of it first.
//
// Membership may change while the loop runs, and the loop stays exact: a member that leaves before
// the loop reaches it is not called; one that joins later in creation order than the component being
// called is called in this loop; one that joins earlier (the called component itself included) waits
// for the next. Outside a loop, leavers leave holes and joiners wait aside; the next loop first
// merges both in one pass, so a scene load of thousands of components costs a sort, not a shift each.
// Not re-entrant: a loop must not start another loop over the same list.
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class DispatchList {
public:
    // `order` is the component's creation number (from 1), unique and fixed for its life.
    void add(Component& component, std::uint64_t order);
    void remove(const Component& component, std::uint64_t order);

    // Calls f(component) for each member in creation order, as described above.
    template <class F>
    void forEach(F&& f) {
        const Loop loop(*this);
        while (next_ < entries_.size()) {
            const Entry entry = entries_[next_++];
            visited_ = entry.order;
            f(*entry.component);
        }
    }

private:
    struct Entry {
        std::uint64_t order;
        Component* component;  // null: a hole left outside a loop
    };
    // Marks the list as looping from its start, once what changed outside the loop is merged in.
    class Loop {
    public:
        explicit Loop(DispatchList& list);
        ~Loop();
        Loop(const Loop&) = delete;
        Loop& operator=(const Loop&) = delete;

    private:
        DispatchList& list_;
    };

    void merge();
    std::vector<Entry>::iterator find(std::uint64_t order);

    std::vector<Entry> entries_;  // by order; holes only outside a loop
    std::vector<Entry> joined_;   // added outside a loop, merged when the next one starts
    bool holes_ = false;
    bool looping_ = false;
    // While looping: entries_[0, next_) are those up to the order of the component being called.
    std::size_t next_ = 0;
    std::uint64_t visited_ = 0;
};

}  // namespace engine
