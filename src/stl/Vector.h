#ifndef DORV_VECTOR_H
#define DORV_VECTOR_H

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

// What growable arrays without bound checks share: their storage, sizes
// and the operations that do not allocate.
template<class T>
class ArrayBase
{
public:
    T& operator[](unsigned i) { assert(i < size_); return vector[i]; }
    const T& operator[](unsigned i) const { assert(i < size_); return vector[i]; }
    unsigned size() const { return size_; }
    unsigned capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    void shrink(unsigned n) { assert(n <= size_); size_ = n; }
    // Position of the first element equal to x, or size() when absent.
    unsigned findElement(const T& x) const
    {
        unsigned i = 0;
        while(i < size_ && !(vector[i] == x)) ++i;
        return i;
    }
    bool existElement(const T& x) const { return findElement(x) < size_; }
    // Overwrites the first element equal to x with the last one.
    void findAndRemove(const T& x)
    {
        unsigned i = findElement(x);
        if(i < size_) { vector[i] = vector[size_ - 1]; --size_; }
    }

    T* begin() { return vector; }
    T* end() { return vector + size_; }
    const T* begin() const { return vector; }
    const T* end() const { return vector + size_; }

protected:
    ArrayBase() : vector(nullptr), size_(0), capacity_(0) {}
    ~ArrayBase() {}

    T* vector;
    unsigned size_;
    unsigned capacity_;
};

// Growable array without bound checks.  When full, the capacity grows by
// capacity / 4 * 2 + 2 (0 -> 2 -> 4 -> 8 -> 14 -> 22 ...).
template<class T>
class Vector : public ArrayBase<T>
{
    using ArrayBase<T>::vector;
    using ArrayBase<T>::size_;
    using ArrayBase<T>::capacity_;

public:
    Vector() {}
    Vector(const Vector& other) { initFrom(other); }
    Vector& operator=(const Vector& other)
    {
        if(this != &other) { size_ = 0; initFrom(other); }
        return *this;
    }
    Vector(Vector&& other) noexcept
    {
        vector = other.vector;
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.vector = nullptr;
        other.size_ = other.capacity_ = 0;
    }
    Vector& operator=(Vector&& other) noexcept
    {
        if(this != &other) {
            delete[] vector;
            vector = other.vector;
            size_ = other.size_;
            capacity_ = other.capacity_;
            other.vector = nullptr;
            other.size_ = other.capacity_ = 0;
        }
        return *this;
    }
    ~Vector() { delete[] vector; }

    void push_back(const T& x)
    {
        if(size_ == capacity_) {
            T copy = x;  // x may live in the storage that grow() frees
            grow(capacity_ / 4 * 2 + 2);
            vector[size_++] = copy;
            return;
        }
        vector[size_++] = x;
    }
    void pop_back() { assert(size_ > 0); --size_; }
    T& back() { assert(size_ > 0); return vector[size_ - 1]; }
    const T& back() const { assert(size_ > 0); return vector[size_ - 1]; }
    // Room for exactly n elements when there is less.
    void reserve(unsigned n) { if(capacity_ < n) grow(n - capacity_); }
    // Room for exactly n elements (for the size when that is more): one
    // copy now, none and no slack while the vector then grows to n.
    void setCapacity(unsigned n)
    {
        if(n < size_) n = size_;
        if(capacity_ == n) return;
        T* fresh = n == 0 ? nullptr : new T[n];
        for(unsigned i = 0; i < size_; ++i) fresh[i] = vector[i];
        delete[] vector;
        vector = fresh;
        capacity_ = n;
    }
    // Gives back the room beyond the size.
    void shrinkToFit() { setCapacity(size_); }
    void swap(unsigned i, unsigned j) { T tmp = vector[i]; vector[i] = vector[j]; vector[j] = tmp; }

    // Makes room for at least n elements: the usual growth step, or the
    // shortfall rounded up to an even number when that is larger.
    void resetCapacity(unsigned n)
    {
        if(capacity_ >= n) return;
        unsigned step = capacity_ / 4 * 2 + 2;
        unsigned shortfall = n - capacity_;
        if(shortfall & 1) ++shortfall;
        grow(std::max(step, shortfall));
    }

    void initFrom(const Vector& other)
    {
        resetCapacity(other.size_);
        for(unsigned i = 0; i < other.size_; ++i) vector[i] = other.vector[i];
        size_ = other.size_;
    }

    void clearAndDelete()
    {
        for(unsigned i = 0; i < size_; ++i) delete vector[i];
        size_ = 0;
    }
    template<class Compare>
    void sort(Compare cmp) { std::sort(vector, vector + size_, cmp); }
    template<class Compare>
    void stableSort(Compare cmp) { std::stable_sort(vector, vector + size_, cmp); }

    // Releases the storage (size and capacity become 0).
    void freeMemory() { delete[] vector; vector = nullptr; size_ = capacity_ = 0; }


private:
    void grow(unsigned by)
    {
        T* fresh = new T[capacity_ + by];
        for(unsigned i = 0; i < size_; ++i) fresh[i] = vector[i];
        delete[] vector;
        vector = fresh;
        capacity_ += by;
    }
};

// The same for a std::vector.
template<class T>
void setCapacity(std::vector<T>& v, std::size_t n)
{
    if(n < v.size()) n = v.size();
    if(v.capacity() == n) return;
    std::vector<T> fresh;
    fresh.reserve(n);
    fresh.assign(v.begin(), v.end());
    v.swap(fresh);
}
// Room for exactly n elements when there is less (no slack beyond n).
template<class T>
void reserveExactly(std::vector<T>& v, std::size_t n)
{
    if(v.capacity() < n) setCapacity(v, n);
}

#endif
