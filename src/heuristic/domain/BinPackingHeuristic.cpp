#include "heuristic/domain/BinPackingHeuristic.h"

#include <cstdlib>
#include <iostream>
#include "Solver.h"
#include "heuristic/domain/HeuristicFactories.h"
#include "heuristic/domain/HeuristicUtil.h"
#include "util/VariableNames.h"

BinPackingHeuristic::BinPackingHeuristic(Solver& s)
    : ProblemHeuristic(s), current(0), nrOfBins(0), maxBinSize(0), backtracks(0), coherent(true),
      backtrackRequested(false), inputCorrect(true)
{
}

BinPackingHeuristic::~BinPackingHeuristic() { clearRecords(); }

// The three lists own their objects; the pointers inside items and bins only share them, so each
// record is deleted once, through itemToBins.
void BinPackingHeuristic::clearRecords()
{
    for(Item* item : items) delete item;
    for(Bin* bin : bins) delete bin;
    for(Item2Bin* record : itemToBins) delete record;
    items.clear();
    bins.clear();
    itemToBins.clear();
}

BinPackingHeuristic::Item* BinPackingHeuristic::findItem(const std::string& name) const
{
    for(Item* item : items)
        if(item->name == name) return item;
    return nullptr;
}

BinPackingHeuristic::Bin* BinPackingHeuristic::findBin(const std::string& name) const
{
    for(Bin* bin : bins)
        if(bin->name == name) return bin;
    return nullptr;
}

void BinPackingHeuristic::processVariable(Var v)
{
    std::string name = HeuristicUtil::removeBlanks(VariableNames::getName(v));
    std::string first, second;
    if(name.rfind("nrofbins(", 0) == 0) {
        HeuristicUtil::getName(name, &first);
        check.readCount(name, first, 10, &nrOfBins, &binsGiven);
    }
    else if(name.rfind("maxbinsize(", 0) == 0) {
        HeuristicUtil::getName(name, &first);
        check.readCount(name, first, 10, &maxBinSize, &capacityGiven);
    }
    else if(name.rfind("size(", 0) == 0) {
        HeuristicUtil::getName(name, &first, &second);
        unsigned value = check.readValue(name, second, 10);
        if(value > 2147483647u) check.reject(name + " gives a size above 2147483647");
        // The mask keeps the conversion to int in range even for a value just rejected.
        int size = static_cast<int>(value & 2147483647u);
        Item* item = findItem(first);
        if(item == nullptr) {
            item = new Item;
            item->name = first;
            // An item may be met first through its size or through a placement, so both branches
            // create it on demand.
            items.push_back(item);
        }
        else if(item->sized && item->size != size)
            check.reject(name + " contradicts an earlier size of the item");
        item->size = size;
        item->sized = true;
    }
    else if(name.rfind("vertex_bin(", 0) == 0) {
        HeuristicUtil::getName(name, &first, &second);
        // The size stays 0 until onFinishedParsing() fills it in, because the size atom may come
        // after this one.
        Item2Bin* record = new Item2Bin{v, second, first, 0};
        itemToBins.push_back(record);
        Bin* bin = findBin(second);
        if(bin == nullptr) {
            bin = new Bin;
            bin->name = second;
            bins.push_back(bin);
        }
        bin->itemToBins.push_back(record);
        Item* item = findItem(first);
        if(item == nullptr) {
            item = new Item;
            item->name = first;
            items.push_back(item);
        }
        // These three lists run in parallel: index i means the same placement in each, and chosen
        // is such an index.
        item->itemToBins.push_back(record);
        item->bins.push_back(bin);
        item->tried.push_back(false);
    }
}

void BinPackingHeuristic::onFinishedParsing()
{
    for(Var v : variables)
        if(!VariableNames::isHidden(v)) processVariable(v);

    if(!inputCorrect || bins.empty() || items.empty() || itemToBins.empty()) {
        inputCorrect = false;
        return;
    }
    // Values it cannot use: the heuristic keeps nothing, so that it has no
    // item to place.
    if(check.report()) {
        inputCorrect = false;
        clearRecords();
        return;
    }
    uint64_t total = 0;
    for(Item* item : items) {
        for(Item2Bin* record : itemToBins)
            if(record->item == item->name) record->size = item->size;
        total += static_cast<uint64_t>(item->size);
    }
    // Computed in 64 bits so that the product cannot wrap. Three bins of 10 hold 30, so a total of
    // 31 ends the search before it starts.
    if(static_cast<uint64_t>(maxBinSize) * nrOfBins < total) {
        coherent = false;
        return;
    }
    // Largest first.
    HeuristicUtil::quicksortDescending(items, 0, items.size(), [](const Item* item) { return item->size; });
}

