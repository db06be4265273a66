#ifndef DORV_BINPACKINGHEURISTIC_H
#define DORV_BINPACKINGHEURISTIC_H

#include <cstdint>
#include <string>
#include <vector>
#include "heuristic/domain/Heuristic.h"
#include "heuristic/domain/HeuristicUtil.h"

// Decisions for bin-packing encodings: items (size(I,S)) go into bins of one
// common capacity (maxbinsize(N), nrofbins(N)); vertex_bin(I,B) says that
// item I is in bin B.  The items are placed largest first, each into the
// first bin that still has room (first fit); an item that fits nowhere makes
// the heuristic undo its own placements one decision level at a time.
class BinPackingHeuristic : public ProblemHeuristic
{
public:
    struct Item2Bin
    {
        Var variable;
        std::string bin;
        std::string item;
        int size;
    };

    struct Bin
    {
        std::string name;
        std::vector<Item2Bin*> itemToBins;
    };

    struct Item
    {
        std::string name;
        int size = 0;
        bool sized = false;                 // a size atom named it
        std::vector<Item2Bin*> itemToBins;  // the candidates
        std::vector<Bin*> bins;             // bin of each candidate
        std::vector<bool> tried;            // one flag per candidate
        unsigned chosen = 0;                // candidate taken last
    };

    explicit BinPackingHeuristic(Solver& s);
    ~BinPackingHeuristic() override;

    void onFinishedParsing() override;
    void conflictOccurred() override { backtrackRequested = true; }
    unsigned int getTreshold() override { return backtracks; }
    void onFinishedSolving(bool) override;
    bool isInputCorrect() override { return inputCorrect; }
    bool isCoherent() override { return coherent; }
    void reset() override {}

    // Read access for tests and statistics.
    const std::vector<Item*>& getItems() const { return items; }
    const std::vector<Bin*>& getBins() const { return bins; }
    unsigned getNrOfBins() const { return nrOfBins; }
    unsigned getMaxBinSize() const { return maxBinSize; }

protected:
    Literal makeAChoiceProtected() override;

private:
    void processVariable(Var v);
    Item* findItem(const std::string& name) const;
    Bin* findBin(const std::string& name) const;
    Var chosenVariable(const Item& item) const { return item.itemToBins[item.chosen]->variable; }
    void clearFollowingFlags(unsigned k);
    uint64_t contentOf(const Bin& bin) const;
    void clearRecords();

    unsigned current;
    unsigned nrOfBins;
    unsigned maxBinSize;
    unsigned backtracks;
    bool coherent;
    bool backtrackRequested;
    bool inputCorrect;
    InputCheck check{"bin packing heuristic"};
    bool binsGiven = false;
    bool capacityGiven = false;
    std::vector<Bin*> bins;
    std::vector<Item*> items;
    std::vector<Item2Bin*> itemToBins;
};

#endif
