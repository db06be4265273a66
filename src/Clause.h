#ifndef DORV_CLAUSE_H
#define DORV_CLAUSE_H

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <utility>
#include <vector>
#include "Reason.h"
#include "stl/ChunkPool.h"
#include "stl/Vector.h"

// A disjunction of literals.  Once attached, positions 0 and 1 are the
// watched literals; as a reason the clause explains its literal at position
// 0.  Input clauses keep a 64-bit signature of their variables, learned ones
// an activity in the same storage.
//
// Layout: after the virtual-table pointer come the size and the room, then
// the literals inline, then the fields the watch walk never reads
// (signature or activity, flags, LBD).  The walk thus reads one block that
// starts 16 bytes into the object.  A clause made by create() has room for
// its reserve of literals inline (a binary clause takes 40 bytes); a clause
// that outgrows its inline room moves its literals to the heap and keeps the
// pointer in the first inline bytes, the capacity in front of the heap
// array.  Clauses made by the constructors have room for two literals
// inline.
//
// A narrow clause keeps its inline literals in 16 bits each, as their table
// index (2 * variable + sign): only literals of variables below
// NARROW_VARIABLES without flags fit (see fitsNarrow), so a literal read
// back is the one written.  The room is counted in 16-bit units whatever
// the width, so the cold fields stay in place when a narrow clause widens;
// it widens as it moves to the heap (heap literals are always 32-bit), when
// it outgrows its room or is given a literal that does not fit.  Literals
// are therefore read and written through the accessors only.
class ClauseArena;

class Clause : public Reason
{
public:
    enum Width { WIDE, NARROW };
    static constexpr Var NARROW_VARIABLES = 1u << 15;
    // The most literals a clause keeps inline (its room is counted in a
    // 28-bit field of 16-bit units); longer ones keep them on the heap.
    static constexpr unsigned MAX_INLINE = 1u << 26;

    Clause() : Clause(MIN_ROOM, Inline()) {}
    // An empty clause with room for reserve literals (rounded up to even).
    explicit Clause(unsigned reserve) : Clause(MIN_ROOM, Inline())
    {
        if(reserve & 1) ++reserve;
        if(reserve > MIN_INLINE) spill(reserve);
    }
    ~Clause() override
    {
        if(onHeap_) freeHeapArray(heap().literals);
    }
    Clause(const Clause& other) : Clause(MIN_ROOM, Inline()) { *this = other; }
    Clause& operator=(const Clause& other)
    {
        if(this == &other) return *this;
        size_ = 0;
        reserve(other.size_);
        for(unsigned i = 0; i < other.size_; ++i) pushLiteral(other[i]);
        cold() = other.cold();
        return *this;
    }

