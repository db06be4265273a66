#ifndef DORV_CHUNKPOOL_H
#define DORV_CHUNKPOOL_H

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>
#include "stl/Vector.h"

// Storage for many small arrays: they are cut one after the other from
// large slabs, with no header per array (the heap spends 8 to 16 bytes on
// each block, as much as a short array itself).  Sizes go by classes of
// GRAIN bytes; a freed array waits in the list of its class.  A request
// takes a free chunk of its own class, or else the smallest larger free
// chunk (the rest of it becomes a free chunk of its own), or else new room
// at the end of the last slab.  Arrays larger than LARGEST come from the
// heap.
class ChunkPool
{
public:
    static constexpr std::size_t GRAIN = 8;
    static constexpr std::size_t LARGEST = 2048;
    static constexpr std::size_t SLAB = 64 * 1024;

    ChunkPool() : current(nullptr), used(SLAB)
    {
        for(FreeChunk*& list : freeLists) list = nullptr;
        for(uint64_t& word : nonEmpty) word = 0;
    }
    ~ChunkPool() { release(); }
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    // GRAIN-aligned storage of at least bytes bytes (bytes > 0).
    void* allocate(std::size_t bytes)
    {
        assert(bytes > 0);
        if(bytes > LARGEST) return ::operator new(bytes);
        const std::size_t c = classOf(bytes);
        if(freeLists[c] != nullptr) return pop(c);
        const std::size_t larger = nonEmptyAfter(c);
        if(larger < CLASSES) {
            char* p = static_cast<char*>(pop(larger));
            push(p + c * GRAIN, larger - c);
            return p;
        }
        const std::size_t size = c * GRAIN;
        if(used + size > SLAB) {
            current = static_cast<char*>(::operator new(SLAB));
            slabs.push_back(current);
            used = 0;
        }
        void* p = current + used;
        used += size;
        return p;
    }
    // Gives back what allocate(bytes) returned (null is ignored).
    void deallocate(void* p, std::size_t bytes)
    {
        if(p == nullptr) return;
        if(bytes > LARGEST) {
            ::operator delete(p);
            return;
        }
        push(p, classOf(bytes));
    }
    // Frees every slab at once: what was cut from them must not be read any
    // more (arrays above LARGEST must have been given back one by one).
    void release()
    {
        for(char* slab : slabs) ::operator delete(slab);
        std::vector<char*>().swap(slabs);
        for(FreeChunk*& list : freeLists) list = nullptr;
        for(uint64_t& word : nonEmpty) word = 0;
        current = nullptr;
        used = SLAB;
    }
    // Bytes held in slabs.
    std::size_t slabBytes() const { return slabs.size() * SLAB; }

private:
    struct FreeChunk { FreeChunk* next; };
    static_assert(GRAIN >= sizeof(FreeChunk), "a free chunk holds its link");
    static_assert(SLAB % GRAIN == 0 && LARGEST <= SLAB, "classes fit a slab");
    static std::size_t classOf(std::size_t bytes) { return (bytes + GRAIN - 1) / GRAIN; }
    static constexpr std::size_t CLASSES = LARGEST / GRAIN + 1;
    static constexpr std::size_t WORDS = (CLASSES + 63) / 64;

    void push(void* p, std::size_t c)
    {
        FreeChunk* f = static_cast<FreeChunk*>(p);
        f->next = freeLists[c];
        freeLists[c] = f;
        nonEmpty[c / 64] |= uint64_t(1) << (c % 64);
    }
    void* pop(std::size_t c)
    {
        FreeChunk* f = freeLists[c];
        freeLists[c] = f->next;
        if(freeLists[c] == nullptr) nonEmpty[c / 64] &= ~(uint64_t(1) << (c % 64));
        return f;
    }
    // The smallest class above c with a free chunk, or CLASSES.
    std::size_t nonEmptyAfter(std::size_t c) const
    {
        std::size_t i = c + 1;
        if(i >= CLASSES) return CLASSES;
        std::size_t w = i / 64;
        uint64_t bits = nonEmpty[w] & (~uint64_t(0) << (i % 64));
        while(bits == 0) {
            if(++w == WORDS) return CLASSES;
            bits = nonEmpty[w];
        }
        return w * 64 + __builtin_ctzll(bits);
    }

    std::vector<char*> slabs;
    char* current;
    std::size_t used;
    FreeChunk* freeLists[CLASSES];
    // Bit c: freeLists[c] is not empty.
    uint64_t nonEmpty[WORDS];
};

// A growable array of trivially copyable elements whose storage comes from
// a ChunkPool, handed to every call that may allocate or free it.  It grows
// as Vector does; it frees nothing by itself: its storage goes with
// freeMemory or with the pool.
template<class T>
class PoolVector : public ArrayBase<T>
{
    static_assert(std::is_trivially_copyable<T>::value, "elements are moved as bytes");
    using ArrayBase<T>::vector;
    using ArrayBase<T>::size_;
    using ArrayBase<T>::capacity_;

public:
    PoolVector() {}
    PoolVector(const PoolVector&) = delete;
    PoolVector& operator=(const PoolVector&) = delete;

    void push_back(const T& x, ChunkPool& pool)
    {
        if(size_ == capacity_) {
            T copy = x;  // x may live in the storage that grow() frees
            grow(capacity_ + capacity_ / 4 * 2 + 2, pool);
            vector[size_++] = copy;
            return;
        }
        vector[size_++] = x;
    }
    // Room for exactly n elements when there is less.
    void reserve(unsigned n, ChunkPool& pool) { if(capacity_ < n) grow(n, pool); }
    // Releases the storage (size and capacity become 0).
    void freeMemory(ChunkPool& pool)
    {
        pool.deallocate(vector, std::size_t(capacity_) * sizeof(T));
        vector = nullptr;
        size_ = capacity_ = 0;
    }

private:
    void grow(unsigned capacity, ChunkPool& pool)
    {
        T* fresh = static_cast<T*>(pool.allocate(std::size_t(capacity) * sizeof(T)));
        for(unsigned i = 0; i < size_; ++i) fresh[i] = vector[i];
        pool.deallocate(vector, std::size_t(capacity_) * sizeof(T));
        vector = fresh;
        capacity_ = capacity;
    }

};

#endif
