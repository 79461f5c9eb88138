/*
 * Converts a design case to its JSON text and back. CaseToJson writes every member in a fixed
 * shape. Texts go through TextJson as a string or a list of bytes, Singles through SingleJson as
 * their shortest decimal, and absent optionals as null. The piezocone channels, the resistance and
 * the CPTu inputs are written only when they differ from their defaults. CaseFromText bounds the
 * nesting, parses, and hands the tree to CaseFromJson. That walk uses a JsonReader, which records
 * errors with the member's path. Many checks there run only while the reader is still ok, and any
 * recorded error means no case is returned.
 */
#include "pipeline/DesignCase.h"

#include "project/NumberText.h"

#include "pipeline/CaseJson.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace quarvex {

namespace {

// Checks UTF-8 byte by byte. Lead bytes C2 to DF, E0 to EF and F0 to F4 expect one, two or three
// continuation bytes. Any other byte of 0x80 or more is refused: a stray continuation byte, C0, C1
// or F5 and above.
bool IsUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int more = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 are left out because they could only start an overlong two-byte form, so no
        // later check is needed for that length.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused. A lone E9 as the last byte has i +
        // 2 at or beyond the size.
        if (i + static_cast<std::size_t>(more) >= s.size())
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0u) != 0x80u)
                return false;
            // Each continuation byte adds six bits to the code point, which the checks below then
            // test for its length.
            cp = (cp << 6) | (d & 0x3Fu);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF.
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        // Skips the lead byte and its continuation bytes together.
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// A channel's values; null where a reading has none.
Json ChannelJson(const ChannelValues& values)
{
    // A reading without a value writes null, so the list stays as long as the depths and in step
    // with them.
    Json a = Json::array();
    for (const auto& v : values)
        a.push_back(v ? SingleJson(*v) : Json(nullptr));
    return a;
}

Json SinglesJson(const std::vector<Single>& values)
{
    Json a = Json::array();
    for (const Single v : values)
        a.push_back(SingleJson(v));
    return a;
}

// Any unit value other than the two named ones is written as english.
const char* UnitsName(Integer units)
{
    switch (units) {
    case kUnitsMillivolts:
        return "millivolts";
    case kUnitsSI:
        return "si";
    default:
        return "english";
    }
}

} // namespace

// Texts that are not UTF-8 (a data file's 8-bit title lines) go as their bytes.
Json TextJson(const std::string& s)
{
    // Valid UTF-8 goes as a plain JSON string. Anything else becomes an object whose "bytes" list
    // holds each byte as a number from 0 to 255, so no invalid text reaches the JSON writer.
    if (IsUtf8(s))
        return s;
    Json bytes = Json::array();
    for (const char c : s)
        bytes.push_back(static_cast<unsigned char>(c));
    return Json{{"bytes", std::move(bytes)}};
}