    // A clause on the heap with its first reserve literals (rounded up to
    // even, at least two) inline.  Release with destroy.
    static Clause* create(unsigned reserve)
    {
        reserve = roundedReserve(reserve);
        void* memory = ::operator new(bytesFor(2 * reserve));
        return ::new(memory) Clause(2 * reserve, Inline());
    }
    // The same in storage of the clause pool, without the heap's 8 to 24
    // bytes per block: for the clauses of a formula as it is read, which
    // may be millions.  Release with destroy.
    static Clause* createPooled(unsigned reserve)
    {
        reserve = roundedReserve(reserve);
        Clause* c = ::new(pool().allocate(bytesFor(2 * reserve))) Clause(2 * reserve, Inline());
        c->pooled_ = 1;
        return c;
    }
    // A clause with room for capacity literals inline (at least two,
    // rounded up to even; narrow: at least four, rounded up to a multiple
    // of four), in the arena's storage.  Release with destroy.
    static Clause* createIn(ClauseArena& arena, unsigned capacity, Width width = WIDE);
    // Releases a clause of any kind (null is ignored): one from
    // createPooled() gives its storage back to the pool, an arena clause is
    // destroyed by its arena, which keeps the storage until the next
    // compaction, and the others are deleted.
    static void destroy(Clause* c);
    // Whether lit can be kept in a narrow clause.
    static bool fitsNarrow(Literal lit)
    {
        return lit.getVariable() < NARROW_VARIABLES && !lit.isRelevantForDependencyGraph() && !lit.isToBeRemoved();
    }
    // Whether every literal of the clause can be kept in a narrow clause.
    bool literalsFitNarrow() const
    {
        if(narrow_) return true;
        const Literal* l = wideLiterals();
        for(unsigned i = 0; i < size_; ++i)
            if(!fitsNarrow(l[i])) return false;
        return true;
    }
    // Rewrites inline literals in 16 bits, in place, when they all fit
    // (the room and the cold fields stay as they are); whether the clause
    // is narrow.
    bool makeNarrow()
    {
        if(narrow_) return true;
        if(onHeap_ || !literalsFitNarrow()) return false;
        for(unsigned i = 0; i < size_; ++i) {
            uint16_t index = inlineLiterals()[i].getIndex();
            std::memcpy(tail() + i * sizeof(uint16_t), &index, sizeof(index));
        }
        narrow_ = 1;
        return true;
    }
    // A clause from create() is larger than the object: its storage goes
    // back unsized.  Both are always inlined, so that the compiler sees the
    // global allocation and deallocation as a pair.
    __attribute__((always_inline)) static void* operator new(std::size_t size) { return ::operator new(size); }
    __attribute__((always_inline)) static void operator delete(void* p) { ::operator delete(p); }
    bool isInArena() const { return inArena_; }
    bool isNarrow() const { return narrow_; }
    // Bytes of the object with its inline literals and cold fields.
    std::size_t storageBytes() const { return bytesFor(inlineRoom_); }
    // Bytes of the object once its inline room is cut to its literals (to
    // the heap pointer when they live on the heap).
    std::size_t compactedBytes() const { return bytesFor(compactedRoom()); }
    // Moves the arena clause c to the storage at to (compactedBytes() of
    // it, which may overlap c's own): its literals and cold fields are kept
    // in scratch, c is destroyed, and the clause is constructed anew at to
    // with the inline room of its literals.  Returns the clause there.
    static Clause* moveTo(Clause* c, void* to, Vector<Literal>& scratch)
    {
        const unsigned room = c->compactedRoom();
        const bool narrow = c->narrow_;
        const Cold cold = c->cold();
        scratch.clear();
        for(unsigned i = 0; i < c->size_; ++i) scratch.push_back((*c)[i]);
        c->~Clause();
        Clause* moved = ::new(to) Clause(room, Inline());
        moved->inArena_ = 1;
        moved->narrow_ = narrow;
        for(unsigned i = 0; i < scratch.size(); ++i) moved->pushLiteral(scratch[i]);
        moved->cold() = cold;
        return moved;
    }

    unsigned size() const { return size_; }
    // By value (const, so that an assignment to it does not compile):
    // write with set().
    const Literal operator[](unsigned i) const
    {
        assert(i < size_);
        return narrow_ ? Literal::createFromIndex(narrowLiterals()[i]) : wideLiterals()[i];
    }
    Literal getAt(unsigned i) const { return (*this)[i]; }
    void set(unsigned i, Literal lit)
    {
        assert(i < size_);
        if(narrow_) {
            if(fitsNarrow(lit)) { narrowLiterals()[i] = lit.getIndex(); return; }
            spill(capacity());
        }
        wideLiterals()[i] = lit;
    }
    // Position of the first occurrence of lit, or size() when absent.
    unsigned findElement(Literal lit) const
    {
        if(!narrow_) return std::find(wideLiterals(), wideLiterals() + size_, lit) - wideLiterals();
        if(lit.getVariable() >= NARROW_VARIABLES) return size_;
        const uint16_t* l = narrowLiterals();
        return std::find(l, l + size_, uint16_t(lit.getIndex())) - l;
    }
    unsigned capacity() const { return onHeap_ ? heapCapacity(heap().literals) : narrow_ ? inlineRoom_ : inlineRoom_ / 2; }
    void reserve(unsigned n) { if(capacity() < n) spill(n); }

