/*
 * Two parallel base classes with one virtual operation for each section class: one hands out const
 * references for code that only reads, the other hands out changeable ones. A section's Accept
 * chooses the operation, so a visitor needs no casts or tests of the tag. The operations return
 * nothing, so whatever a visitor gathers has to live in its own members between BeginTour and
 * FinishTour. The section classes are only declared here; a visitor that looks inside one must
 * include the header that defines it.
 */
#pragma once
// Visitors over grid-file sections: each section's Accept calls the operation of its own tag, so code
// that treats every kind differently (writers, checksums, grid walks) overrides only what it needs.
// Every operation does nothing by default; the tours of the tree never descend on their own.

class SRBGF_Section_Unrecognized;
// A new section class needs a declaration in this list and an operation in both visitors below, or
// one kind of tour cannot treat it.
class SRBGF_Section_AREM;
class SRBGF_Section_ARES;
class SRBGF_Section_ATRC;
class SRBGF_Section_ATRF;
class SRBGF_Section_ATRI;
class SRBGF_Section_ATRS;
class SRBGF_Section_ATRT;
class SRBGF_Section_BKMP;
class SRBGF_Section_CART;
class SRBGF_Section_DAPY;
class SRBGF_Section_DATE;
class SRBGF_Section_DESL;
class SRBGF_Section_DESS;
class SRBGF_Section_DPAL;
class SRBGF_Section_ENDF;
class SRBGF_Section_GRID;
class SRBGF_Section_GTSH;
class SRBGF_Section_HEAD;
class SRBGF_Section_LINC;
class SRBGF_Section_LINM;
class SRBGF_Section_LINS;
class SRBGF_Section_MTRC;
class SRBGF_Section_PERS;
class SRBGF_Section_PNTM;
class SRBGF_Section_PNTS;
class SRBGF_Section_PROG;
class SRBGF_Section_SORC;
class SRBGF_Section_SUBG;
class SRBGF_Section_TIME;
class SRBGF_Section_TITL;
class SRBGF_Section_UTMC;
class SRBGF_Section_WARN;
class SRBGF_Section_ZCRD;

// No operation is pure, so a derived visitor compiles with any subset overridden. The price is
// that a forgotten kind of section is passed over silently.
class SRBGF_ReadOnlySectionVisitor {
public:
    SRBGF_ReadOnlySectionVisitor() = default;
    // Virtual, so a derived visitor can be deleted through a pointer to this class.
    virtual ~SRBGF_ReadOnlySectionVisitor() = default;

    // Empty hooks for work around a whole tour, such as resetting totals or writing a closing
    // line. They do nothing unless whoever runs the tour calls them.
    virtual void BeginTour() {}
    virtual void FinishTour() {}
    // Serves only sections of the Unrecognized class. It is no fallback: a section of a known tag
    // whose operation is not overridden does not end up here.
    virtual void VisitSection_Unrecognized(const SRBGF_Section_Unrecognized &) {}
    // Each operation has the tag in its name instead of being an overload of one shared name.
    // Overriding one overload in a derived class would hide the others there.
    virtual void VisitSection_AREM(const SRBGF_Section_AREM &) {}
    virtual void VisitSection_ARES(const SRBGF_Section_ARES &) {}
    virtual void VisitSection_ATRC(const SRBGF_Section_ATRC &) {}
    virtual void VisitSection_ATRF(const SRBGF_Section_ATRF &) {}
    virtual void VisitSection_ATRI(const SRBGF_Section_ATRI &) {}
    virtual void VisitSection_ATRS(const SRBGF_Section_ATRS &) {}
    virtual void VisitSection_ATRT(const SRBGF_Section_ATRT &) {}
    virtual void VisitSection_BKMP(const SRBGF_Section_BKMP &) {}
    virtual void VisitSection_CART(const SRBGF_Section_CART &) {}
    virtual void VisitSection_DAPY(const SRBGF_Section_DAPY &) {}
    virtual void VisitSection_DATE(const SRBGF_Section_DATE &) {}
    virtual void VisitSection_DESL(const SRBGF_Section_DESL &) {}
    virtual void VisitSection_DESS(const SRBGF_Section_DESS &) {}
    virtual void VisitSection_DPAL(const SRBGF_Section_DPAL &) {}
    virtual void VisitSection_ENDF(const SRBGF_Section_ENDF &) {}
    // The operations do not forward to each other: a visitor that overrides this one still gets
    // nothing for a SUBG unless it overrides that one too.
    virtual void VisitSection_GRID(const SRBGF_Section_GRID &) {}
    virtual void VisitSection_GTSH(const SRBGF_Section_GTSH &) {}
    virtual void VisitSection_HEAD(const SRBGF_Section_HEAD &) {}
    virtual void VisitSection_LINC(const SRBGF_Section_LINC &) {}
    virtual void VisitSection_LINM(const SRBGF_Section_LINM &) {}
    virtual void VisitSection_LINS(const SRBGF_Section_LINS &) {}
    virtual void VisitSection_MTRC(const SRBGF_Section_MTRC &) {}
    virtual void VisitSection_PERS(const SRBGF_Section_PERS &) {}
    virtual void VisitSection_PNTM(const SRBGF_Section_PNTM &) {}
    virtual void VisitSection_PNTS(const SRBGF_Section_PNTS &) {}
    virtual void VisitSection_PROG(const SRBGF_Section_PROG &) {}
    virtual void VisitSection_SORC(const SRBGF_Section_SORC &) {}
    virtual void VisitSection_SUBG(const SRBGF_Section_SUBG &) {}
    virtual void VisitSection_TIME(const SRBGF_Section_TIME &) {}
    virtual void VisitSection_TITL(const SRBGF_Section_TITL &) {}
    virtual void VisitSection_UTMC(const SRBGF_Section_UTMC &) {}
    virtual void VisitSection_WARN(const SRBGF_Section_WARN &) {}
    virtual void VisitSection_ZCRD(const SRBGF_Section_ZCRD &) {}
};

