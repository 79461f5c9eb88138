#pragma once
// The capacity methods as one table: everything that lists the methods (the run
// and the average, the output file, corrections, the results and design screens,
// the design-load rows, summaries, CSV, site columns, the working, --help and
// --verify) iterates it, so that a new method is its own file and one entry here.

#include "project/Project.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvex {

struct LayerValues;
struct StepSoil;
class TraceRecorder;
class VerificationCases;

// The three result arrays of one method (design values, or their corrected copies).
struct MethodArrays {
    Array1<Single>* endBearing = nullptr;
    Array1<Single>* friction = nullptr;
    Array1<Single>* ultimate = nullptr;
};
struct ConstMethodArrays {
    const Array1<Single>* endBearing = nullptr;
    const Array1<Single>* friction = nullptr;
    const Array1<Single>* ultimate = nullptr;
};

// What a method's run may use besides the project.
struct MethodRunInputs {
    Single topCutoff = 0;                // readings above the pile top are left out
    const LayerValues* layers = nullptr; // per-layer means in manual layer mode
    const StepSoil* soil = nullptr;      // per-step soil fractions
    int schmertmannBox = 1;              // value of the Schmertmann method box
    TraceRecorder* trace = nullptr;      // records the working of the steps it asks for
};

// A colour as plain numbers; the screens make their own colour of it.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The mark before a method's rows in the results screen's own legend.
enum class LegendMarker { None, Tick, Square, Circle };

// What the screens and --help call a method. The built-in methods keep the
// words their screens have always shown, odd spacing included; CaptionsOf
// makes the usual ones for a new method from its name.
struct MethodCaptions {
    std::string designCheck;      // its box on the design screen
    std::string resultsCheck;     // its box on the results screen
    std::string resultsCheckName; // that box's object name; empty: key + "Check"
    std::string legendEndBearing; // the graph's legend of its end bearing curve
    std::string legendUltimate;   // ... and of its ultimate capacity curve
    std::string rowEndBearing;    // the screen legend's rows as the screen opens
    std::string rowUltimate;
    std::string heading;   // the screen legend's heading above its rows
    std::string shortName; // in --help's factor lists: "de Ruiter"
    // Put before " End Bearing" or " Frictional Capacity" once a capacity is chosen.
    std::string captionWord;
};
MethodCaptions CaptionsOf(const std::string& name);

// The run parameter that Schmertmann's box on the design screen sets: unless the
// box holds 1, de Ruiter and Beringen computes Schmertmann's end bearing afresh.
inline constexpr const char* kSchmertmannBoxParameter = "schmertmannBox";

struct MethodEntry {
    std::string key;          // names the CSV columns: key + "EndBearing", ...
    std::string name;         // as summaries name it: "LCPC", "Average"
    std::string sectionTitle; // its table's title in the output file
    // Fills the three design arrays over the analysis range; throws DesignError
    // when a computation fails. Empty for an average, which is the mean of the
    // methods `averages` names.
    std::function<void(Project&, const MethodRunInputs&)> run;
    std::function<MethodArrays(Project&)> results;
    std::function<MethodArrays(Project&)> corrected;
    // An average's methods by key, summed in this order; whatever their place in
    // the table, and a method it does not name is not in it.
    std::vector<std::string> averages{};
    MethodCaptions captions{};
    Rgb colour{};
    LegendMarker marker = LegendMarker::None;
    // The method column of its working ("LCPC"); empty when it records none.
    std::string traceName{};
    // The run parameter its design-screen box sets besides choosing what is
    // shown (kSchmertmannBoxParameter); empty: none.
    std::string boxParameter{};
    // Adds its reference cases to the verification; empty: none.
    std::function<void(VerificationCases&)> verification{};

    bool IsAverage() const { return !run; }
    // Whether an average of the table takes this method.
    bool Averaged(const std::vector<MethodEntry>& table) const;
    std::string ResultsCheckName() const;
    ConstMethodArrays Results(const Project& p) const { return Const(results, p); }
    ConstMethodArrays Corrected(const Project& p) const { return Const(corrected, p); }

private:
    static ConstMethodArrays Const(const std::function<MethodArrays(Project&)>& f, const Project& p)
    {
        // The accessors only pick members; nothing is changed through them here.
        const MethodArrays a = f(const_cast<Project&>(p));
        return {a.endBearing, a.friction, a.ultimate};
    }
};

using MethodTable = std::vector<MethodEntry>;

// LCPC, Schmertmann, de Ruiter and Beringen, and their average, in the order the
// output file lists them. Built once and never changed.
const MethodTable& DefaultMethods();

// An average of the methods `keys` names, with the captions and colour the
// built-in average has always had on the screens.
MethodEntry AverageEntry(std::vector<std::string> keys);

// The value of the design-screen box (one per entry, in table order) whose
// entry sets `parameter`; 1 (ticked) when no entry sets it.
int BoxParameter(const MethodTable& methods, const std::vector<int>& boxes, std::string_view parameter);

// Reallocates every method's design arrays to n steps, filled with 0.
void RedimResults(Project& p, const MethodTable& methods, int n);

// Runs every method in table order, then each average over the methods it names
// (DesignError when it names none, or a key the table lacks).
void RunMethods(Project& p, const MethodTable& methods, const MethodRunInputs& in);

// Storage for methods beyond the built-in ones (their arrays live in the project
// under their key, as the built-in ones live in their named members).
MethodArrays ExtraResults(Project& p, const std::string& key);
MethodArrays ExtraCorrected(Project& p, const std::string& key);

} // namespace quarvex
