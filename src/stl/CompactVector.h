#ifndef DORV_COMPACTVECTOR_H
#define DORV_COMPACTVECTOR_H

#include <cassert>
#include <new>
#include <type_traits>

// A growable array that costs one pointer while it is empty: its size and
// capacity are kept in front of the elements, in the same heap block.  For
// tables of many small lists, most of which stay empty.  It grows as Vector
// does; elements are trivially copyable.
template<class T>
class CompactVector
{
    static_assert(std::is_trivially_copyable<T>::value, "elements are copied as values");

public:
    CompactVector() : block(nullptr) {}
    ~CompactVector() { freeMemory(); }
    CompactVector(const CompactVector&) = delete;
    CompactVector& operator=(const CompactVector&) = delete;

    unsigned size() const { return block == nullptr ? 0 : block->size; }
    unsigned capacity() const { return block == nullptr ? 0 : block->capacity; }
    bool empty() const { return size() == 0; }
    T& operator[](unsigned i) { assert(i < size()); return elements()[i]; }
    const T& operator[](unsigned i) const { assert(i < size()); return elements()[i]; }
    T* begin() { return block == nullptr ? nullptr : elements(); }
    T* end() { return begin() + size(); }
    const T* begin() const { return block == nullptr ? nullptr : elements(); }
    const T* end() const { return begin() + size(); }

    void push_back(const T& x)
    {
        const unsigned n = size();
        if(n == capacity()) {
            const T copy = x;  // x may live in the storage that grow() frees
            grow(capacity() / 4 * 2 + 2 + capacity());
            ::new(elements() + n) T(copy);
        }
        else
            ::new(elements() + n) T(x);
        block->size = n + 1;
    }
    void clear() { if(block != nullptr) block->size = 0; }
    void shrink(unsigned n) { assert(n <= size()); if(block != nullptr) block->size = n; }
    // Releases the storage (size and capacity become 0).
    void freeMemory()
    {
        ::operator delete(block);
        block = nullptr;
    }

private:
    struct Header { unsigned size; unsigned capacity; };
    static_assert(sizeof(Header) % alignof(T) == 0, "the elements stay aligned after the header");

    T* elements() { return reinterpret_cast<T*>(reinterpret_cast<char*>(block) + sizeof(Header)); }
    const T* elements() const { return reinterpret_cast<const T*>(reinterpret_cast<const char*>(block) + sizeof(Header)); }
    void grow(unsigned capacity)
    {
        Header* fresh = static_cast<Header*>(::operator new(sizeof(Header) + capacity * sizeof(T)));
        fresh->size = size();
        fresh->capacity = capacity;
        T* to = reinterpret_cast<T*>(reinterpret_cast<char*>(fresh) + sizeof(Header));
        for(unsigned i = 0; i < fresh->size; ++i) ::new(to + i) T(elements()[i]);
        ::operator delete(block);
        block = fresh;
    }

    Header* block;
};

#endif