    void addLiteral(Literal lit)
    {
        pushLiteral(lit);
        if(!cold().clauseData.learned) cold().signature_act.signature |= signatureBit(lit);
    }
    // Appends without touching the signature.
    void pushLiteral(Literal lit)
    {
        if(narrow_) {
            if(size_ < inlineRoom_ && fitsNarrow(lit)) { narrowLiterals()[size_++] = lit.getIndex(); return; }
            spill(size_ < inlineRoom_ ? capacity() : grownCapacity());
        }
        else if(size_ == capacity())
            spill(grownCapacity());
        wideLiterals()[size_++] = lit;
    }
    // Drops literal i: the last literal takes its place.
    void removeLiteral(unsigned i)
    {
        assert(i < size_);
        if(narrow_) narrowLiterals()[i] = narrowLiterals()[size_ - 1];
        else wideLiterals()[i] = wideLiterals()[size_ - 1];
        --size_;
    }
    void removeLastLiteral() { assert(size_ > 0); --size_; }
    void swapLiterals(unsigned i, unsigned j)
    {
        assert(i < size_ && j < size_);
        if(narrow_) std::swap(narrowLiterals()[i], narrowLiterals()[j]);
        else std::swap(wideLiterals()[i], wideLiterals()[j]);
    }
    void shrink(unsigned n) { assert(n <= size_); size_ = n; }
    bool contains(Literal lit) const { return findElement(lit) < size_; }

    // The literals for the watch walk: 16-bit table indices of a narrow
    // clause, or the 32-bit literals of a wide one.
    uint16_t* narrowLiterals() { assert(narrow_); return reinterpret_cast<uint16_t*>(tail()); }
    const uint16_t* narrowLiterals() const { assert(narrow_); return reinterpret_cast<const uint16_t*>(tail()); }
    Literal* wideLiterals() { assert(!narrow_); return onHeap_ ? heap().literals : inlineLiterals(); }
    const Literal* wideLiterals() const { assert(!narrow_); return onHeap_ ? heap().literals : inlineLiterals(); }

    bool isLearned() const override { return cold().clauseData.learned; }
    // A learned clause keeps an activity, never signature bits: it starts at 0.
    void setLearned() { cold().clauseData.learned = 1; cold().signature_act.act = 0.0; }
    void setOriginal() { cold().clauseData.learned = 0; }

    unsigned lbd() const { return cold().lbd_; }
    void setLbd(unsigned n) { cold().lbd_ = n; }
    bool canBeDeleted() const { return cold().canBeDeleted_; }
    void setCanBeDeleted(bool b) { cold().canBeDeleted_ = b; }

    Activity activity() const { return cold().signature_act.act; }
    Activity& activity() { return cold().signature_act.act; }
    void setActivity(Activity a) { cold().signature_act.act = a; }

    unsigned getPositionInSolver() const { return cold().clauseData.positionInSolver; }
    void setPositionInSolver(unsigned i) { cold().clauseData.positionInSolver = i; }

    static uint64_t signatureBit(Literal lit) { return uint64_t(1) << ((lit.getVariable() - 1) & 63); }
    void recomputeSignature()
    {
        if(cold().clauseData.learned) return;
        uint64_t signature = 0;
        for(unsigned i = 0; i < size_; ++i) signature |= signatureBit((*this)[i]);
        cold().signature_act.signature = signature;
    }
    uint64_t getSignature() const { return cold().signature_act.signature; }

    bool isInQueue() const { return cold().clauseData.inQueue; }
    void setInQueue() { cold().clauseData.inQueue = 1; }
    void resetInQueue() { cold().clauseData.inQueue = 0; }

    // The first literal moves to the end and position 0 becomes null.
    void markAsDeleted() { Literal first = (*this)[0]; pushLiteral(first); set(0, Literal::null); }
    bool hasBeenDeleted() const { return size_ > 0 && (*this)[0] == Literal::null; }

    // Sorts by variable, drops false and repeated literals; true when the
    // clause is satisfied or a tautology (then it is left as it was, apart
    // from the order).  An emptied clause returns false and is empty.  With
    // levelZeroOnly, only what is assigned at level 0 counts as true or false.
    bool removeDuplicatesAndFalseAndCheckIfTautological(const Solver& solver, bool levelZeroOnly = false);

