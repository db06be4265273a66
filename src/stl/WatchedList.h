#ifndef DORV_WATCHEDLIST_H
#define DORV_WATCHEDLIST_H

#include "stl/Vector.h"

// A Vector whose removal swaps the last element in: order is not kept.
template<class T>
class WatchedList : public Vector<T>
{
public:
    void add(const T& x) { this->push_back(x); }
    void remove(unsigned i)
    {
        assert(i < this->size_);
        this->vector[i] = this->vector[this->size_ - 1];
        --this->size_;
    }
    // Removes the first occurrence of x, if any.
    void removeElement(const T& x) { this->findAndRemove(x); }
};

#endif
