#include "heuristic/domain/CCPHeuristic.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <set>
#include "Solver.h"
#include "heuristic/domain/HeuristicFactories.h"
#include "heuristic/domain/HeuristicUtil.h"
#include "util/VariableNames.h"

namespace
{
// Largest order value first; equal values keep their order.
void sortByOrderValue(std::vector<CCPHeuristic::Vertex*>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const CCPHeuristic::Vertex* a, const CCPHeuristic::Vertex* b) {
        // The strict comparison matters: with >= two equal elements would each precede the other,
        // which std::stable_sort does not allow.
        return a->orderValue > b->orderValue;
    });
}
}

CCPHeuristic::CCPHeuristic(Solver& s, bool fromSources, bool matchingPhaseFirst)
    : ProblemHeuristic(s), nrOfColours(0), nrOfBins(0), maxBinSize(0), inputCorrect(true), position(0), colourIndex(0),
      conflicts(0), choices(0), iterations(0), matchingDone(false), orderReady(false), orderFromSources(fromSources),
      matchingFirst(matchingPhaseFirst)
{
}

void CCPHeuristic::processVariable(Var v)
{
    // Each prefix below includes its opening parenthesis and must match at position 0, so
    // vertex_bin(...) is taken neither for vertex(...) nor for bin(...). Atoms matching no prefix
    // are ignored.
    std::string name = HeuristicUtil::removeBlanks(VariableNames::getName(v));
    std::string a, b, c;
    auto number = [this, &name](const std::string& text) { return check.readValue(name, text, 0); };
    if(name.rfind("vertex(", 0) == 0) {
        HeuristicUtil::getName(name, &a);
        vertices.emplace_back();
        vertices.back().name = a;
    }
    else if(name.rfind("edge(", 0) == 0) {
        HeuristicUtil::getName(name, &a, &b);
        edges.push_back(Edge{a, b});
    }
    else if(name.rfind("size(", 0) == 0) {
        HeuristicUtil::getName(name, &a, &b);
        vertexSizes.push_back(VertexSize{a, number(b)});
    }
    else if(name.rfind("vertex_color(", 0) == 0) {
        HeuristicUtil::getName(name, &a, &b);
        vertexColours.push_back(VertexColour{a, number(b), v});
    }
    else if(name.rfind("vertex_bin(", 0) == 0) {
        HeuristicUtil::getName(name, &a, &b);
        vertexBins.push_back(VertexBin{a, number(b), v});
    }
    else if(name.rfind("edge_matching_selected(", 0) == 0) {
        HeuristicUtil::getName(name, &a, &b);
        // The first argument is the area and the second the border element. The area pointer stays
        // null until initData, when all area atoms have been read.
        edgeMatchings.push_back(EdgeMatching{a, b, v, nullptr});
    }
    else if(name.rfind("area(", 0) == 0) {
        HeuristicUtil::getName(name, &a);
        areas.push_back(Area{a, 0});
    }
    else if(name.rfind("borderelement(", 0) == 0) {
        HeuristicUtil::getName(name, &a);
        borderelements.push_back(Borderelement{a, {}});
    }
    else if(name.rfind("path1(", 0) == 0 || name.rfind("path2(", 0) == 0) {
        // paths do not steer the decisions
    }
    else if(name.rfind("maxbinsize(", 0) == 0) {
        HeuristicUtil::getName(name, &a);
        check.readCount(name, a, 0, &maxBinSize, &capacityGiven);
    }
    else if(name.rfind("nrofbins(", 0) == 0) {
        HeuristicUtil::getName(name, &a);
        check.readCount(name, a, 0, &nrOfBins, &binsGiven);
    }
    else if(name.rfind("nrofcolors(", 0) == 0) {
        HeuristicUtil::getName(name, &a);
        check.readCount(name, a, 0, &nrOfColours, &coloursGiven);
    }
    else if(name.rfind("bin(", 0) == 0) {
        HeuristicUtil::getName(name, &a, &b, &c);
        // The arguments come as colour, bin, vertex, so the third one fills the vertex field. The
        // size is unknown here, since size atoms may come later; initData copies it in.
        binAssignments.push_back(BinAssignment{c, 0, number(a), number(b), v});
    }
}

