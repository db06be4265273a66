#ifndef DORV_PAGEDTABLE_H
#define DORV_PAGEDTABLE_H

#include <vector>

// A table that only grows, kept in pages of 2^SHIFT elements: growing never
// moves an element (so the table does not need twice its size while it
// grows), and an element is found through the small array of pages.
template<class T, unsigned SHIFT>
class PagedTable
{
public:
    PagedTable() : size_(0) {}
    ~PagedTable() { for(T* page : pages) delete[] page; }
    PagedTable(const PagedTable&) = delete;
    PagedTable& operator=(const PagedTable&) = delete;

    T& operator[](unsigned i) { return pages[i >> SHIFT][i & MASK]; }
    const T& operator[](unsigned i) const { return pages[i >> SHIFT][i & MASK]; }
    unsigned size() const { return size_; }

    // Appends n default elements (only counted once the table is released).
    void grow(unsigned n)
    {
        size_ += n;
        if(released) return;
        while(pages.size() << SHIFT < size_) pages.push_back(new T[PAGE]);
    }
    // Frees every element for good: the table must not be read any more.
    void release()
    {
        for(T* page : pages) delete[] page;
        pages.clear();
        pages.shrink_to_fit();
        released = true;
    }
    bool isReleased() const { return released; }

private:
    static constexpr unsigned PAGE = 1u << SHIFT;
    static constexpr unsigned MASK = PAGE - 1;
    std::vector<T*> pages;
    unsigned size_;
    bool released = false;
};

#endif