// Not related to the read-only visitor by inheritance, so neither can be passed where the other is
// expected. The two lists of operations must be kept in step by hand.
class SRBGF_ReadWriteSectionVisitor {
public:
    SRBGF_ReadWriteSectionVisitor() = default;
    virtual ~SRBGF_ReadWriteSectionVisitor() = default;

    virtual void BeginTour() {}
    virtual void FinishTour() {}
    virtual void VisitSection_Unrecognized(SRBGF_Section_Unrecognized &) {}
    // The reference is not const, and an override must match that exactly. A method taking a const
    // reference here would be a new function, and the empty default would still run; writing
    // `override` makes the compiler report it.
    virtual void VisitSection_AREM(SRBGF_Section_AREM &) {}
    virtual void VisitSection_ARES(SRBGF_Section_ARES &) {}
    virtual void VisitSection_ATRC(SRBGF_Section_ATRC &) {}
    virtual void VisitSection_ATRF(SRBGF_Section_ATRF &) {}
    virtual void VisitSection_ATRI(SRBGF_Section_ATRI &) {}
    virtual void VisitSection_ATRS(SRBGF_Section_ATRS &) {}
    virtual void VisitSection_ATRT(SRBGF_Section_ATRT &) {}
    virtual void VisitSection_BKMP(SRBGF_Section_BKMP &) {}
    virtual void VisitSection_CART(SRBGF_Section_CART &) {}
    virtual void VisitSection_DAPY(SRBGF_Section_DAPY &) {}
    virtual void VisitSection_DATE(SRBGF_Section_DATE &) {}
    virtual void VisitSection_DESL(SRBGF_Section_DESL &) {}
    virtual void VisitSection_DESS(SRBGF_Section_DESS &) {}
    virtual void VisitSection_DPAL(SRBGF_Section_DPAL &) {}
    virtual void VisitSection_ENDF(SRBGF_Section_ENDF &) {}
    virtual void VisitSection_GRID(SRBGF_Section_GRID &) {}
    virtual void VisitSection_GTSH(SRBGF_Section_GTSH &) {}
    virtual void VisitSection_HEAD(SRBGF_Section_HEAD &) {}
    virtual void VisitSection_LINC(SRBGF_Section_LINC &) {}
    virtual void VisitSection_LINM(SRBGF_Section_LINM &) {}
    virtual void VisitSection_LINS(SRBGF_Section_LINS &) {}
    virtual void VisitSection_MTRC(SRBGF_Section_MTRC &) {}
    virtual void VisitSection_PERS(SRBGF_Section_PERS &) {}
    virtual void VisitSection_PNTM(SRBGF_Section_PNTM &) {}
    virtual void VisitSection_PNTS(SRBGF_Section_PNTS &) {}
    virtual void VisitSection_PROG(SRBGF_Section_PROG &) {}
    virtual void VisitSection_SORC(SRBGF_Section_SORC &) {}
    virtual void VisitSection_SUBG(SRBGF_Section_SUBG &) {}
    virtual void VisitSection_TIME(SRBGF_Section_TIME &) {}
    virtual void VisitSection_TITL(SRBGF_Section_TITL &) {}
    virtual void VisitSection_UTMC(SRBGF_Section_UTMC &) {}
    virtual void VisitSection_WARN(SRBGF_Section_WARN &) {}
    // A handler may change the section it is given, but gets no reference to the pointer that
    // holds it, so it cannot swap in another section through its parameter.
    virtual void VisitSection_ZCRD(SRBGF_Section_ZCRD &) {}
};
