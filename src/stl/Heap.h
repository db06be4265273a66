#ifndef DORV_HEAP_H
#define DORV_HEAP_H

#include "stl/Vector.h"

// Indexed binary heap of variable numbers.  lt(a, b) true means a comes out
// before b.  indices[v] is the position of v, -1 when v is not in the heap.
template<class Comparator>
class Heap
{
public:
    explicit Heap(const Comparator& c) : lt(c) {}

    static unsigned left(unsigned i) { return 2 * i + 1; }
    static unsigned right(unsigned i) { return 2 * i + 2; }
    static unsigned parent(unsigned i) { return (i - 1) >> 1; }

    unsigned size() const { return heap.size(); }
    bool empty() const { return heap.empty(); }
    bool inHeap(unsigned v) const { return v < indices.size() && indices[v] >= 0; }
    // Heap element at position i.
    unsigned operator[](unsigned i) const { return heap[i]; }

    // Makes the index table cover variable v.
    void growTo(unsigned v) { while(indices.size() <= v) indices.push_back(-1); }

    // Appends v and moves it up; a variable already in the heap is left alone.
    void pushNoCheck(unsigned v)
    {
        growTo(v);
        if(indices[v] >= 0) return;
        indices[v] = heap.size();
        heap.push_back(v);
        percolateUp(indices[v]);
    }
    void push(unsigned v) { pushNoCheck(v); }

    // After v's key improved / worsened.
    void decrease(unsigned v) { if(inHeap(v)) percolateUp(indices[v]); }
    void increase(unsigned v) { if(inHeap(v)) percolateDown(indices[v]); }

    // The first element; 0 (the dummy variable) for an empty heap.
    unsigned top() const { return heap.empty() ? 0 : heap[0]; }

    // Takes out and returns the first element; 0 for an empty heap.
    unsigned removeMin()
    {
        if(heap.empty()) return 0;
        unsigned x = heap[0];
        heap[0] = heap.back();
        indices[heap[0]] = 0;
        indices[x] = -1;
        heap.pop_back();
        if(heap.size() > 1) percolateDown(0);
        return x;
    }

    void clear()
    {
        for(unsigned i = 0; i < heap.size(); ++i) indices[heap[i]] = -1;
        heap.clear();
    }

    void percolateUp(unsigned i)
    {
        unsigned x = heap[i];
        while(i != 0 && lt(x, heap[parent(i)])) {
            heap[i] = heap[parent(i)];
            indices[heap[i]] = i;
            i = parent(i);
        }
        heap[i] = x;
        indices[x] = i;
    }

    void percolateDown(unsigned i)
    {
        unsigned x = heap[i];
        while(left(i) < heap.size()) {
            unsigned child = (right(i) < heap.size() && lt(heap[right(i)], heap[left(i)])) ? right(i) : left(i);
            if(!lt(heap[child], x)) break;
            heap[i] = heap[child];
            indices[heap[i]] = i;
            i = child;
        }
        heap[i] = x;
        indices[x] = i;
    }

    Vector<unsigned> heap;
    Vector<int> indices;
    Comparator lt;
};

#endif