// The items after k lose their flags, up to and including the first one that
// had none set (the items behind it cannot have been tried since).
void BinPackingHeuristic::clearFollowingFlags(unsigned k)
{
    for(unsigned j = k + 1; j < items.size(); ++j) {
        Item& item = *items[j];
        if(item.itemToBins.empty()) return;
        bool hadFlag = false;
        for(unsigned i = 0; i < item.tried.size(); ++i) {
            if(item.tried[i]) hadFlag = true;
            item.tried[i] = false;
        }
        if(!hadFlag) return;
    }
}

uint64_t BinPackingHeuristic::contentOf(const Bin& bin) const
{
    // Summed afresh from the current assignment, so no counter has to be corrected when the solver
    // unrolls.
    uint64_t content = 0;
    for(const Item2Bin* record : bin.itemToBins)
        if(solver.isTrue(record->variable)) content += static_cast<uint64_t>(record->size);
    return content;
}

Literal BinPackingHeuristic::makeAChoiceProtected()
{
    if(!coherent) return Literal::null;

    if(backtrackRequested) {
        // Resumes at the first item whose chosen placement no longer holds. Its own flags stay, so
        // the bin that failed is not picked again; if all placements hold, current is unchanged.
        for(unsigned k = 0; k < items.size(); ++k) {
            const Item& item = *items[k];
            if(item.itemToBins.empty() || !solver.isTrue(chosenVariable(item))) {
                current = k;
                clearFollowingFlags(k);
                break;
            }
        }
        backtrackRequested = false;
        ++backtracks;
    }

    unsigned a = current;
    while(true) {
        if(a >= items.size()) return Literal::null;
        // Set before a literal is returned, so that the next call goes on with the following item.
        current = a + 1;
        Item& item = *items[a];

        if(!item.itemToBins.empty()) {
            bool placed = false;
            // The item may already be placed by propagation. Recording that bin as chosen lets a
            // later step back find the placement and take it back.
            for(unsigned i = 0; i < item.itemToBins.size(); ++i) {
                if(!solver.isTrue(item.itemToBins[i]->variable)) continue;
                item.tried[i] = true;
                item.chosen = i;
                placed = true;
                break;
            }
            if(placed) {
                ++a;
                continue;
            }

            bool taken = false;
            for(unsigned i = 0; i < item.itemToBins.size(); ++i) {
                if(item.tried[i]) continue;
                // A full bin is passed over without a flag, since it may have room after a step
                // back. With capacity 10 and content 7, size 3 fits and size 4 does not.
                if(contentOf(*item.bins[i]) + static_cast<uint64_t>(item.size) > maxBinSize) continue;
                item.tried[i] = true;
                item.chosen = i;
                taken = true;
                Var v = item.itemToBins[i]->variable;
                if(solver.isFalse(v))
                    current = a;  // look at the item again: this bin is tried now
                else if(solver.isTrue(v))
                    ++a;
                else
                    return Literal(v, POSITIVE);
                break;
            }
            if(taken) continue;
        }

        // The item fits nowhere: take back the placement of the one before,
        // one decision level at a time.  Unrolling stops at level 0 and at
        // the levels of the assumptions, which must stay: a placement that
        // holds there cannot be taken back, so the search steps over it to
        // the item before.
        while(true) {
            // No earlier item is left to move, so the search is exhausted; coherent stays false
            // and later calls return at once.
            if(a == 0) {
                coherent = false;
                return Literal::null;
            }
            --a;
            current = a;
            const Item& previous = *items[a];
            if(previous.itemToBins.empty()) continue;
            Var v = chosenVariable(previous);
            // The placement may lie several levels down. If it was made at level 4 and the solver
            // is at level 5, the calls are unroll(4) and unroll(3), provided there are at most 3
            // assumptions.
            while(solver.isAssigned(v) && solver.getCurrentDecisionLevel() > solver.numberOfAssumptions)
                solver.unroll(solver.getCurrentDecisionLevel() - 1);
            if(!solver.isTrue(v)) break;
        }
        // The item at a keeps its flags and moves on to another bin; the items after it may use
        // every bin again, as the contents have changed.
        clearFollowingFlags(a);
    }
}

void BinPackingHeuristic::onFinishedSolving(bool)
{
    unsigned used = 0;
    for(const Bin* bin : bins) {
        for(const Item2Bin* record : bin->itemToBins) {
            if(solver.isTrue(record->variable)) {
                ++used;
                break;
            }
        }
    }
    StatisticsLine(solver) << bins.size() << " bins specified; " << used << " bins used in solution";
}

Heuristic* createBinPackingHeuristic(Solver& solver)
{
    return new BinPackingHeuristic(solver);
}