void CCPHeuristic::onFinishedParsing()
{
    for(Var v : variables)
        if(!VariableNames::isHidden(v)) processVariable(v);
    // The order of the calls counts: && stops at the first failure, so initData links records only
    // after the names and numbers have been checked.
    inputCorrect = inputCorrect && checkInput() && checkValues() && initData();
}

// Numbers and names the heuristic cannot use; they are reported, and the
// heuristic builds nothing.  A count of colours or bins above the number of
// atoms of the program cannot be meant.
bool CCPHeuristic::checkValues()
{
    // The colour count bounds how many walks greedyCBPC starts, and the bin count bounds its
    // first-fit scan.
    if(nrOfColours > variables.size())
        check.reject("nrofcolors(" + std::to_string(nrOfColours) + ") exceeds the " +
                     std::to_string(variables.size()) + " atoms of the program");
    if(nrOfBins > variables.size())
        check.reject("nrofbins(" + std::to_string(nrOfBins) + ") exceeds the " + std::to_string(variables.size()) +
                     " atoms of the program");
    // The set serves twice: a failed insert reveals a duplicate vertex, and the finished set then
    // answers the lookups for edges, sizes, colours and bins. It must therefore be complete before
    // the first call of known.
    std::set<std::string> names;
    for(const Vertex& vertex : vertices)
        if(!names.insert(vertex.name).second) check.reject("vertex(" + vertex.name + ") is given twice");
    auto known = [this, &names](const std::string& vertex, const std::string& atom) {
        if(names.count(vertex) == 0) check.reject(atom + " names the unknown vertex " + vertex);
    };
    for(const Edge& edge : edges) {
        known(edge.from, "edge(" + edge.from + "," + edge.to + ")");
        known(edge.to, "edge(" + edge.from + "," + edge.to + ")");
    }
    for(const VertexSize& size : vertexSizes) known(size.vertex, "size(" + size.vertex + ",...)");
    for(const VertexColour& colour : vertexColours) known(colour.vertex, "vertex_color(" + colour.vertex + ",...)");
    for(const VertexBin& bin : vertexBins) known(bin.vertex, "vertex_bin(" + bin.vertex + ",...)");
    return !check.report();
}

bool CCPHeuristic::checkInput() const
{
    // Every kind of record must occur at least once. Later code relies on this, for example
    // greedyMatching, which calls areas.front() without testing for an empty list.
    return !vertices.empty() && !edges.empty() && !vertexSizes.empty() && !vertexColours.empty() &&
           !vertexBins.empty() && !areas.empty() && !borderelements.empty() && !edgeMatchings.empty() &&
           // (a count that could not be read is reported by checkValues)
           ((maxBinSize != 0 && nrOfBins != 0 && nrOfColours != 0) || check.rejected());
}

CCPHeuristic::Vertex* CCPHeuristic::vertexNamed(const std::string& name)
{
    // Linear search in which the first match wins. The result points into the vertices vector and
    // would dangle if a vertex were added later.
    for(Vertex& vertex : vertices)
        if(vertex.name == name) return &vertex;
    return nullptr;
}

