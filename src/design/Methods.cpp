#include "design/Methods.h"

#include "design/DeRuiter.h"
#include "design/DesignCommon.h"
#include "design/Lcpc.h"
#include "design/Schmertmann.h"

#include <algorithm>

namespace quarvex {

namespace {

MethodTable BuildDefaultMethods()
{
    return {LcpcMethod(), SchmertmannMethod(), DeRuiterMethod(), AverageEntry({"Lcpc", "Schm", "DeRuiter"})};
}

// The mean of one array over the methods, summed in the order the average names
// them: for the built-in three that is the same Single as (Schmertmann + LCPC +
// de Ruiter) / 3, since a float sum of two terms does not depend on their order.
void Average(const std::vector<const Array1<Single>*>& from, Array1<Single>& to, int n)
{
    const Single count = static_cast<Single>(from.size());
    for (int i = 1; i <= n; ++i) {
        Single sum = 0;
        bool first = true;
        for (const Array1<Single>* a : from) {
            sum = first ? (*a)[i] : sum + (*a)[i];
            first = false;
        }
        to[i] = sum / count;
    }
}

const MethodEntry* FindMethod(const MethodTable& methods, const std::string& key)
{
    for (const MethodEntry& m : methods)
        if (m.key == key)
            return &m;
    return nullptr;
}

} // namespace

MethodCaptions CaptionsOf(const std::string& name)
{
    MethodCaptions c;
    c.designCheck = " " + name + " Design Method";
    c.resultsCheck = name + " Method";
    c.legendEndBearing = name + " End Bearing";
    c.legendUltimate = name + " Ultimate Capacity";
    c.rowEndBearing = name + " End Bearing";
    c.rowUltimate = name + " Ult. Capacity";
    c.heading = name;
    c.shortName = name;
    c.captionWord = name;
    return c;
}

bool MethodEntry::Averaged(const std::vector<MethodEntry>& table) const
{
    for (const MethodEntry& m : table)
        if (m.IsAverage() && std::find(m.averages.begin(), m.averages.end(), key) != m.averages.end())
            return true;
    return false;
}

std::string MethodEntry::ResultsCheckName() const
{
    return captions.resultsCheckName.empty() ? key + "Check" : captions.resultsCheckName;
}

MethodEntry AverageEntry(std::vector<std::string> keys)
{
    MethodEntry m{"Avg",
                  "Average",
                  "Average",
                  {},
                  [](Project& p) {
                      return MethodArrays{&p.AvgEndBearing, &p.AvgFriction, &p.AvgUltimate};
                  },
                  [](Project& p) {
                      return MethodArrays{&p.CorrAvgEndBearing, &p.CorrAvgFriction, &p.CorrAvgUltimate};
                  }};
    m.averages = std::move(keys);
    m.captions = CaptionsOf("Average");
    m.captions.designCheck = " Average of Methods ";
    m.captions.resultsCheck = "Average of Methods";
    m.captions.captionWord = "Avg";
    m.colour = {255, 0, 255};
    return m;
}

const MethodTable& DefaultMethods()
{
    static const MethodTable table = BuildDefaultMethods();
    return table;
}

int BoxParameter(const MethodTable& methods, const std::vector<int>& boxes, std::string_view parameter)
{
    for (std::size_t k = 0; k < methods.size() && k < boxes.size(); ++k)
        if (methods[k].boxParameter == parameter)
            return boxes[k];
    return 1;
}

void RedimResults(Project& p, const MethodTable& methods, int n)
{
    for (const MethodEntry& m : methods) {
        const MethodArrays a = m.results(p);
        for (Array1<Single>* x : {a.endBearing, a.friction, a.ultimate})
            x->Redim(n);
    }
}

void RunMethods(Project& p, const MethodTable& methods, const MethodRunInputs& in)
{
    for (const MethodEntry& m : methods) {
        if (m.IsAverage())
            continue;
        const MethodArrays out = m.results(p);
        m.run(p, in);
        RequireFinite(*out.endBearing, *out.friction, *out.ultimate, p.NumSteps);
    }
    // Averages come after every method, so that one may stand anywhere in the table.
    for (const MethodEntry& m : methods) {
        if (!m.IsAverage())
            continue;
        if (m.averages.empty())
            throw DesignError("an average of no method");
        std::vector<const Array1<Single>*> eb, fr, ul;
        for (const std::string& key : m.averages) {
            const MethodEntry* of = FindMethod(methods, key);
            if (of == nullptr || of->IsAverage())
                throw DesignError("an average of a method the table does not run: " + key);
            const MethodArrays c = of->results(p);
            eb.push_back(c.endBearing);
            fr.push_back(c.friction);
            ul.push_back(c.ultimate);
        }
        const MethodArrays out = m.results(p);
        Average(eb, *out.endBearing, p.NumSteps);
        Average(fr, *out.friction, p.NumSteps);
        Average(ul, *out.ultimate, p.NumSteps);
        RequireFinite(*out.endBearing, *out.friction, *out.ultimate, p.NumSteps);
    }
}

MethodArrays ExtraResults(Project& p, const std::string& key)
{
    MethodStore& s = p.ExtraMethodResults[key];
    return {&s.EndBearing, &s.Friction, &s.Ultimate};
}

MethodArrays ExtraCorrected(Project& p, const std::string& key)
{
    MethodStore& s = p.ExtraMethodResults[key];
    return {&s.CorrEndBearing, &s.CorrFriction, &s.CorrUltimate};
}

} // namespace quarvex
