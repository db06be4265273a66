#ifndef DORV_GUSDATA_H
#define DORV_GUSDATA_H

#include <vector>
#include "Literal.h"
#include "stl/Vector.h"

class Clause;

// Support record of one engine variable, shared by every cyclic component.
// The lists indexed by a sign refer to the literal (this variable, sign).
class GUSData
{
public:
    GUSData() : numberOfSupporting(0), sourcePointer(Literal::null), aux(0), founded(1), inQueue(0), inUnfoundedSet(0),
        sourcePointerExternal(0), propagated(0) {}
    ~GUSData();
    GUSData(const GUSData&) = delete;
    GUSData& operator=(const GUSData&) = delete;

    // Atoms whose source pointer is the literal (this variable, sign), for
    // which it is external, respectively internal to their component.  They
    // come first: a literal that becomes false reads these and nothing else
    // of the record.
    Vector<unsigned> supportedByThisExternalRule[2];
    Vector<unsigned> supportedByThisInternalRule[2];

    // Supports of a non-aux atom: literals whose truth supports it.  The
    // internal ones are positive literals of members of the same component
    // whose own support counts; the external ones hold by their truth alone.
    Vector<Literal> externalLiterals;
    Vector<Literal> internalLiterals;

    // Aux members whose founding waits on the positive literal of this variable.
    Vector<unsigned> auxVariablesSupportedByThis;
    // Non-aux atoms that have the positive literal of this variable as an
    // internal support.
    Vector<unsigned> possiblySupportedByThis;

    // The rules defining this atom in a component with a head cycle, with
    // the reader's role flags on their literals; owned.
    Vector<Clause*> definingRulesForNonHCFAtom;

    // For an aux member: the conditions of its one rule, each as the literal
    // that is true when the rule supports it.
    Vector<Literal> literals;
    // For an aux member: how many of its body atoms inside the component are
    // currently unfounded.
    unsigned numberOfSupporting;
    // The current support of a non-aux atom; kept when the support is lost.
    Literal sourcePointer;

    unsigned aux : 1;
    unsigned founded : 1;
    unsigned inQueue : 1;
    unsigned inUnfoundedSet : 1;
    // The source pointer is one of the external supports.
    unsigned sourcePointerExternal : 1;
    // The loss of support has been passed on during the present stay in the queue.
    unsigned propagated : 27;
};

// What the unfounded-set checks of one engine share besides the support
// records.
struct GUSShared
{
    // By literal index: bit 0 / bit 1 set while the literal is the source
    // pointer of some atom as an external / internal support; bit 2 set when
    // a post-propagator other than an unfounded-set check listens to the
    // literal.  A literal whose byte is 0 wakes no post-propagator.
    std::vector<unsigned char> supportFlags;
    static constexpr unsigned char OTHER_LISTENER = 4;
    // By variable: the stamp of the last search for an unfounded set that
    // reached it.  One search runs at a time and only the current stamp
    // counts, so every component of the engine uses the same array.
    std::vector<unsigned> stamps;
    unsigned stamp = 0;
};

#endif