bool CCPHeuristic::initData()
{
    for(const Edge& edge : edges) {
        Vertex* from = vertexNamed(edge.from);
        Vertex* to = vertexNamed(edge.to);
        if(from == nullptr || to == nullptr) return false;
        // Both ends get an entry, so the walk can cross an edge in either direction; only the two
        // degrees keep the direction. Two edges between the same vertices give two entries.
        from->neighbours.push_back(to);
        to->neighbours.push_back(from);
        ++from->outDegree;
        ++to->inDegree;
    }
    for(const VertexSize& vertexSize : vertexSizes) {
        Vertex* vertex = vertexNamed(vertexSize.vertex);
        if(vertex == nullptr) return false;
        vertex->size = vertexSize.size;
        bool named = false;
        for(BinAssignment& assignment : binAssignments) {
            if(assignment.vertex != vertexSize.vertex) continue;
            // The size is copied into every bin atom of the vertex so that usedCapacity can add up
            // sizes without looking up vertices. A vertex that has a size but no bin atom makes
            // the input unusable.
            assignment.size = vertexSize.size;
            named = true;
        }
        if(!named) return false;
    }
    for(VertexColour& colour : vertexColours) {
        Vertex* vertex = vertexNamed(colour.vertex);
        if(vertex == nullptr) return false;
        vertex->colours.push_back(&colour);
    }
    for(VertexBin& bin : vertexBins) {
        Vertex* vertex = vertexNamed(bin.vertex);
        if(vertex == nullptr) return false;
        vertex->bins.push_back(&bin);
    }

    // A bin atom outside the colours and bins given by the numbers cannot
    // fill any bin the decisions look at.
    bins.clear();
    for(BinAssignment& assignment : binAssignments) {
        if(assignment.colour < 1 || assignment.colour > nrOfColours || assignment.bin < 1 || assignment.bin > nrOfBins)
            continue;
        // Keys are zero-based while atoms count from 1: bin(2,3,v) is stored under (1,2). The
        // range check above keeps the subtraction from wrapping around at 0.
        Bin& bin = bins[std::make_pair(assignment.colour - 1, assignment.bin - 1)];
        bin.number = assignment.bin;
        bin.assignments.push_back(&assignment);
    }

    for(Vertex& vertex : vertices) {
        // greedyCBPC picks bin and colour atoms by their position in these lists, so both must be
        // in ascending number order before the first decision.
        std::stable_sort(vertex.bins.begin(), vertex.bins.end(),
                         [](const VertexBin* a, const VertexBin* b) { return a->bin < b->bin; });
        std::stable_sort(vertex.colours.begin(), vertex.colours.end(),
                         [](const VertexColour* a, const VertexColour* b) { return a->colour < b->colour; });
    }

    for(Borderelement& element : borderelements) {
        element.matchings.clear();
        for(EdgeMatching& matching : edgeMatchings)
            if(matching.borderelement == element.name) element.matchings.push_back(&matching);
    }
    // A matching whose area name has no record keeps its null pointer, and greedyMatching tests
    // for that before using it.
    for(EdgeMatching& matching : edgeMatchings)
        for(Area& area : areas)
            if(area.name == matching.area) matching.areaRecord = &area;

    order.clear();
    for(Vertex& vertex : vertices) order.push_back(&vertex);
    if(!orderFromSources)
        orderReady = true;
    else {
        for(Vertex& vertex : vertices) {
            // Vertices with no incoming or no outgoing edge become start vertices, isolated ones
            // included. Their value of 1 places them ahead of the remaining vertices, which stay
            // at 0.
            if(vertex.inDegree != 0 && vertex.outDegree != 0) continue;
            vertex.orderValue += 1.0f;
            startVertices.push_back(&vertex);
        }
        sortByOrderValue(startVertices);
        orderReady = createOrder();
    }
    restartWalk();
    return true;
}

// The next start vertex heads the order, followed by the other start
// vertices and then the rest.
bool CCPHeuristic::createOrder()
{
    // Each call uses up one start vertex; false means that none is left and that the order was not
    // changed.
    if(startVertices.empty()) return false;
    Vertex* start = startVertices.front();
    startVertices.erase(startVertices.begin());
    // With start vertices A and B the values are 11 for A, 1 for B and 0 for the rest, which gives
    // the order A, B, rest. A then drops to 0, so the next call ranks B first with 11 and A among
    // the rest.
    start->orderValue += 10.0f;
    sortByOrderValue(order);
    start->orderValue = 0;
    return true;
}

void CCPHeuristic::restartWalk()
{
    // Both phases use position, as an index into borderelements or into order, so it has to return
    // to 0 between them. The order itself is kept.
    position = 0;
    for(Vertex& vertex : vertices) vertex.visited = false;
    colourIndex = 0;
    queue.clear();
}