    void onLearning(const Solver& solver, Learning* learning, Literal lit) override;
    bool onNavigatingLiteralForAllMarked(const Solver& solver, Learning* learning, Literal lit) override;
    std::ostream& print(std::ostream& out) const override;
    void onNavigatingForUnsatCore(const Solver& solver, std::vector<unsigned>& visited, unsigned numberOfCalls, Literal lit) override;

private:
    // The storage of every clause made by createPooled(), in the whole
    // process; a released clause's storage waits there for one of its size.
    // Never freed, as clauses may be released up to the very end.
    static ChunkPool& pool()
    {
        static ChunkPool* clauses = new ChunkPool();
        return *clauses;
    }
    static constexpr unsigned MIN_INLINE = 2;
    // A reserve beyond MAX_INLINE starts with the least room: its literals
    // move to the heap as they come.
    static unsigned roundedReserve(unsigned reserve)
    {
        if(reserve >= MAX_INLINE) return MIN_INLINE;
        if(reserve & 1) ++reserve;
        if(reserve < MIN_INLINE) reserve = MIN_INLINE;
        return reserve;
    }
    // The room of MIN_INLINE wide literals, in 16-bit units.
    static constexpr unsigned MIN_ROOM = 2 * MIN_INLINE;
    struct Inline {};
    // Where the literals live once they outgrew the inline room; the array
    // is preceded by its capacity (in the room of two literals).
    struct Heap { Literal* literals; };
    static Literal* newHeapArray(unsigned capacity)
    {
        Literal* base = static_cast<Literal*>(::operator new((capacity + 2) * sizeof(Literal)));
        *reinterpret_cast<unsigned*>(base) = capacity;
        for(unsigned i = 0; i < capacity; ++i) ::new(base + 2 + i) Literal();
        return base + 2;
    }
    static void freeHeapArray(Literal* literals) { ::operator delete(literals - 2); }
    static unsigned heapCapacity(const Literal* literals) { return *reinterpret_cast<const unsigned*>(literals - 2); }
    // The fields the watch walk does not read.
    struct Cold
    {
        union SignatureAct { uint64_t signature; Activity act; } signature_act;
        struct { unsigned inQueue : 1; unsigned learned : 1; unsigned positionInSolver : 30; } clauseData;
        unsigned lbd_ : 31;
        unsigned canBeDeleted_ : 1;
    };
    static_assert(sizeof(Heap) <= MIN_ROOM * sizeof(uint16_t), "the heap record fits in the inline room");
    static_assert(sizeof(Literal) == sizeof(unsigned), "a heap array's capacity takes the room of literals");

    static std::size_t headerBytes() { return sizeof(Clause) - sizeof(tail_); }
    // room in 16-bit units, a multiple of four.
    static std::size_t bytesFor(unsigned room) { return headerBytes() + room * sizeof(uint16_t) + sizeof(Cold); }
    unsigned compactedRoom() const
    {
        if(onHeap_) return MIN_ROOM;
        if(narrow_) return size_ <= MIN_ROOM ? MIN_ROOM : (size_ + 3) & ~3u;
        if(size_ <= MIN_INLINE) return MIN_ROOM;
        return 2 * (size_ + (size_ & 1));
    }
    unsigned grownCapacity() const { return capacity() / 4 * 2 + 2 + capacity(); }

    // The object lies at the start of bytesFor(room) bytes.
    Clause(unsigned room, Inline) : size_(0), inlineRoom_(room), onHeap_(0), inArena_(0), narrow_(0), pooled_(0)
    {
        Cold* c = ::new(coldAddress()) Cold;
        c->signature_act.signature = 0;
        c->clauseData.inQueue = 0;
        c->clauseData.learned = 0;
        c->clauseData.positionInSolver = 0;
        c->lbd_ = 0;
        c->canBeDeleted_ = 1;
    }