// A Single as the double of its shortest decimal form, which JSON then writes
// as that same short decimal ("0.1", not 0.10000000149011612).
Json SingleJson(Single v)
{
    // For a float, std::to_chars without a precision gives the shortest text that reads back to
    // the same value. 2.5F gives "2.5", which parses to the double 2.5. Thirty-two characters hold
    // any such form.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

Json OptionalSingleJson(const std::optional<Single>& v)
{
    return v ? SingleJson(*v) : Json(nullptr);
}

Json CaseToJson(const DesignCase& c)
{
    const SoundingData& s = c.sounding;
    Json sounding;
    sounding["sourcePath"] = TextJson(s.sourcePath);
    sounding["sourceSha256"] = s.sourceSha256;
    sounding["format"] = TextJson(s.format);
    sounding["soundingId"] = TextJson(s.soundingId);
    sounding["units"] = UnitsName(s.unitSystem);
    sounding["titleLines"] = s.titleLines;
    sounding["header"] = TextJson(s.header);
    sounding["droppedReadings"] = s.droppedReadings;
    sounding["depth"] = SinglesJson(s.depth);
    sounding["tip"] = SinglesJson(s.tip);
    sounding["sleeve"] = SinglesJson(s.sleeve);
    // Only a piezocone file's case has them, so every other case's text is as it was.
    if (!s.channels.Empty()) {
        const SoundingChannels& k = s.channels;
        Json channels = Json::object();
        for (auto [name, values] :
             {std::pair{"u1", &k.U1}, std::pair{"u2", &k.U2}, std::pair{"u3", &k.U3},
              std::pair{"qt", &k.CorrectedCone}, std::pair{"inclination", &k.Inclination},
              std::pair{"correctedDepth", &k.CorrectedDepth}})
            if (!values->empty())
                channels[name] = ChannelJson(*values);
        if (k.AreaRatio)
            channels["areaRatio"] = SingleJson(*k.AreaRatio);
        sounding["channels"] = std::move(channels);
    }

    const ProjectInformation& i = c.information;
    Json info;
    info["projectNumber"] = TextJson(i.projectNumber);
    info["company"] = TextJson(i.company);
    info["title"] = TextJson(i.title);
    info["station"] = TextJson(i.station);
    info["offset"] = TextJson(i.offset);
    // The no-elevation value is written as null, and the reader turns a null back into
    // kNoElevation.
    info["groundElevation"] =
        i.groundElevation == kNoElevation ? Json(nullptr) : SingleJson(i.groundElevation);
    info["structNo"] = TextJson(i.structNo);
    info["latitude"] = TextJson(i.latitude);
    info["longitude"] = TextJson(i.longitude);
    info["date"] = TextJson(i.date);
    info["cptNo"] = TextJson(i.cptNo);
    info["comments"] = TextJson(i.comments);

    Json j;
    j["sounding"] = std::move(sounding);
    j["information"] = std::move(info);
    j["millivolts"] = c.millivolts ? Json{{"tip", SingleJson(c.millivolts->tip)},
                                          {"sleeve", SingleJson(c.millivolts->sleeve)}}
                                   : Json(nullptr);
    // Any shape other than 1 is written as square, and the reader maps square back to 0.
    j["pile"] = Json{{"shape", c.pileShape == 1 ? "round" : "square"},
                     {"sizeText", TextJson(c.pileSizeText)},
                     {"size", SingleJson(c.pileSize)}};
    j["analysis"] =
        Json{{"top", OptionalSingleJson(c.analysisTop)}, {"tip", OptionalSingleJson(c.analysisTip)}};
    Json layers = Json::array();
    for (const LayerBounds& l : c.manualLayers)
        layers.push_back(Json{{"top", SingleJson(l.top)}, {"bottom", SingleJson(l.bottom)}});
    j["manualLayers"] = std::move(layers);
    j["tipOption"] = c.tipOption
                         ? Json{{"option", c.tipOption->option}, {"value", SingleJson(c.tipOption->value)}}
                         : Json(nullptr);
    j["schmertmannBox"] = c.schmertmannBox;
    if (c.designLoad) {
        const DesignBasis& b = *c.designLoad;
        Json factors = Json::array();
        for (const MethodFactor& m : b.methods)
            factors.push_back(
                Json{{"key", TextJson(m.key)}, {"name", TextJson(m.name)}, {"factor", SingleJson(m.factor)}});
        j["designLoad"] = Json{{"load", SingleJson(b.load)},
                               {"basis", b.basis == Basis::Factored ? "lrfd" : "asd"},
                               {"loadFactor", SingleJson(b.loadFactor)},
                               {"factors", std::move(factors)}};
    } else {
        j["designLoad"] = nullptr;
    }
    if (c.corrections) {
        const CorrectionChoice& k = *c.corrections;
        Json ranges = Json::array();
        for (const CorrectionRange& r : k.ranges)
            ranges.push_back(Json{{"from", SingleJson(r.from)},
                                  {"to", SingleJson(r.to)},
                                  {"endBearingFactor", SingleJson(r.endBearingFactor)},
                                  {"frictionFactor", SingleJson(r.frictionFactor)}});
        // Any state other than kRangeCorrection is written as wholeDepth, and the ranges are
        // written in both cases.
        j["corrections"] = Json{{"kind", k.state == kRangeCorrection ? "ranges" : "wholeDepth"},
                                {"endBearingFactor", SingleJson(k.endBearingFactor)},
                                {"frictionFactor", SingleJson(k.frictionFactor)},
                                {"ranges", std::move(ranges)}};
    } else {
        j["corrections"] = nullptr;
    }
    // Written only when chosen, so that a case designed on qc with the default
    // inputs keeps the text it always had.
    if (c.resistance == ConeResistanceUsed::Qt)
        j["resistance"] = "qt";
    // The whole member is left out when the inputs equal a default-constructed CptuInputs, and the
    // layers only when there are some.
    if (c.cptu != CptuInputs{}) {
        j["cptu"] = Json{{"waterDepth", SingleJson(c.cptu.waterDepth)},
                         {"areaRatio", OptionalSingleJson(c.cptu.areaRatio)},
                         {"unitWeight", OptionalSingleJson(c.cptu.unitWeight)}};
        if (!c.cptu.unitWeightLayers.empty()) {
            Json layers = Json::array();
            for (const UnitWeightLayer& l : c.cptu.unitWeightLayers)
                layers.push_back(Json{{"bottom", SingleJson(l.bottom)}, {"gamma", SingleJson(l.gamma)}});
            j["cptu"]["unitWeightLayers"] = std::move(layers);
        }
    }
    return j;
}

// Returns the deepest bracket nesting found outside strings, without building anything. A
// backslash skips the next character, so an escaped quote does not end a string. A closer at depth
// 0 is ignored. For {"a":[1,{"b":"[["}]} it returns 3, because the brackets inside the string are
// not counted.
std::size_t JsonNesting(const std::string& text)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inText = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char ch = text[k];
        if (inText) {
            if (ch == '\\')
                ++k;
            else if (ch == '"')
                inText = false;
        } else if (ch == '"') {
            inText = true;
        } else if (ch == '[' || ch == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((ch == ']' || ch == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::string CaseToText(const DesignCase& c)
{
    // Two-space indentation and a final newline.
    return CaseToJson(c).dump(2) + "\n";
}

CaseTextRead CaseFromText(const std::string& text)
{
    CaseTextRead out;
    Json j;
    try {
        // Nesting is bounded by the parser's own recursion; a document deeper
        // than any case could be is refused before it is walked.
        if (JsonNesting(text) > 16) {
            out.error = "/: nested deeper than a design case is";
            return out;
        }
        j = Json::parse(text);
    } catch (const Json::parse_error& e) {
        out.error = std::string("not a JSON text: ") + e.what();
        return out;
    }

    return CaseFromJson(j, "");
}

// at is the path of this case inside a larger document; an empty at means the case is the root.
CaseTextRead CaseFromJson(const Json& j, const std::string& at)
{
    CaseTextRead out;
    JsonReader r;
    DesignCase c;
    const Json* s = r.Member(j, "", "sounding");
    if (s != nullptr) {
        SoundingData& d = c.sounding;
        d.sourcePath = r.Text(*s, "/sounding", "sourcePath");
        d.sourceSha256 = r.Text(*s, "/sounding", "sourceSha256");
        d.format = r.Text(*s, "/sounding", "format");
        d.soundingId = r.Text(*s, "/sounding", "soundingId");
        const std::string units = r.Text(*s, "/sounding", "units");
        // Units are matched only while the reader is ok, so a missing or mistyped member gives one
        // message rather than two.
        if (r.Ok()) {
            if (units == "english")
                d.unitSystem = kUnitsEnglish;
            else if (units == "si")
                d.unitSystem = kUnitsSI;
            else if (units == "millivolts")
                d.unitSystem = kUnitsMillivolts;
            else
                r.Fail("/sounding/units", "expected english, si or millivolts");
        }
        // Whole bounds the count to the range given, so the cast back to Integer cannot overflow.
        if (const auto n = r.Whole(*s, "/sounding", "titleLines", 0, std::numeric_limits<Integer>::max()))
            d.titleLines = static_cast<Integer>(*n);
        d.header = r.Text(*s, "/sounding", "header");
        if (const auto n =
                r.Whole(*s, "/sounding", "droppedReadings", 0, std::numeric_limits<std::int32_t>::max()))
            d.droppedReadings = static_cast<std::int32_t>(*n);
        d.depth = r.Singles(*s, "/sounding", "depth");
        d.tip = r.Singles(*s, "/sounding", "tip");
        d.sleeve = r.Singles(*s, "/sounding", "sleeve");
        // The same equal-count rule that Prepare enforces, refused here with a path instead.
        if (r.Ok() && (d.tip.size() != d.depth.size() || d.sleeve.size() != d.depth.size()))
            r.Fail("/sounding", "depth, tip and sleeve hold different numbers of readings");
        if (r.Ok() && s->contains("channels")) {
            const Json& k = s->at("channels");
            const std::string w = "/sounding/channels";
            if (!k.is_object()) {
                r.Fail(w, "expected an object");
            } else {
                SoundingChannels& ch = d.channels;
                for (auto [name, values] :
                     {std::pair{"u1", &ch.U1}, std::pair{"u2", &ch.U2}, std::pair{"u3", &ch.U3},
                      std::pair{"qt", &ch.CorrectedCone}, std::pair{"inclination", &ch.Inclination},
                      std::pair{"correctedDepth", &ch.CorrectedDepth}}) {
                    *values = r.Channel(k, w, name);
                    // A non-empty channel must hold one value per reading; an empty or absent
                    // channel is accepted.
                    if (r.Ok() && !values->empty() && values->size() != d.depth.size())
                        r.Fail(w + "/" + name, "holds a different number of values than there are readings");
                }
                if (k.contains("areaRatio")) {
                    d.channels.AreaRatio = r.OptionalSingle(k, w, "areaRatio");
                    // Accepts values above 0 up to 1. A NaN fails both comparisons and is refused.
                    if (d.channels.AreaRatio && !(*d.channels.AreaRatio > 0 && *d.channels.AreaRatio <= 1))
                        r.Fail(w + "/areaRatio", "expected a number above 0 and at most 1");
                }
            }
        }
    }

    if (const Json* i = r.Member(j, "", "information")) {
        ProjectInformation& p = c.information;
        const std::string w = "/information";
        p.projectNumber = r.Text(*i, w, "projectNumber");
        p.company = r.Text(*i, w, "company");
        p.title = r.Text(*i, w, "title");
        p.station = r.Text(*i, w, "station");
        p.offset = r.Text(*i, w, "offset");
        // A null or absent elevation becomes kNoElevation, the same value the writer turns into
        // null.
        p.groundElevation = r.OptionalSingle(*i, w, "groundElevation").value_or(kNoElevation);
        p.structNo = r.Text(*i, w, "structNo");
        p.latitude = r.Text(*i, w, "latitude");
        p.longitude = r.Text(*i, w, "longitude");
        p.date = r.Text(*i, w, "date");
        p.cptNo = r.Text(*i, w, "cptNo");
        p.comments = r.Text(*i, w, "comments");
    }

    // A null millivolts member leaves the case without factors, and the value_or fallbacks only
    // give a field a value when it could not be read.
    if (const Json* m = r.Member(j, "", "millivolts"); m != nullptr && !m->is_null()) {
        MillivoltFactors f;
        f.tip = r.SingleMember(*m, "/millivolts", "tip").value_or(0);
        f.sleeve = r.SingleMember(*m, "/millivolts", "sleeve").value_or(0);
        c.millivolts = f;
    }

    if (const Json* p = r.Member(j, "", "pile")) {
        const std::string shape = r.Text(*p, "/pile", "shape");
        if (r.Ok() && shape != "square" && shape != "round")
            r.Fail("/pile/shape", "expected square or round");
        // Anything other than round becomes 0, though an unknown shape has already been refused
        // above.
        c.pileShape = shape == "round" ? 1 : 0;
        c.pileSizeText = r.Text(*p, "/pile", "sizeText");
        c.pileSize = r.SingleMember(*p, "/pile", "size").value_or(0);
        // 0: no pile chosen yet (a design kept before its first "Analysis").
        if (r.Ok() && !(c.pileSize >= 0))
            r.Fail("/pile/size", "expected a positive number, or 0 before a pile is chosen");
    }

    if (const Json* a = r.Member(j, "", "analysis")) {
        c.analysisTop = r.OptionalSingle(*a, "/analysis", "top");
        c.analysisTip = r.OptionalSingle(*a, "/analysis", "tip");
    }

    if (const Json* layers = r.Member(j, "", "manualLayers")) {
        // The limit is the same kMaxLayers that EnterSoilLayers checks when the case is designed.
        if (!layers->is_array() || layers->size() > static_cast<std::size_t>(kMaxLayers)) {
            r.Fail("/manualLayers", "expected a list of at most " +
                                        IntegerText(static_cast<long long>(kMaxLayers)) + " layers");
        } else {
            std::size_t k = 0;
            for (const Json& l : *layers) {
                // Each layer's path carries its index, such as /manualLayers/2, so an error names
                // the row.
                const std::string w = "/manualLayers/" + IntegerText(static_cast<long long>(k++));
                LayerBounds b;
                b.top = r.SingleMember(l, w, "top").value_or(0);
                b.bottom = r.SingleMember(l, w, "bottom").value_or(0);
                c.manualLayers.push_back(b);
            }
        }
    }

    if (const Json* t = r.Member(j, "", "tipOption"); t != nullptr && !t->is_null()) {
        TipOptionChoice choice;
        // Whole bounds the option to 0 to 2, the range TipOptionChoice documents.
        choice.option = static_cast<Integer>(r.Whole(*t, "/tipOption", "option", 0, 2).value_or(0));
        choice.value = r.SingleMember(*t, "/tipOption", "value").value_or(0);
        c.tipOption = choice;
    }

    // The box keeps its default of 1 when Whole gives no value.
    if (const auto box = r.Whole(j, "", "schmertmannBox", 0, 2))
        c.schmertmannBox = static_cast<int>(*box);

    if (const Json* d = r.Member(j, "", "designLoad"); d != nullptr && !d->is_null()) {
        DesignBasis b;
        b.load = r.SingleMember(*d, "/designLoad", "load").value_or(0);
        const std::string basis = r.Text(*d, "/designLoad", "basis");
        if (r.Ok() && basis != "asd" && basis != "lrfd")
            r.Fail("/designLoad/basis", "expected asd or lrfd");
        // Anything other than lrfd becomes Allowable, though an unknown basis has already been
        // refused.
        b.basis = basis == "lrfd" ? Basis::Factored : Basis::Allowable;
        // A missing load factor falls back to 1, so the load is not scaled.
        b.loadFactor = r.SingleMember(*d, "/designLoad", "loadFactor").value_or(1);
        if (const Json* factors = r.Member(*d, "/designLoad", "factors")) {
            if (!factors->is_array()) {
                r.Fail("/designLoad/factors", "expected a list");
            } else {
                std::size_t k = 0;
                for (const Json& f : *factors) {
                    const std::string w = "/designLoad/factors/" + IntegerText(static_cast<long long>(k++));
                    MethodFactor m;
                    m.key = r.Text(f, w, "key");
                    m.name = r.Text(f, w, "name");
                    m.factor = r.SingleMember(f, w, "factor").value_or(0);
                    b.methods.push_back(std::move(m));
                }
            }
        }
        c.designLoad = std::move(b);
    }

    if (const Json* k = r.Member(j, "", "corrections"); k != nullptr && !k->is_null()) {
        CorrectionChoice choice;
        const std::string kind = r.Text(*k, "/corrections", "kind");
        if (r.Ok() && kind != "wholeDepth" && kind != "ranges")
            r.Fail("/corrections/kind", "expected wholeDepth or ranges");
        // Anything other than ranges becomes whole-depth, matching how the writer names the
        // states.
        choice.state = kind == "ranges" ? kRangeCorrection : kWholeDepthCorrection;
        choice.endBearingFactor = r.SingleMember(*k, "/corrections", "endBearingFactor").value_or(1);
        choice.frictionFactor = r.SingleMember(*k, "/corrections", "frictionFactor").value_or(1);
        if (const Json* ranges = r.Member(*k, "/corrections", "ranges")) {
            if (!ranges->is_array()) {
                r.Fail("/corrections/ranges", "expected a list");
            } else {
                std::size_t n = 0;
                for (const Json& row : *ranges) {
                    const std::string w = "/corrections/ranges/" + IntegerText(static_cast<long long>(n++));
                    CorrectionRange range;
                    range.from = r.SingleMember(row, w, "from").value_or(0);
                    range.to = r.SingleMember(row, w, "to").value_or(0);
                    range.endBearingFactor = r.SingleMember(row, w, "endBearingFactor").value_or(1);
                    range.frictionFactor = r.SingleMember(row, w, "frictionFactor").value_or(1);
                    choice.ranges.push_back(range);
                }
            }
        }
        c.corrections = std::move(choice);
    }

    // Read only when present. A case without the member keeps Qc, the same default for which the
    // writer omits it.
    if (r.Ok() && j.contains("resistance")) {
        const std::string used = r.Text(j, "", "resistance");
        if (r.Ok() && used != "qc" && used != "qt")
            r.Fail("/resistance", "expected qc or qt");
        c.resistance = used == "qt" ? ConeResistanceUsed::Qt : ConeResistanceUsed::Qc;
    }
    // An absent member leaves the CptuInputs at their defaults, which is exactly when the writer
    // omits it.
    if (r.Ok() && j.contains("cptu")) {
        if (const Json* k = r.Member(j, "", "cptu")) {
            c.cptu.waterDepth = r.SingleMember(*k, "/cptu", "waterDepth").value_or(0);
            c.cptu.areaRatio = r.OptionalSingle(*k, "/cptu", "areaRatio");
            c.cptu.unitWeight = r.OptionalSingle(*k, "/cptu", "unitWeight");
            // The object check keeps contains and at from being used on a member of another type.
            if (r.Ok() && k->is_object() && k->contains("unitWeightLayers")) {
                const Json& layers = k->at("unitWeightLayers");
                if (!layers.is_array()) {
                    r.Fail("/cptu/unitWeightLayers", "expected a list");
                } else {
                    std::size_t n = 0;
                    for (const Json& l : layers) {
                        const std::string w =
                            "/cptu/unitWeightLayers/" + IntegerText(static_cast<long long>(n++));
                        UnitWeightLayer layer;
                        layer.bottom = r.SingleMember(l, w, "bottom").value_or(0);
                        layer.gamma = r.SingleMember(l, w, "gamma").value_or(0);
                        c.cptu.unitWeightLayers.push_back(layer);
                    }
                }
            }
        }
    }

    if (!r.Ok()) {
        // The reader names members from the case's own root; a case inside a
        // larger document is named from that document's.
        out.error = at.empty()                     ? r.error
                    : r.error.rfind("/: ", 0) == 0 ? at + r.error.substr(1)
                                                   : at + r.error;
        return out;
    }
    out.designCase = std::move(c);
    return out;
}

} // namespace quarvex