Literal CCPHeuristic::makeAChoiceProtected()
{
    // Once the matching phase has returned null, matchingDone sends later requests straight to the
    // colouring walk. A conflict before that point starts the matching phase again from the first
    // border element.
    if(matchingFirst && !matchingDone) {
        Literal choice = greedyMatching();
        if(choice != Literal::null) return choice;
        matchingDone = true;
        restartWalk();
    }
    return greedyCBPC();
}

// One edge matching per border element, whose area has no more selected
// matchings than the first area.
Literal CCPHeuristic::greedyMatching()
{
    while(true) {
        // The counts are rebuilt from the solver on every pass, because assignments may have
        // changed since the last request.
        for(Area& area : areas) area.trueCount = 0;
        if(position >= borderelements.size()) {
            onFinishedSolving(false);
            return Literal::null;
        }
        const Borderelement& element = borderelements[position++];
        for(const EdgeMatching& matching : edgeMatchings)
            if(matching.areaRecord != nullptr && solver.isTrue(matching.variable)) ++matching.areaRecord->trueCount;

        // A matching whose area has no area atom is never a candidate.
        const EdgeMatching* candidate = nullptr;
        // The last matching that passes wins, not the one with the smallest count. If the first
        // area has 1 true matching, areas with 0 or 1 qualify and an area with 2 does not.
        for(const EdgeMatching* matching : element.matchings)
            if(matching->areaRecord != nullptr && matching->areaRecord->trueCount <= areas.front().trueCount)
                candidate = matching;

        if(candidate == nullptr) {
            if(position >= borderelements.size()) {
                onFinishedSolving(false);
                return Literal::null;
            }
            ++iterations;
            continue;
        }
        ++iterations;
        // A candidate that is already true or false needs no decision, and the loop moves on to
        // the next border element without trying another matching for this one.
        if(solver.isUndefined(candidate->variable)) {
            ++choices;
            return Literal(candidate->variable, POSITIVE);
        }
    }
}

// What the true bin atoms put into bin number bin + 1 of colour colour + 1.
uint64_t CCPHeuristic::usedCapacity(unsigned colour, unsigned bin) const
{
    // Looked up with find because operator[] would insert an empty bin and cannot be used in a
    // const method. The sum is 64 bits wide, so many large sizes do not wrap around.
    auto found = bins.find(std::make_pair(colour, bin));
    if(found == bins.end()) return 0;
    uint64_t used = 0;
    for(const BinAssignment* assignment : found->second.assignments)
        if(solver.isTrue(assignment->variable)) used += assignment->size;
    return used;
}

