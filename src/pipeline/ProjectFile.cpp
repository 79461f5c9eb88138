#include "pipeline/ProjectFile.h"

#include "input/formats/TextScan.h"
#include "pipeline/CaseCheck.h"
#include "pipeline/CaseJson.h"
#include "project/FileReplace.h"
#include "project/NumberText.h"
#include "project/Sha256.h"
#include "results/CsvExport.h"
#include "screenlogic/DesignView.h"

#include <nettle/base64.h>
#include <nlohmann/json.hpp>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

#ifndef QUARVEX_VERSION
#error "the build names the program's version (QUARVEX_VERSION)"
#endif

namespace quarvex {

namespace {

// A project of schema k (k >= 1) becomes one of schema k + 1 by upgrades[k - 1].
// Schema 1 is the first, so there is nothing to upgrade yet; a new schema adds
// its step here, and older files climb the steps one by one.
using Upgrade = void (*)(Json& project);
constexpr std::array<Upgrade, static_cast<std::size_t>(kProjectSchema - 1)> kUpgrades{};

// The deepest a project file nests: the case's members, its texts kept as byte
// lists, and the summary's rows, with room to spare.
constexpr std::size_t kMaxNesting = 16;

const char* const kScreens[] = {"open", "cone", "soil", "design", "results"};

std::string Base64(const std::string& bytes)
{
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    return out;
}

std::optional<std::string> FromBase64(const std::string& text)
{
    base64_decode_ctx ctx{};
    base64_decode_init(&ctx);
    std::string out(BASE64_DECODE_LENGTH(text.size()), '\0');
    std::size_t length = out.size();
    if (base64_decode_update(&ctx, &length, reinterpret_cast<std::uint8_t*>(out.data()), text.size(),
                             text.data()) == 0 ||
        base64_decode_final(&ctx) == 0)
        return std::nullopt;
    out.resize(length);
    return out;
}

bool IsHexDigest(const std::string& s)
{
    if (s.size() != 64)
        return false;
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// A summary's number: a value that is not a number as null.
Json SummaryJson(Single v)
{
    return std::isfinite(v) ? SingleJson(v) : Json(nullptr);
}

Json OptionalSummaryJson(const std::optional<Single>& v)
{
    return v ? SummaryJson(*v) : Json(nullptr);
}

// Reads the members of a project file, naming where a refusal lies.
class Reader : public JsonReader {
public:
    // A summary value: a number read back to the Single whose shortest form it
    // is, or null for one that was not a number.
    Single SummarySingle(const Json& object, const std::string& where, const char* name)
    {
        const Json* v = Member(object, where, name);
        if (v == nullptr)
            return 0;
        if (v->is_null())
            return std::numeric_limits<Single>::quiet_NaN();
        if (!v->is_number()) {
            Fail(where + "/" + name, "expected a number or null");
            return 0;
        }
        return SingleOf(*v, where + "/" + name).value_or(0);
    }

    std::optional<Single> OptionalSummarySingle(const Json& object, const std::string& where,
                                                const char* name)
    {
        const Json* v = Member(object, where, name);
        if (v == nullptr || v->is_null())
            return std::nullopt;
        return SummarySingle(object, where, name);
    }
};

Json SummaryJson(const OutcomeSummary& s)
{
    Json methods = Json::array();
    for (const MethodSummary& m : s.methods) {
        methods.push_back(Json{{"key", TextJson(m.key)},
                               {"endBearing", SummaryJson(m.endBearing)},
                               {"friction", SummaryJson(m.friction)},
                               {"ultimate", SummaryJson(m.ultimate)},
                               {"designCapacity", OptionalSummaryJson(m.designCapacity)},
                               {"passes", m.passes ? Json(*m.passes) : Json(nullptr)},
                               {"requiredTipDepth", OptionalSummaryJson(m.requiredTipDepth)}});
    }
    return Json{{"tipDepth", OptionalSummaryJson(s.tipDepth)},
                {"requiredCapacity", OptionalSummaryJson(s.requiredCapacity)},
                {"methods", std::move(methods)}};
}

OutcomeSummary SummaryFrom(const Json& j, Reader& r)
{
    OutcomeSummary s;
    const std::string w = "/summary";
    if (const Json* tip = r.Member(j, w, "tipDepth"); tip != nullptr && !tip->is_null())
        s.tipDepth = r.SummarySingle(j, w, "tipDepth");
    if (const Json* required = r.Member(j, w, "requiredCapacity");
        required != nullptr && !required->is_null())
        s.requiredCapacity = r.SummarySingle(j, w, "requiredCapacity");
    const Json* methods = r.Member(j, w, "methods");
    if (methods == nullptr)
        return s;
    if (!methods->is_array()) {
        r.Fail(w + "/methods", "expected a list");
        return s;
    }
    std::size_t k = 0;
    for (const Json& m : *methods) {
        const std::string at = w + "/methods/" + IntegerText(static_cast<long long>(k++));
        MethodSummary row;
        row.key = r.Text(m, at, "key");
        row.endBearing = r.SummarySingle(m, at, "endBearing");
        row.friction = r.SummarySingle(m, at, "friction");
        row.ultimate = r.SummarySingle(m, at, "ultimate");
        if (const Json* design = r.Member(m, at, "designCapacity"); design != nullptr && !design->is_null())
            row.designCapacity = r.SummarySingle(m, at, "designCapacity");
        if (const Json* passes = r.Member(m, at, "passes"); passes != nullptr && !passes->is_null()) {
            if (passes->is_boolean())
                row.passes = passes->get<bool>();
            else
                r.Fail(at + "/passes", "expected true, false or null");
        }
        row.requiredTipDepth = r.OptionalSummarySingle(m, at, "requiredTipDepth");
        if (!r.Ok())
            return s;
        s.methods.push_back(std::move(row));
    }
    return s;
}

ProjectView ViewFrom(const Json& j, Reader& r)
{
    ProjectView v;
    const std::string w = "/view";
    if (const auto axis = r.Whole(j, w, "depthAxisMode")) {
        if (*axis != 1 && *axis != -1)
            r.Fail(w + "/depthAxisMode", "expected 1 (depth) or -1 (elevation)");
        v.depthAxisMode = static_cast<Integer>(*axis == -1 ? -1 : 1);
    }
    if (const auto mode = r.Whole(j, w, "capacityMode")) {
        if (*mode != 0 && *mode != 1)
            r.Fail(w + "/capacityMode", "expected 0 (end bearing) or 1 (friction)");
        v.capacityMode = static_cast<Integer>(*mode == 1 ? 1 : 0);
    }
    if (const Json* shown = r.Member(j, w, "shownMethods")) {
        if (!shown->is_array()) {
            r.Fail(w + "/shownMethods", "expected a list of method keys");
        } else {
            for (std::size_t k = 0; k < shown->size() && r.Ok(); ++k) {
                const Json& key = (*shown)[k];
                if (key.is_string())
                    v.shownMethods.push_back(key.get<std::string>());
                else
                    r.Fail(w + "/shownMethods/" + IntegerText(static_cast<long long>(k)),
                           "expected a method key");
            }
        }
    }
    if (const Json* ultimate = r.Member(j, w, "ultimateShown")) {
        if (ultimate->is_boolean())
            v.ultimateShown = ultimate->get<bool>();
        else
            r.Fail(w + "/ultimateShown", "expected true or false");
    }
    if (const Json* boxes = r.Member(j, w, "methodBoxes")) {
        if (!boxes->is_array()) {
            r.Fail(w + "/methodBoxes", "expected a list of method box values");
        } else {
            for (std::size_t k = 0; k < boxes->size() && r.Ok(); ++k) {
                const Json& b = (*boxes)[k];
                if (b.is_number_integer() && b.get<long long>() >= 0 && b.get<long long>() <= 2)
                    v.methodBoxes.push_back(static_cast<int>(b.get<long long>()));
                else
                    r.Fail(w + "/methodBoxes/" + IntegerText(static_cast<long long>(k)),
                           "expected 0 (unticked), 1 (ticked) or 2 (ticked and greyed)");
            }
        }
    }
    v.screen = r.Text(j, w, "screen");
    if (r.Ok()) {
        bool known = false;
        for (const char* s : kScreens)
            known = known || v.screen == s;
        if (!known)
            r.Fail(w + "/screen", "expected open, cone, soil, design or results");
    }
    return v;
}

bool SameSingle(Single a, Single b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

bool SameOptional(const std::optional<Single>& a, const std::optional<Single>& b)
{
    return a.has_value() == b.has_value() && (!a || SameSingle(*a, *b));
}

} // namespace

const char* ProgramVersion()
{
    return QUARVEX_VERSION;
}

bool SameSummary(const OutcomeSummary& a, const OutcomeSummary& b)
{
    if (!SameOptional(a.tipDepth, b.tipDepth) || !SameOptional(a.requiredCapacity, b.requiredCapacity) ||
        a.methods.size() != b.methods.size())
        return false;
    for (std::size_t k = 0; k < a.methods.size(); ++k) {
        const MethodSummary& x = a.methods[k];
        const MethodSummary& y = b.methods[k];
        if (x.key != y.key || !SameSingle(x.endBearing, y.endBearing) ||
            !SameSingle(x.friction, y.friction) || !SameSingle(x.ultimate, y.ultimate) ||
            !SameOptional(x.designCapacity, y.designCapacity) || x.passes != y.passes ||
            !SameOptional(x.requiredTipDepth, y.requiredTipDepth))
            return false;
    }
    return true;
}

OutcomeSummary SummaryOf(const DesignCase& c, const CaseOutcome& outcome, const MethodTable& methods)
{
    OutcomeSummary s;
    if (!outcome.Completed() || !outcome.project)
        return s;
    const Project& p = *outcome.project;
    const StepRange steps = AnalysisSteps(p);
    if (steps.empty())
        return s;
    s.tipDepth = p.StepDepth[steps.last];
    const std::optional<DesignDecision>& decision = c.designLoad ? outcome.decision : std::nullopt;
    if (decision)
        s.requiredCapacity = decision->required;
    for (const MethodEntry& m : methods) {
        const ConstMethodArrays a = m.Results(p);
        MethodSummary row;
        row.key = m.key;
        row.endBearing = (*a.endBearing)[steps.last];
        row.friction = (*a.friction)[steps.last];
        row.ultimate = (*a.ultimate)[steps.last];
        if (decision) {
            for (const MethodDecision& d : decision->methods) {
                if (d.method.key != m.key)
                    continue;
                row.designCapacity = d.tipCapacity;
                row.passes = d.passes;
                if (d.Reached())
                    row.requiredTipDepth = d.requiredDepth;
            }
        }
        s.methods.push_back(std::move(row));
    }
    return s;
}

namespace {

Json OptionalWhole(const std::optional<int>& v)
{
    return v ? Json(*v) : Json(nullptr);
}

Json SiteJson(const SiteKept& site)
{
    Json soundings = Json::array();
    for (const SiteSoundingKept& s : site.soundings)
        soundings.push_back(Json{{"file", TextJson(s.file)},
                                 {"name", TextJson(s.name)},
                                 {"units", OptionalWhole(s.units)},
                                 {"titleLines", OptionalWhole(s.titleLines)},
                                 {"sounding", s.soundingId ? TextJson(*s.soundingId) : Json(nullptr)},
                                 {"used", s.used}});
    const SiteDesignInputs& in = site.inputs;
    Json load(nullptr);
    if (in.designLoad) {
        Json factors = Json::array();
        for (const std::string& f : in.designLoad->factors)
            factors.push_back(TextJson(f));
        load = Json{{"load", TextJson(in.designLoad->load)},
                    {"basis", in.designLoad->basis == Basis::Factored ? "lrfd" : "asd"},
                    {"factors", std::move(factors)},
                    {"loadFactor", TextJson(in.designLoad->loadFactor)}};
    }
    return Json{{"soundings", std::move(soundings)},
                {"inputs", Json{{"shape", in.shape},
                                {"size", TextJson(in.size)},
                                {"top", TextJson(in.top)},
                                {"tip", TextJson(in.tip)},
                                {"tipOption", in.tipOption},
                                {"tipValue", TextJson(in.tipValue)},
                                {"designLoad", std::move(load)},
                                {"stiffStructure", in.stiffStructure}}}};
}

std::optional<int> OptionalWholeFrom(const Json& object, const std::string& where, const char* name,
                                     long long low, long long high, Reader& r)
{
    const Json* v = r.Member(object, where, name);
    if (v == nullptr || v->is_null())
        return std::nullopt;
    const auto n = r.Whole(object, where, name, low, high);
    return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

bool BoolFrom(const Json& object, const std::string& where, const char* name, Reader& r)
{
    const Json* v = r.Member(object, where, name);
    if (v != nullptr && !v->is_boolean())
        r.Fail(where + "/" + name, "expected true or false");
    return v != nullptr && v->is_boolean() && v->get<bool>();
}

SiteKept SiteFrom(const Json& j, Reader& r)
{
    SiteKept site;
    const Json* soundings = r.Member(j, "/site", "soundings");
    if (soundings != nullptr && !soundings->is_array())
        r.Fail("/site/soundings", "expected a list");
    for (std::size_t k = 0; r.Ok() && soundings != nullptr && k < soundings->size(); ++k) {
        const Json& s = (*soundings)[k];
        const std::string where = "/site/soundings/" + IntegerText(static_cast<long long>(k));
        SiteSoundingKept kept;
        kept.file = r.Text(s, where, "file");
        kept.name = r.Text(s, where, "name");
        kept.units = OptionalWholeFrom(s, where, "units", 0, 2, r);
        kept.titleLines = OptionalWholeFrom(s, where, "titleLines", 0, 15, r);
        if (const Json* id = r.Member(s, where, "sounding"); id != nullptr && !id->is_null())
            kept.soundingId = r.Text(s, where, "sounding");
        kept.used = BoolFrom(s, where, "used", r);
        if (r.Ok() && kept.file.empty())
            r.Fail(where + "/file", "names no file");
        site.soundings.push_back(std::move(kept));
    }
    const Json* inputs = r.Member(j, "/site", "inputs");
    if (inputs == nullptr)
        return site;
    const std::string where = "/site/inputs";
    SiteDesignInputs& in = site.inputs;
    in.shape = static_cast<int>(r.Whole(*inputs, where, "shape", 0, 1).value_or(0));
    in.size = r.Text(*inputs, where, "size");
    in.top = r.Text(*inputs, where, "top");
    in.tip = r.Text(*inputs, where, "tip");
    in.tipOption = static_cast<int>(r.Whole(*inputs, where, "tipOption", 1, 3).value_or(1));
    in.tipValue = r.Text(*inputs, where, "tipValue");
    if (const Json* load = r.Member(*inputs, where, "designLoad"); load != nullptr && !load->is_null()) {
        DesignLoadTexts t;
        t.load = r.Text(*load, where + "/designLoad", "load");
        const std::string basis = r.Text(*load, where + "/designLoad", "basis");
        if (r.Ok() && basis != "asd" && basis != "lrfd")
            r.Fail(where + "/designLoad/basis", "expected \"asd\" or \"lrfd\"");
        t.basis = basis == "lrfd" ? Basis::Factored : Basis::Allowable;
        const Json* factors = r.Member(*load, where + "/designLoad", "factors");
        if (factors != nullptr && !factors->is_array())
            r.Fail(where + "/designLoad/factors", "expected a list");
        for (std::size_t k = 0; r.Ok() && factors != nullptr && k < factors->size(); ++k) {
            if (!(*factors)[k].is_string())
                r.Fail(where + "/designLoad/factors/" + IntegerText(static_cast<long long>(k)),
                       "expected a text");
            else
                t.factors.push_back((*factors)[k].get<std::string>());
        }
        t.loadFactor = r.Text(*load, where + "/designLoad", "loadFactor");
        in.designLoad = std::move(t);
    }
    in.stiffStructure = BoolFrom(*inputs, where, "stiffStructure", r);
    return site;
}

} // namespace

std::string ProjectFileText(const ProjectFile& f)
{
    Json j;
    j["format"] = kProjectFormatName;
    j["schema"] = kProjectSchema;
    j["program"] = TextJson("Quarvex " + f.programVersion);
    if (!f.hasCase) {
        // A site alone: its soundings' designs are made when it is run.
        j["case"] = nullptr;
        j["site"] = f.site ? SiteJson(*f.site) : SiteJson(SiteKept{});
        return j.dump(2) + "\n";
    }
    j["case"] = CaseToJson(f.designCase);
    j["data"] = Json{{"name", TextJson(f.data.name)},
                     {"path", TextJson(f.data.path)},
                     {"sha256", f.data.sha256},
                     {"base64", Base64(f.data.bytes)}};
    Json shown = Json::array();
    for (const std::string& key : f.view.shownMethods)
        shown.push_back(TextJson(key));
    j["view"] = Json{{"depthAxisMode", f.view.depthAxisMode}, {"capacityMode", f.view.capacityMode},
                     {"shownMethods", std::move(shown)},      {"ultimateShown", f.view.ultimateShown},
                     {"methodBoxes", f.view.methodBoxes},     {"screen", TextJson(f.view.screen)}};
    j["summary"] = f.summary ? SummaryJson(*f.summary) : Json(nullptr);
    if (f.site)
        j["site"] = SiteJson(*f.site);
    return j.dump(2) + "\n";
}

ProjectFileRead ReadProjectFileText(const std::string& text, const MethodTable& methods)
{
    ProjectFileRead out;
    Json j;
    try {
        // The parser recurses into every list; a text nested deeper than any
        // project is refused before it is walked.
        if (JsonNesting(text) > kMaxNesting) {
            out.error = "/: nested deeper than a project file is (not a Quarvex project file)";
            return out;
        }
        j = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The parser's reason and where, without its echo of the text read.
        std::string why = e.what();
        why = why.substr(0, why.find("; last read"));
        if (const std::size_t tag = why.find("] "); tag != std::string::npos)
            why.erase(0, tag + 2);
        out.error = "not a Quarvex project file: the text is not JSON (" + why + ")";
        return out;
    } catch (const Json::exception& e) {
        out.error = std::string("not a Quarvex project file: the text is not JSON (") + e.what() + ")";
        return out;
    }

    Reader r;
    const std::string format = r.Text(j, "", "format");
    if (!r.Ok()) {
        out.error = r.error + " (not a Quarvex project file)";
        return out;
    }
    if (format != kProjectFormatName) {
        out.error = "/format: \"" + format + "\" is not a Quarvex project (\"" + kProjectFormatName + "\")";
        return out;
    }
    const auto program = j.find("program");
    const std::string writer =
        program != j.end() && program->is_string() ? program->get<std::string>() : std::string("Quarvex");
    const Json* schemaValue = r.Member(j, "", "schema");
    if (schemaValue == nullptr) {
        out.error = r.error + ": a project file names its schema, from 1";
        return out;
    }
    if (!schemaValue->is_number_integer()) {
        out.error = "/schema: expected a whole number";
        return out;
    }
    const long long schema = schemaValue->get<long long>();
    if (schema > kProjectSchema) {
        out.error = "this project was written by a newer Quarvex (" + writer + ", project schema " +
                    IntegerText(schema) + "); this Quarvex " + ProgramVersion() + " reads project schema " +
                    IntegerText(kProjectSchema) + " and older";
        return out;
    }
    if (schema < 1) {
        out.error = "/schema: project schema " + IntegerText(schema) + " does not exist (the first is 1)";
        return out;
    }
    try {
        for (long long s = schema; s < kProjectSchema; ++s)
            kUpgrades[static_cast<std::size_t>(s - 1)](j);
    } catch (const Json::exception& e) {
        out.error =
            "project schema " + IntegerText(schema) + " could not be brought up to date (" + e.what() + ")";
        return out;
    }

    ProjectFile f;
    const std::string programText = r.Text(j, "", "program");
    if (r.Ok() && programText.rfind("Quarvex ", 0) != 0)
        r.Fail("/program", "expected \"Quarvex\" and a version");
    f.programVersion = r.Ok() ? programText.substr(8) : std::string();

    const Json* caseJson = r.Member(j, "", "case");
    if (caseJson == nullptr) {
        out.error = r.error;
        return out;
    }
    if (j.contains("site")) {
        f.site = SiteFrom(j["site"], r);
        if (!r.Ok()) {
            out.error = r.error;
            return out;
        }
    }
    if (caseJson->is_null()) {
        // A site alone, with no design of its own.
        if (!f.site) {
            out.error = "/case: a project without a design holds a site";
            return out;
        }
        f.hasCase = false;
        out.file = std::move(f);
        return out;
    }
    CaseTextRead designCase = CaseFromJson(*caseJson, "/case");
    if (!designCase.designCase) {
        out.error = designCase.error;
        return out;
    }
    f.designCase = std::move(*designCase.designCase);
    const std::string& sourceSha = f.designCase.sounding.sourceSha256;
    if (!sourceSha.empty() && !IsHexDigest(sourceSha))
        r.Fail("/case/sounding/sourceSha256", "expected 64 lower-case hex digits");

    if (const Json* data = r.Member(j, "", "data")) {
        f.data.name = r.Text(*data, "/data", "name");
        f.data.path = r.Text(*data, "/data", "path");
        f.data.sha256 = r.Text(*data, "/data", "sha256");
        if (r.Ok() && !f.data.sha256.empty() && !IsHexDigest(f.data.sha256))
            r.Fail("/data/sha256", "expected 64 lower-case hex digits");
        const Json* base64 = r.Member(*data, "/data", "base64");
        if (base64 != nullptr && !base64->is_string()) {
            r.Fail("/data/base64", "expected a text");
        } else if (base64 != nullptr) {
            const auto bytes = FromBase64(base64->get<std::string>());
            if (bytes)
                f.data.bytes = *bytes;
            else
                r.Fail("/data/base64", "is not base64 (the data file's bytes cannot be read from it)");
        }
    }
    if (const Json* view = r.Member(j, "", "view"))
        f.view = ViewFrom(*view, r);
    if (const Json* summary = r.Member(j, "", "summary"); summary != nullptr && !summary->is_null())
        f.summary = SummaryFrom(*summary, r);
    if (!r.Ok()) {
        out.error = r.error;
        return out;
    }

    // The values as the screens would have taken them. A design kept before its
    // first "Analysis" has a sounding and no pile: only the sounding is checked.
    const bool pileChosen = !(f.designCase.pileSize == 0 && f.designCase.pileSizeText.empty());
    if (!pileChosen && (f.view.screen == "results")) {
        out.error = "/view/screen: a design without a pile has no results to show";
        return out;
    }
    const CaseCheck check =
        pileChosen ? CheckCase(f.designCase, TypedInputs{}, methods) : CheckSounding(f.designCase);
    if (!check.Ok()) {
        // Without the padding some of the screens' messages carry.
        out.error = "/case" + check.member + ": " + std::string(TrimSpaces(*check.refusal));
        return out;
    }

    const std::string dataName = f.data.name.empty() ? std::string("the data file") : f.data.name;
    const bool dataKept = !f.data.bytes.empty() || !f.data.sha256.empty();
    if (dataKept && Sha256Hex(f.data.bytes) != f.data.sha256)
        out.notes.push_back("The copy of " + dataName +
                            " kept in the project does not match its SHA-256: the project file was changed "
                            "outside Quarvex. The readings kept in the project are used.");
    else if (dataKept && !sourceSha.empty() && f.data.sha256 != sourceSha)
        out.notes.push_back("The copy of " + dataName +
                            " kept in the project is not the file the readings were read from. The readings "
                            "kept in the project are used.");
    out.file = std::move(f);
    return out;
}

ProjectFileRead LoadProjectFile(const std::string& path, const MethodTable& methods)
{
    ProjectFileRead out;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > static_cast<std::uintmax_t>(kMaxProjectFileBytes)) {
        out.error = path + ": the file is too large for a project file (" +
                    IntegerText(static_cast<long long>(size >> 20)) + " MB; a project file holds at most " +
                    IntegerText(kMaxProjectFileBytes >> 20) + " MB)";
        return out;
    }
    const auto text = ec ? std::nullopt : formats::ReadWholeFile(path);
    if (!text) {
        out.error = path + ": the project file cannot be opened or read";
        return out;
    }
    out = ReadProjectFileText(*text, methods);
    if (!out.file) {
        out.error = path + ": " + out.error;
        return out;
    }
    const EmbeddedData& data = out.file->data;
    if (!data.path.empty() && !data.sha256.empty() && std::filesystem::is_regular_file(data.path, ec)) {
        const auto onDisk = FileSha256Hex(data.path);
        if (onDisk && *onDisk != data.sha256)
            out.notes.push_back(data.path +
                                " has changed since the project was saved; Quarvex uses the copy kept in the "
                                "project.");
    }
    return out;
}

std::optional<std::string> SaveProjectFile(const std::string& path, const ProjectFile& f)
{
    if (auto clash = DataFileClash(path, f.data.path))
        return clash;
    if (auto clash = DataFileClash(path, f.designCase.sounding.sourcePath))
        return clash;
    std::string text;
    try {
        text = ProjectFileText(f);
    } catch (const std::exception&) {
        return std::string("The project could not be written out: ") + path;
    }
    if (!WriteFileReplacing(path, text))
        return std::string("Could not write to file: ") + path;
    return std::nullopt;
}

std::optional<EmbeddedData> EmbedDataFile(const std::string& path, const std::string& expectedSha256,
                                          std::string& error)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > static_cast<std::uintmax_t>(kMaxProjectFileBytes / 2)) {
        error = path + ": the data file is too large to keep in a project";
        return std::nullopt;
    }
    const auto bytes = ec ? std::nullopt : formats::ReadWholeFile(path);
    if (!bytes) {
        error = path + ": the data file cannot be opened or read";
        return std::nullopt;
    }
    EmbeddedData d;
    d.sha256 = Sha256Hex(*bytes);
    if (!expectedSha256.empty() && d.sha256 != expectedSha256) {
        error = path + " has changed since its readings were read; read it again before saving the project";
        return std::nullopt;
    }
    d.name = std::filesystem::path(path).filename().string();
    d.path = path;
    d.bytes = *bytes;
    return d;
}

bool IsProjectFile(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (extension == kProjectExtension)
        return true;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    std::array<char, 256> head{};
    const std::size_t n = std::fread(head.data(), 1, head.size(), f);
    std::fclose(f);
    std::string_view text(head.data(), n);
    text = formats::StripBom(text);
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    if (text.empty() || text.front() != '{')
        return false;
    const std::size_t name = text.find("\"format\"");
    return name != std::string_view::npos &&
           text.find(std::string("\"") + kProjectFormatName + "\"", name) != std::string_view::npos;
}

} // namespace quarvex