    // The storage from tail_ on, as a plain pointer: a clause's inline room
    // and cold fields may reach past the end of tail_ (into the storage
    // allocated with the object), so they are never addressed through the
    // array itself.
    unsigned char* tail() { return tail_; }
    const unsigned char* tail() const { return tail_; }
    Literal* inlineLiterals() { return reinterpret_cast<Literal*>(tail()); }
    const Literal* inlineLiterals() const { return reinterpret_cast<const Literal*>(tail()); }
    Heap& heap() { return *reinterpret_cast<Heap*>(tail()); }
    const Heap& heap() const { return *reinterpret_cast<const Heap*>(tail()); }
    void* coldAddress() { return tail() + inlineRoom_ * sizeof(uint16_t); }
    Cold& cold() { return *reinterpret_cast<Cold*>(coldAddress()); }
    const Cold& cold() const { return *reinterpret_cast<const Cold*>(tail() + inlineRoom_ * sizeof(uint16_t)); }

    // Moves the literals to a heap array of the given capacity (32-bit
    // literals: a narrow clause widens).
    void spill(unsigned newCapacity)
    {
        assert(newCapacity >= size_);
        Literal* fresh = newHeapArray(newCapacity);
        for(unsigned i = 0; i < size_; ++i) fresh[i] = (*this)[i];
        if(onHeap_) freeHeapArray(heap().literals);
        onHeap_ = 1;
        narrow_ = 0;
        heap().literals = fresh;
    }

    unsigned size_;
    // The inline room in 16-bit units.
    unsigned inlineRoom_ : 28;
    unsigned onHeap_ : 1;
    unsigned inArena_ : 1;
    unsigned narrow_ : 1;
    // Made by createPooled(): the storage belongs to the pool.
    unsigned pooled_ : 1;
    // The inline literals, then the cold fields; a clause from create()
    // extends past the end of the object.
    alignas(8) unsigned char tail_[MIN_ROOM * sizeof(uint16_t) + sizeof(Cold)];
};

static_assert(sizeof(Literal) * 2 % 8 == 0, "the cold fields stay aligned");

// Storage of learned clauses: they are placed one after the other in large
// blocks, so that the watch walk finds them packed.  A destroyed clause
// leaves its storage unused; Solver::compactLearnedClauses slides the live
// ones down over the gaps (in storage order) and keeps the blocks left empty
// for new clauses.
class ClauseArena
{
public:
    ClauseArena() {}
    ~ClauseArena() { release(); }
    ClauseArena(const ClauseArena&) = delete;
    ClauseArena& operator=(const ClauseArena&) = delete;

    // Ends the life of a clause made in this arena (its storage stays).
    static void destroy(Clause* c) { c->~Clause(); }

    // Eight-byte aligned storage; bytes is a multiple of eight.
    void* allocate(std::size_t bytes)
    {
        if(blocks.empty() || blocks.back().used + bytes > blocks.back().capacity) addBlock(bytes);
        Block& b = blocks.back();
        void* p = b.begin + b.used;
        b.used += bytes;
        allocated += bytes;
        return p;
    }
    // Whether p lies in the used part of a block (binary search over the
    // blocks by address; the index is built by indexBlocks).
    bool contains(const void* p) const
    {
        const Range* r = rangeOf(p);
        return r != nullptr && std::less<const char*>()(static_cast<const char*>(p), r->end);
    }
    // Whether a, which contains() must know, lies before b in storage
    // order (block, then offset).
    bool storedBefore(const void* a, const void* b) const
    {
        const Range* ra = rangeOf(a);
        const Range* rb = rangeOf(b);
        if(ra->block != rb->block) return ra->block < rb->block;
        return std::less<const void*>()(a, b);
    }
    std::size_t bytesAllocated() const { return allocated; }
    // Builds the address index of the blocks (before contains).
    void indexBlocks()
    {
        std::vector<unsigned> order(blocks.size());
        for(unsigned i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [this](unsigned a, unsigned b) { return std::less<const char*>()(blocks[a].begin, blocks[b].begin); });
        byAddress.clear();
        for(unsigned i : order) byAddress.push_back(Range{blocks[i].begin, blocks[i].begin + blocks[i].used, i});
    }