Literal CCPHeuristic::greedyCBPC()
{
    bool firstFitUsed = false;
    while(true) {
        if(!orderReady) return Literal::null;
        if(queue.empty()) {
            if(position >= order.size()) {
                onFinishedSolving(false);
                return Literal::null;
            }
            // An empty queue ends the walk of the current colour, and the next vertex from the
            // order opens the walk of the next colour. At position 0 nothing has been walked yet,
            // so colour index 0 is kept.
            if(position != 0 && ++colourIndex >= nrOfColours) {
                onFinishedSolving(false);
                return Literal::null;
            }
            Vertex* taken = nullptr;
            while(position < order.size() && taken == nullptr) {
                Vertex* candidate = order[position++];
                if(!candidate->visited) taken = candidate;
            }
            if(taken == nullptr) {
                onFinishedSolving(false);
                return Literal::null;
            }
            queuePushBack(taken);
        }

        Vertex* v = queueGetFirst();
        const VertexColour* trueColour = nullptr;
        for(const VertexColour* colour : v->colours) {
            if(solver.isTrue(colour->variable)) {
                trueColour = colour;
                break;
            }
        }

        // 0 means that no atom has been chosen yet; the first-fit loop and the test after it
        // depend on this.
        Var atom = 0;
        if(trueColour != nullptr && trueColour->colour >= 1) {
            if(trueColour->colour - 1 != colourIndex) {
                // The vertex leaves the queue without being marked visited, so it can still be
                // queued again later.
                queueEraseFirst();  // another colour's walk takes it
                ++iterations;
                continue;
            }
            const VertexBin* trueBin = nullptr;
            for(const VertexBin* bin : v->bins) {
                if(solver.isTrue(bin->variable)) {
                    trueBin = bin;
                    break;
                }
            }
            if(trueBin != nullptr && trueBin->bin >= 1) {
                // Placed: its walk goes on with its neighbours, unless this
                // request has already used first fit.
                queueEraseFirst();
                if(!firstFitUsed) queueAddNeighbours(v);
                v->visited = true;
                ++iterations;
                continue;
            }
            // First fit: only the first bin of the colour with room is tried.
            // Past the vertex's own bin atoms the outcome is the same whether
            // a bin has room or not (the vertex is completed), so the scan
            // stops there.
            for(unsigned b = 1; b <= nrOfBins && b <= v->bins.size() + 1 && atom == 0; ++b) {
                // With capacity 10 and size 4, a bin holding 7 is skipped (11 > 10), while a bin
                // holding 6 is taken because exactly 10 still fits. The index b - 1 is a position
                // in the sorted list, so it matches bin b when the vertex has bin atoms numbered
                // from 1 without gaps.
                if(usedCapacity(colourIndex, b - 1) + v->size > maxBinSize) continue;
                firstFitUsed = true;
                if(b - 1 < v->bins.size()) atom = v->bins[b - 1]->variable;
                else break;
            }
            if(atom == 0) {
                queueEraseFirst();
                v->visited = true;
                firstFitUsed = true;
                ++iterations;
                continue;
            }
        }
        else if(colourIndex < v->colours.size())
            atom = v->colours[colourIndex]->variable;
        else {
            // no atom for this colour: nothing to decide for the vertex
            queueEraseFirst();
            v->visited = true;
            firstFitUsed = true;
            ++iterations;
            continue;
        }

        if(solver.isTrue(atom)) {
            queueEraseFirst();
            v->visited = true;
        }
        else if(solver.isFalse(atom))
            queueEraseFirst();  // stays unvisited: it can come back
        ++iterations;
        // For an undefined atom the vertex stays at the head of the queue. The next request finds
        // it there and reads the result: a true colour leads to the choice of a bin, and a true
        // bin leads on to the neighbours.
        if(!solver.isUndefined(atom)) continue;
        ++choices;
        return Literal(atom, POSITIVE);
    }
}

// The queue is kept in the order the neighbours were appended (it is
// re-sorted by a key that is the same for every vertex).
void CCPHeuristic::queueAddNeighbours(Vertex* v)
{
    // A neighbour may already be waiting in the queue, since only the visited flag is tested, so a
    // vertex can appear there more than once.
    for(Vertex* neighbour : v->neighbours)
        if(!neighbour->visited) queuePushBack(neighbour);
}

void CCPHeuristic::onFinishedSolving(bool fromSolver)
{
    if(fromSolver) return;
    StatisticsLine(solver) << "CCP";
    StatisticsLine(solver) << "fallback";
    StatisticsLine(solver) << "Number of conflict: " << conflicts;
    StatisticsLine(solver) << "Number of Choices: " << choices;
    StatisticsLine(solver) << "Number of Iterations: " << iterations;
}

void CCPHeuristic::conflictOccurred()
{
    ++conflicts;
    // The queue and visited flags may rest on assignments that the conflict undid. The new walk
    // starts at the first colour and passes over vertices whose colour and bin are still true.
    restartWalk();
}

void CCPHeuristic::reset()
{
    conflicts = 0;
    choices = 0;
    iterations = 0;
    unrollHeuristic();
    restartWalk();
    // For an order built from start vertices, each reset moves on to the next one. When none is
    // left, orderReady becomes false and greedyCBPC answers null from then on.
    orderReady = createOrder();
}

Heuristic* createCCPHeuristic(Solver& solver, bool orderFromSources, bool matchingFirst)
{
    // Allocated with new and not kept here, so deleting the object falls to the receiver.
    return new CCPHeuristic(solver, orderFromSources, matchingFirst);
}
