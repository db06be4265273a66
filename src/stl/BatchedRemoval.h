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
// apply() scans each list that loses elements once, up to its last such
// element, and then replays that list's removals in the order they were
// added, following where the last element is moved.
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
    bool empty() const { return entries.empty(); }
    // The element added rank-th.
    T operator[](unsigned rank) const { return entries[rank].element; }

    // Does the removals; listAt(i) is list i (a WatchedList or Vector), for
    // every i given to add.  The elements stay added (until clear()).
    template<class ListAt>
    void apply(ListAt listAt)
    {
        groupByList();
        for(unsigned start = 0, end; start < byList.size(); start = end) {
            unsigned list = listOf(byList[start]);
            for(end = start + 1; end < byList.size() && listOf(byList[end]) == list;) ++end;
            replay(listAt(list), list, start, end);
        }
    }
    // Forgets the elements and gives back the room of the last round.
    void clear()
    {
        std::vector<Entry>().swap(entries);
        std::vector<unsigned>().swap(position);
        std::vector<unsigned>().swap(byList);
    }

private:
    static constexpr unsigned NONE = ~0u;
    struct Entry
    {
        T element;
        unsigned lists[2];
    };
    // The rank of x, or NONE when x was not added.
    unsigned rankOf(T x) const
    {
        unsigned rank = Rank::get(x);
        return rank < entries.size() && entries[rank].element == x ? rank : NONE;
    }
    // The code of the removal of entry rank from list (2 * rank + which of
    // its two lists), or NONE when it does not leave that list.
    unsigned codeOf(unsigned rank, unsigned list) const
    {
        if(rank == NONE) return NONE;
        const Entry& e = entries[rank];
        if(e.lists[0] == list) return 2 * rank;
        if(e.lists[1] == list) return 2 * rank + 1;
        return NONE;
    }
    unsigned listOf(unsigned code) const { return entries[code / 2].lists[code % 2]; }
    // byList gets the removal codes grouped by list, each group in the
    // order of addition.
    void groupByList()
    {
        byList.resize(2 * entries.size());
        for(unsigned code = 0; code < byList.size(); ++code) byList[code] = code;
        std::stable_sort(byList.begin(), byList.end(), [this](unsigned a, unsigned b) { return listOf(a) < listOf(b); });
        position.assign(2 * entries.size(), NONE);
    }
    template<class List>
    void replay(List& list, unsigned listIndex, unsigned start, unsigned end)
    {
        // Where the elements to remove are now (scanning stops once all are found).
        unsigned toFind = end - start;
        for(unsigned i = 0; i < list.size() && toFind > 0; ++i) {
            unsigned code = codeOf(rankOf(list[i]), listIndex);
            if(code == NONE || position[code] != NONE) continue;
            position[code] = i;
            --toFind;
        }
        for(unsigned j = start; j < end; ++j) {
            unsigned p = position[byList[j]];
            if(p == NONE) continue;
            unsigned last = list.size() - 1;
            T moved = list[last];
            list[p] = moved;
            list.shrink(last);
            if(p == last) continue;
            unsigned code = codeOf(rankOf(moved), listIndex);
            if(code != NONE && position[code] == last) position[code] = p;
        }
    }

    std::vector<Entry> entries;
    // By removal code (2 * rank + which of its two lists): where the element
    // is in that list, NONE until it is found.
    std::vector<unsigned> position;
    std::vector<unsigned> byList;
};

#endif
