#pragma once
// A chart variable: a named series of numbers in an optional category (the legend groups series by
// category). Variables are values over a shared body with copy on write, so a series handed to a
// chart element keeps the points it had then, whatever the caller adds later. The point-in-time
// variable stores points in time as fractional modified Julian dates.

#include "KV_DateAndTime.h"
#include "KV_Iterator.h"
#include "KV_String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct KVGRAPH_VariableImp {
    int32_t ReferenceCount = 1;
    KV_String Name;
    KV_String Category;
    std::vector<double> Points;
    double CachedMin = 0;
    double CachedMax = 0;
    bool CacheUpToDate = false;
};

class KVGRAPH_Variable {
public:
    explicit KVGRAPH_Variable(const KV_String &name);
    KVGRAPH_Variable(const KV_String &category, const KV_String &name);
    KVGRAPH_Variable(KV_ReadOnlyIterator<double> points, const KV_String &name);
    KVGRAPH_Variable(KV_ReadOnlyIterator<double> points, const KV_String &category, const KV_String &name);
    KVGRAPH_Variable(const KVGRAPH_Variable &other);
    KVGRAPH_Variable &operator=(const KVGRAPH_Variable &other);
    ~KVGRAPH_Variable();

    void SetName(const KV_String &name);
    void SetCategory(const KV_String &category);
    KV_String GetName() const { return Imp->Name; }
    KV_String GetCategory() const { return Imp->Category; }

    void AddPoint(double value);
    int32_t GetNumPoints() const { return static_cast<int32_t>(Imp->Points.size()); }
    KV_ReadOnlyIterator<double> GetPoints() const;
    // The point at an index below GetNumPoints, for the chart's own drawing loops.
    double GetPoint(int32_t index) const { return Imp->Points[static_cast<size_t>(index)]; }
    // The largest double and its negative while there are no points.
    double GetMinValue() const;
    double GetMaxValue() const;

    // Whether two handles share one body (copy on write makes them distinct at the first change).
    bool SharesBodyWith(const KVGRAPH_Variable &other) const { return Imp == other.Imp; }

    void MakeDistinct();

private:
    void InsureDistinct();
    void UpdateCache() const;
    void AppendAll(KV_ReadOnlyIterator<double> points);
    static void Release(KVGRAPH_VariableImp *imp);

    KVGRAPH_VariableImp *Imp;
};

class KVGRAPH_PointInTimeVariable : public KVGRAPH_Variable {
public:
    explicit KVGRAPH_PointInTimeVariable(const KV_String &name) : KVGRAPH_Variable(name) {}
    KVGRAPH_PointInTimeVariable(const KV_String &category, const KV_String &name)
        : KVGRAPH_Variable(category, name) {}
    KVGRAPH_PointInTimeVariable(KV_ReadOnlyIterator<KV_PointInTime> points, const KV_String &name);
    KVGRAPH_PointInTimeVariable(KV_ReadOnlyIterator<KV_PointInTime> points, const KV_String &category,
                                const KV_String &name);
    explicit KVGRAPH_PointInTimeVariable(const KVGRAPH_Variable &variable) : KVGRAPH_Variable(variable) {}

    using KVGRAPH_Variable::AddPoint;
    void AddPoint(const KV_PointInTime &point) { AddPoint(point.GetFractionalModifiedJulianDate()); }
};