    // Compaction: the live clauses are handed to destinationFor in storage
    // order (block, then address); each gets a place at or before its own.
    // Until endCompaction, contains() still answers for the old places.
    void startCompaction() { cursorBlock = 0; cursorUsed = 0; allocated = 0; compactedUsed.assign(blocks.size(), 0); }
    // The block of the last place handed out.
    unsigned destinationBlock() const { return cursorBlock; }
    void* destinationFor(std::size_t bytes)
    {
        while(cursorUsed + bytes > blocks[cursorBlock].capacity) {
            compactedUsed[cursorBlock] = cursorUsed;
            ++cursorBlock;
            cursorUsed = 0;
        }
        void* p = blocks[cursorBlock].begin + cursorUsed;
        cursorUsed += bytes;
        allocated += bytes;
        return p;
    }
    // The blocks after the last one used are kept aside for the next
    // clauses (freeing them would leave holes in the heap that blocks of
    // other sizes cannot use).
    void endCompaction()
    {
        if(blocks.empty()) return;
        compactedUsed[cursorBlock] = cursorUsed;
        for(unsigned i = 0; i <= cursorBlock; ++i) blocks[i].used = compactedUsed[i];
        for(unsigned i = cursorBlock + 1; i < blocks.size(); ++i) spare.push_back(blocks[i]);
        blocks.resize(cursorBlock + 1);
    }
    void release()
    {
        for(Block& b : blocks) ::operator delete(b.begin);
        for(Block& b : spare) ::operator delete(b.begin);
        blocks.clear();
        spare.clear();
        allocated = 0;
    }

private:
    struct Block { char* begin; std::size_t used; std::size_t capacity; };
    struct Range { const char* begin; const char* end; unsigned block; };
    // The block range whose start is the last one at or before p, or null.
    const Range* rangeOf(const void* p) const
    {
        const char* c = static_cast<const char*>(p);
        auto it = std::upper_bound(byAddress.begin(), byAddress.end(), c,
                                   [](const char* x, const Range& r) { return std::less<const char*>()(x, r.begin); });
        if(it == byAddress.begin()) return nullptr;
        return &*--it;
    }
    void addBlock(std::size_t atLeast)
    {
        for(unsigned i = spare.size(); i-- > 0;)
            if(spare[i].capacity >= atLeast) {
                Block b = spare[i];
                spare.erase(spare.begin() + i);
                b.used = 0;
                blocks.push_back(b);
                return;
            }
        // At most 1 MB, below the size the kernel backs with huge pages (a
        // huge page would be resident as a whole as soon as it is touched).
        std::size_t capacity = blocks.empty() ? (std::size_t)1 << 16 : blocks.back().capacity * 2;
        if(capacity > ((std::size_t)1 << 20)) capacity = (std::size_t)1 << 20;
        if(capacity < atLeast) capacity = atLeast;
        blocks.push_back(Block{static_cast<char*>(::operator new(capacity)), 0, capacity});
    }

    std::vector<Block> blocks;
    std::vector<Block> spare;
    std::vector<Range> byAddress;
    std::size_t allocated = 0;
    unsigned cursorBlock = 0;
    std::size_t cursorUsed = 0;
    std::vector<std::size_t> compactedUsed;
};

inline Clause* Clause::createIn(ClauseArena& arena, unsigned capacity, Width width)
{
    unsigned room;
    if(width == NARROW) room = capacity <= MIN_ROOM ? MIN_ROOM : (capacity + 3) & ~3u;
    else room = capacity <= MIN_INLINE ? MIN_ROOM : 2 * (capacity + (capacity & 1));
    Clause* c = ::new(arena.allocate(bytesFor(room))) Clause(room, Inline());
    c->inArena_ = 1;
    c->narrow_ = width == NARROW;
    return c;
}

inline void Clause::destroy(Clause* c)
{
    if(c == nullptr) return;
    if(c->inArena_) ClauseArena::destroy(c);
    else if(c->pooled_) {
        const std::size_t bytes = c->storageBytes();
        c->~Clause();
        pool().deallocate(c, bytes);
    }
    else delete c;
}

inline std::ostream& operator<<(std::ostream& out, const Clause& c) { return c.print(out); }

#endif
