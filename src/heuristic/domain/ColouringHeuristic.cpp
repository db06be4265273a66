#include "heuristic/domain/ColouringHeuristic.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include "Solver.h"
#include "heuristic/domain/HeuristicFactories.h"
#include "heuristic/domain/HeuristicUtil.h"
#include "util/VariableNames.h"

ColouringHeuristic::ColouringHeuristic(Solver& s)
    : ProblemHeuristic(s), currentGroup(0), nrOfColours(0), backtracks(0), backtrackRequested(false), inputCorrect(true),
      coherent(true), colourOffset(0)
{
}

ColouringHeuristic::Vertex& ColouringHeuristic::vertexNamed(const std::string& name)
{
    for(Vertex& vertex : vertices)
        if(vertex.name == name) return vertex;
    vertices.emplace_back();
    vertices.back().name = name;
    return vertices.back();
}

void ColouringHeuristic::processVariable(Var v)
{
    std::string name = HeuristicUtil::removeBlanks(VariableNames::getName(v));
    std::string first, second;
    if(name.rfind("chosenColour(", 0) == 0) {
        HeuristicUtil::getName(name, &first, &second);
        ColourAssignment assignment{v, first, second};
        colourAssignments.push_back(assignment);
        vertexNamed(first).colourAssignments.push_back(assignment);
    }
    else if(name.rfind("degree(", 0) == 0) {
        HeuristicUtil::getName(name, &first, &second);
        vertexNamed(first).degree = check.readValue(name, second, 10);
    }
    else if(name.rfind("nrofcolors(", 0) == 0) {
        HeuristicUtil::getName(name, &first);
        check.readCount(name, first, 10, &nrOfColours, &coloursGiven);
    }
    else if(name.rfind("link(", 0) == 0) {
        HeuristicUtil::getName(name, &first, &second);
        links.push_back(Link{first, second});
    }
}

void ColouringHeuristic::onFinishedParsing()
{
    for(Var v : variables)
        if(!VariableNames::isHidden(v)) processVariable(v);

    // Without colours there is nothing to scan (the colour index is taken
    // modulo their number).
    if(!inputCorrect || links.empty() || colourAssignments.empty() || vertices.empty() ||
       (nrOfColours == 0 && !check.rejected())) {
        inputCorrect = false;
        return;
    }
    // Every decision scans nrOfColours colour indices: a count above the
    // number of atoms of the program cannot be meant.
    if(nrOfColours > variables.size())
        check.reject("nrofcolors(" + std::to_string(nrOfColours) + ") exceeds the " +
                     std::to_string(variables.size()) + " atoms of the program");
    std::unordered_set<std::string> names;
    for(const Vertex& vertex : vertices) names.insert(vertex.name);
    for(const Link& link : links)
        if(names.count(link.from) == 0 || names.count(link.to) == 0)
            check.reject("link(" + link.from + "," + link.to + ") names an unknown vertex");
    if(check.report()) {
        inputCorrect = false;
        return;
    }
    // Highest degree first.
    HeuristicUtil::quicksortDescending(vertices, 0, vertices.size(), [](const Vertex& v) { return v.degree; });
    for(Vertex& vertex : vertices) {
        if(degreeGroups.empty() || degreeGroups.back().degree != vertex.degree)
            degreeGroups.push_back(VertexDegree{vertex.degree, {}});
        degreeGroups.back().vertices.push_back(&vertex);
    }
}

// The vertex of the group with the fewest undefined colour atoms (the first
// of equal ones); a vertex with a true colour atom is recorded as coloured
// and never chosen.
bool ColouringHeuristic::getVertexMRV(const VertexDegree& group, unsigned* position)
{
    unsigned best = nrOfColours + 1;
    bool found = false;
    for(unsigned i = 0; i < group.vertices.size(); ++i) {
        Vertex* vertex = group.vertices[i];
        if(vertex->assignedVariable != 0 && solver.isTrue(vertex->assignedVariable)) continue;
        unsigned open = 0;
        for(const ColourAssignment& assignment : vertex->colourAssignments) {
            if(solver.isUndefined(assignment.variable))
                ++open;
            else if(solver.isTrue(assignment.variable)) {
                addAssignment(vertex, assignment.variable);
                open = nrOfColours + 1;
                break;
            }
        }
        if(open < best) {
            found = true;
            *position = i;
            best = open;
        }
    }
    return found;
}

void ColouringHeuristic::addAssignment(Vertex* vertex, Var variable)
{
    vertex->assignedVariable = variable;
    if(std::find(vertex->triedVariables.begin(), vertex->triedVariables.end(), variable) ==
       vertex->triedVariables.end())
        vertex->triedVariables.push_back(variable);
}

// Whether one of the colour atoms the scan looks at is still undefined.
bool ColouringHeuristic::hasOpenColour(const Vertex& vertex) const
{
    unsigned scanned = std::min<size_t>(nrOfColours, vertex.colourAssignments.size());
    for(unsigned k = 0; k < scanned; ++k)
        if(solver.isUndefined(vertex.colourAssignments[k].variable)) return true;
    return false;
}

// After a conflict: the vertices whose recorded colour the backjump undid (or
// made false) start afresh, and colouring goes on from the lowest group that
// held one.
void ColouringHeuristic::backtrackingPass()
{
    unsigned last = currentGroup;
    bool moved = false;
    for(unsigned g = 0; g <= last; ++g) {
        for(Vertex* vertex : degreeGroups[g].vertices) {
            if(vertex->assignedVariable == 0 || solver.isTrue(vertex->assignedVariable)) continue;
            vertex->assignedVariable = 0;
            vertex->triedVariables.clear();
            if(!moved) {
                currentGroup = g;
                moved = true;
            }
        }
    }
    ++backtracks;
    backtrackRequested = false;
}

Literal ColouringHeuristic::makeAChoiceProtected()
{
    while(true) {
        if(currentGroup >= degreeGroups.size()) return Literal::null;
        if(backtrackRequested) backtrackingPass();

        unsigned position = 0;
        while(!getVertexMRV(degreeGroups[currentGroup], &position))
            if(++currentGroup >= degreeGroups.size()) return Literal::null;
        Vertex* vertex = degreeGroups[currentGroup].vertices[position];

        colourOffset = (colourOffset + 1) % nrOfColours;
        bool recorded = false;
        for(unsigned k = 0; k < nrOfColours && !recorded; ++k) {
            unsigned index = (colourOffset + k) % nrOfColours;
            if(index >= vertex->colourAssignments.size()) continue;
            Var variable = vertex->colourAssignments[index].variable;
            if(std::find(vertex->triedVariables.begin(), vertex->triedVariables.end(), variable) !=
               vertex->triedVariables.end())
                continue;
            addAssignment(vertex, variable);
            if(solver.isUndefined(variable)) return Literal(variable, POSITIVE);
            recorded = true;  // now tried, or the vertex turned out coloured
        }
        if(recorded) continue;

        // Every colour of the vertex is tried.  A backtracking pass can only
        // help when one of them is still open: the pass forgets colours, it
        // does not unassign them, so a vertex whose colours are all false
        // would be chosen and fail again for ever.
        if(currentGroup < 2 || !hasOpenColour(*vertex)) {
            coherent = false;
            return Literal::null;
        }
        backtrackRequested = true;
    }
}

Heuristic* createColouringHeuristic(Solver& solver)
{
    return new ColouringHeuristic(solver);
}
