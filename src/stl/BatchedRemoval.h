#ifndef DORV_BATCHEDREMOVAL_H
#define DORV_BATCHEDREMOVAL_H

#include <algorithm>
#include <cassert>
#include <vector>

// Takes many elements out of watch lists at once.  Each element leaves two
// lists; the elements are added in the order in which they would have been
// removed one by one, list.findAndRemove(x) (the first equal element is
// overwritten by the last one), and apply() leaves every list exactly as
// that sequence of calls would: the same elements in the same order.
// An element is added once and is held at most once by a list.
//
// Removing one element by one costs a search from the front of each list,
// so a round that takes half of a list costs the square of its length;
// apply() scans each list that loses elements once, when it meets the
// first element that leaves it, and then replays that list's removals in
// the order they were added, following where the last element is moved.
// Besides the elements it keeps only the removals of the list at hand.
//
// An element keeps its rank (the order of addition) from add() until it is
// removed: Rank::set(x, rank) writes it into storage of x that is no
// longer needed, Rank::get(x) reads that storage back from any element of
// the lists.  A rank read is taken only when the element added with that
// rank is the same, so the storage of other elements may hold anything.
template<class T, class Rank>
class BatchedRemoval
{
public:
    // x is to leave the lists a and b (a != b), after the elements added
    // before it.  A list that does not hold x is left as it is.
    void add(T x, unsigned a, unsigned b)
    {
        assert(a != b);
        Rank::set(x, entries.size());
        entries.push_back(Entry{x, {a, b}});
    }
    unsigned size() const { return entries.size(); }
    // Room for n elements (a round that knows about how many it removes
    // need not hold twice that at its peak).
    void reserve(unsigned n) { entries.reserve(n); }
    bool empty() const { return entries.empty(); }
    // The element added rank-th.
    T operator[](unsigned rank) const { return entries[rank].element; }

    // Does the removals; listAt(i) is list i (a WatchedList or Vector), for
    // every i given to add.  The elements stay added (until clear()).
    template<class ListAt>
    void apply(ListAt listAt)
    {
        for(Entry& e : entries)
            for(unsigned side = 0; side < 2; ++side) {
                unsigned list = e.lists[side];
                if(list == NONE) continue;
                replay(listAt(list), list);
                // (Also when the list did not hold the element.)
                e.lists[side] = NONE;
            }
    }
    // Forgets the elements and gives back the room of the last round.
    void clear()
    {
        std::vector<Entry>().swap(entries);
        std::vector<Found>().swap(found);
    }

private:
    static constexpr unsigned NONE = ~0u;
    struct Entry
    {
        T element;
        // NONE once the element has left that list.
        unsigned lists[2];
    };
    struct Found
    {
        unsigned rank;
        unsigned position;
        bool operator<(const Found& other) const { return rank < other.rank; }
    };
    // Whether x was added to leave list.
    bool leaves(T x, unsigned list, unsigned& rank) const
    {
        rank = Rank::get(x);
        if(rank >= entries.size() || entries[rank].element != x) return false;
        const Entry& e = entries[rank];
        return e.lists[0] == list || e.lists[1] == list;
    }
    // Takes out of list every element added to leave it, in rank order.
    template<class List>
    void replay(List& list, unsigned listIndex)
    {
        found.clear();
        unsigned rank;
        for(unsigned i = 0; i < list.size(); ++i)
            if(leaves(list[i], listIndex, rank)) found.push_back(Found{rank, i});
        // Ranks are unique: the order is the order of addition.
        std::sort(found.begin(), found.end());
        for(Found& f : found) {
            unsigned last = list.size() - 1;
            T moved = list[last];
            list[f.position] = moved;
            list.shrink(last);
            Entry& e = entries[f.rank];
            e.lists[e.lists[0] == listIndex ? 0 : 1] = NONE;
            // The last element takes the place; if it leaves later, its
            // removal (ranked after this one) finds it there.
            if(f.position == last || !leaves(moved, listIndex, rank)) continue;
            std::lower_bound(found.begin(), found.end(), Found{rank, 0})->position = f.position;
        }
    }

    std::vector<Entry> entries;
    // The removals of the list being replayed.
    std::vector<Found> found;
};

#endif
