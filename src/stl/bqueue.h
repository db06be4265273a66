/*
 * Keeps the latest maxSize_ values and their sum, so an average needs no scan. initSize must come
 * before push; once the ring is full, each push replaces the oldest value.
 */
#ifndef DORV_BQUEUE_H
#define DORV_BQUEUE_H

#include <cstdint>
#include "stl/Vector.h"

// Fixed-capacity ring buffer with a running sum of its elements.
template<class T>
class bqueue
{
public:
    bqueue() : first(0), last(0), sumOfQueue(0), maxSize_(0), queueSize(0), expComputed(false), exp(0), value(0) {}

    void initSize(int n)
    {
        maxSize_ = n;
        elems.clear();
        for(int i = 0; i < n; ++i) elems.push_back(0);
        first = last = queueSize = 0;
        sumOfQueue = 0;
        exp = 2.0 / (n + 1);
    }

    void push(T x)
    {
        // When full, last equals first, the slot about to be overwritten. With size 3, pushing 1,
        // 2, 3, 4 gives 6 - 1 + 4 = 9.
        if(queueSize == maxSize_) {
            sumOfQueue -= elems[last];
            if(++last == maxSize_) last = 0;
        }
        else
            queueSize++;
        sumOfQueue += x;
        elems[first] = x;
        if(++first == maxSize_) { first = 0; last = 0; }
        expComputed = false;
    }

    bool isValid() const { return queueSize == maxSize_; }
    // Needs at least one element, as it divides by queueSize; the fraction is dropped.
    unsigned getAvg() const { return (unsigned)(sumOfQueue / (uint64_t)queueSize); }
    uint64_t getSum() const { return sumOfQueue; }
    int size() const { return queueSize; }
    int maxSize() const { return maxSize_; }
    // Old elements may stay: they are overwritten before being subtracted.
    void fastClear() { first = 0; last = 0; queueSize = 0; sumOfQueue = 0; }

    Vector<T> elems;
    int first;
    int last;
    uint64_t sumOfQueue;
    int maxSize_;
    int queueSize;
    bool expComputed;
    double exp;
    double value;
};

#endif
