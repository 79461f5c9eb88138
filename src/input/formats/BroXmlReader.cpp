#include "input/formats/BroXmlReader.h"

#include "input/LoadedLibrary.h"
#include "project/NumberText.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace quarvex::formats {

namespace {

// libxml2's functions this reader calls. The tree itself is walked by its
// structures, which the header gives.
struct XmlLibrary {
    std::string Error; // why the library cannot be used; empty when it can
    decltype(&xmlInitParser) InitParser = nullptr;
    decltype(&xmlReadMemory) ReadMemory = nullptr;
    decltype(&xmlFreeDoc) FreeDoc = nullptr;
    decltype(&xmlDocGetRootElement) RootElement = nullptr;
    decltype(&xmlGetLastError) LastError = nullptr;
    decltype(&xmlResetLastError) ResetLastError = nullptr;
};

XmlLibrary LoadXml()
{
    XmlLibrary x;
    void* library = OpenLibrary(QUARVEX_XML_LIBRARY, "XML", "libxml2", x.Error);
    if (library == nullptr)
        return x;
    const bool all =
        Bind(library, "xmlInitParser", x.InitParser) && Bind(library, "xmlReadMemory", x.ReadMemory) &&
        Bind(library, "xmlFreeDoc", x.FreeDoc) && Bind(library, "xmlDocGetRootElement", x.RootElement) &&
        Bind(library, "xmlGetLastError", x.LastError) && Bind(library, "xmlResetLastError", x.ResetLastError);
    if (!all) {
        x.Error =
            std::string("the XML library ") + QUARVEX_XML_LIBRARY + " lacks functions this program uses";
        return x;
    }
    // Once, before any thread parses: the library's own set-up is not thread-safe.
    x.InitParser();
    return x;
}

const XmlLibrary& Xml()
{
    static const XmlLibrary library = LoadXml();
    return library;
}

// The values block's columns, in the order the register fixes them.
constexpr std::size_t kPenetrationLength = 0;
constexpr std::size_t kDepth = 1;
constexpr std::size_t kConeResistance = 3;
constexpr std::size_t kCorrectedConeResistance = 4;
constexpr std::size_t kInclinationResultant = 15;
constexpr std::size_t kLocalFriction = 18;
constexpr std::size_t kPorePressureU1 = 21;
constexpr std::size_t kPorePressureU2 = 22;
constexpr std::size_t kPorePressureU3 = 23;
constexpr std::size_t kColumnCount = 25;
// What the register writes where a column has no value.
constexpr double kVoid = -999999;

std::string_view LocalName(const xmlNode* n)
{
    return n->name != nullptr ? std::string_view(reinterpret_cast<const char*>(n->name)) : std::string_view();
}

bool IsElement(const xmlNode* n, std::string_view name)
{
    return n->type == XML_ELEMENT_NODE && LocalName(n) == name;
}

// The first element of this name below `n`, at any depth, in document order.
const xmlNode* Find(const xmlNode* n, std::string_view name)
{
    if (n == nullptr)
        return nullptr;
    for (const xmlNode* c = n->children; c != nullptr; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (LocalName(c) == name)
            return c;
        if (const xmlNode* deeper = Find(c, name))
            return deeper;
    }
    return nullptr;
}

// Every element of this name, not looking inside one found.
void FindAll(const xmlNode* n, std::string_view name, std::vector<const xmlNode*>& out)
{
    for (const xmlNode* c = n->children; c != nullptr; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (LocalName(c) == name)
            out.push_back(c);
        else
            FindAll(c, name, out);
    }
}

// The element's own text (its text and CDATA children joined), trimmed.
std::string TextOf(const xmlNode* n)
{
    std::string t;
    if (n == nullptr)
        return t;
    for (const xmlNode* c = n->children; c != nullptr; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content != nullptr)
            t += reinterpret_cast<const char*>(c->content);
    std::size_t b = 0;
    std::size_t e = t.size();
    while (b < e && (t[b] == ' ' || t[b] == '\t' || t[b] == '\r' || t[b] == '\n'))
        ++b;
    while (e > b && (t[e - 1] == ' ' || t[e - 1] == '\t' || t[e - 1] == '\r' || t[e - 1] == '\n'))
        --e;
    return t.substr(b, e - b);
}

std::string Attribute(const xmlNode* n, std::string_view name)
{
    if (n == nullptr)
        return {};
    for (const xmlAttr* a = n->properties; a != nullptr; a = a->next)
        if (a->name != nullptr && std::string_view(reinterpret_cast<const char*>(a->name)) == name) {
            std::string v;
            for (const xmlNode* c = a->children; c != nullptr; c = c->next)
                if (c->content != nullptr)
                    v += reinterpret_cast<const char*>(c->content);
            return v;
        }
    return {};
}

int LineOf(const xmlNode* n)
{
    return n != nullptr ? static_cast<int>(n->line) : 0;
}

// The EPSG code at the end of a GML srsName ("urn:ogc:def:crs:EPSG::28992", "EPSG:28992").
int EpsgOf(std::string_view srs)
{
    const std::size_t colon = srs.rfind(':');
    if (colon == std::string_view::npos || Lowercase(srs).find("epsg") == std::string::npos)
        return 0;
    const auto code = ToWholeNumber(srs.substr(colon + 1));
    return code && *code > 0 ? *code : 0;
}

// Geographic systems whose GML positions list latitude first.
bool LatitudeFirst(int epsg)
{
    return epsg == 4258 || epsg == 4326 || epsg == 4289;
}

std::string ReadDocument(const xmlNode* cpt, const std::string& path, Sounding& s)
{
    s.UnitSystem = kUnitsSI;
    s.Info.Name = TextOf(Find(cpt, "broId"));
    if (const xmlNode* date = Find(cpt, "researchReportDate"))
        s.Info.Date = TextOf(Find(date, "date"));

    if (const xmlNode* where = Find(cpt, "deliveredLocation")) {
        const xmlNode* point = Find(where, "Point");
        std::string srs = Attribute(point, "srsName");
        if (srs.empty())
            srs = Attribute(Find(where, "location"), "srsName");
        std::vector<std::string_view> xy;
        const std::string pos = TextOf(Find(point, "pos"));
        std::string blanks = pos;
        for (char& c : blanks)
            if (c == '\t' || c == '\r' || c == '\n')
                c = ' ';
        std::vector<std::string_view> parts;
        SplitAt(blanks, ' ', parts);
        for (std::string_view p : parts)
            if (!p.empty())
                xy.push_back(p);
        if (xy.size() >= 2) {
            const int epsg = EpsgOf(srs);
            const bool swap = LatitudeFirst(epsg);
            s.Info.X = std::string(xy[swap ? 1 : 0]);
            s.Info.Y = std::string(xy[swap ? 0 : 1]);
            s.Info.XYEpsg = epsg;
            s.Info.XYSystem = srs.empty() ? std::string() : "srsName '" + srs + "'";
        }
    }

    // The offset is the ground's level only when it is measured from the
    // ground surface against a datum (NAP); a sounding from a pontoon or
    // without a datum gives none.
    if (const xmlNode* vertical = Find(cpt, "deliveredVerticalPosition")) {
        const std::string reference = Lowercase(TextOf(Find(vertical, "localVerticalReferencePoint")));
        const std::string datum = Lowercase(TextOf(Find(vertical, "verticalDatum")));
        const xmlNode* offset = Find(vertical, "offset");
        const std::string offsetText = TextOf(offset);
        if (reference == "maaiveld" && !datum.empty() && datum != "nvt" && !offsetText.empty()) {
            const auto level = GroundLevelM(offsetText);
            if (!level)
                return LineError(path, LineOf(offset),
                                 "offset (ground level) " + GroundLevelRefusal(offsetText));
            s.Info.GroundLevelM = *level;
        }
    }

    if (const xmlNode* quotient = Find(cpt, "coneSurfaceQuotient"))
        if (const auto a = ToDouble(TextOf(quotient)); a && *a > 0 && *a <= 1)
            s.Channels.AreaRatio = static_cast<Single>(*a);

    const xmlNode* test = Find(cpt, "conePenetrationTest");
    const xmlNode* values = Find(test, "values");
    if (values == nullptr)
        return LineError(path, LineOf(cpt),
                         "CPT document " + s.Info.Name + " has no values block in its conePenetrationTest");
    char token = ',';
    char block = ';';
    char decimal = '.';
    if (const xmlNode* encoding = Find(test, "TextEncoding")) {
        for (auto [name, into] : {std::pair{"tokenSeparator", &token}, std::pair{"blockSeparator", &block},
                                  std::pair{"decimalSeparator", &decimal}}) {
            const std::string v = Attribute(encoding, name);
            if (v.size() == 1)
                *into = v[0];
            else if (!v.empty())
                return LineError(path, LineOf(encoding),
                                 std::string(name) + " '" + v + "' is not one character");
        }
    }

    // The rows as numbers, void as none.
    std::vector<std::array<std::optional<double>, kColumnCount>> rows;
    {
        const std::string text = TextOf(values);
        std::vector<std::string_view> records;
        std::vector<std::string_view> cells;
        SplitAt(text, block, records);
        for (std::string_view record : records) {
            record = TrimBlanks(record);
            while (!record.empty() && (record.front() == '\n' || record.front() == '\r'))
                record.remove_prefix(1);
            if (record.empty())
                continue;
            SplitAt(record, token, cells);
            if (cells.size() != kColumnCount)
                return LineError(path, LineOf(values),
                                 "a record of CPT document " + s.Info.Name + " holds " +
                                     DecimalText(static_cast<long long>(cells.size())) +
                                     " values where the " + "values block has " +
                                     DecimalText(static_cast<long long>(kColumnCount)) + " columns: '" +
                                     std::string(record.substr(0, 60)) + "'");
            std::array<std::optional<double>, kColumnCount> row;
            for (std::size_t k = 0; k < kColumnCount; ++k) {
                std::string cell(TrimBlanks(cells[k]));
                if (decimal != '.')
                    for (char& c : cell)
                        if (c == decimal)
                            c = '.';
                const auto v = ToDouble(cell);
                if (!v)
                    return LineError(path, LineOf(values),
                                     "value '" + cell + "' in column " +
                                         DecimalText(static_cast<long long>(k) + 1) + " of CPT document " +
                                         s.Info.Name + " is not a number");
                if (*v != kVoid)
                    row[k] = *v;
            }
            rows.push_back(row);
        }
    }

    // The depth corrected for inclination where the document gives it, as for
    // GEF; the penetration length otherwise.
    bool hasDepth = false;
    bool present[kColumnCount] = {};
    for (const auto& row : rows)
        for (std::size_t k = 0; k < kColumnCount; ++k)
            present[k] = present[k] || row[k].has_value();
    hasDepth = present[kDepth];
    const std::size_t depthColumn = hasDepth ? kDepth : kPenetrationLength;

    struct Wanted {
        std::size_t Column;
        ChannelValues* Values;
    };
    std::vector<Wanted> channels;
    for (auto [column, target] :
         {std::pair{kPorePressureU1, &s.Channels.U1}, std::pair{kPorePressureU2, &s.Channels.U2},
          std::pair{kPorePressureU3, &s.Channels.U3},
          std::pair{kCorrectedConeResistance, &s.Channels.CorrectedCone},
          std::pair{kInclinationResultant, &s.Channels.Inclination},
          std::pair{kDepth, &s.Channels.CorrectedDepth}})
        if (present[column])
            channels.push_back({column, target});

    std::vector<int> lines;
    for (const auto& row : rows) {
        const auto& depth = row[depthColumn];
        const auto& tip = row[kConeResistance];
        const auto& sleeve = row[kLocalFriction];
        if (!depth || !tip || !sleeve) {
            ++s.DroppedReadings;
            continue;
        }
        const auto d = ValueIn(std::fabs(*depth));
        const auto q = ValueIn(*tip);
        const auto f = ValueIn(*sleeve);
        if (!d || !q || !f)
            return LineError(path, LineOf(values),
                             "a reading of CPT document " + s.Info.Name +
                                 " is beyond the numbers Quarvex holds");
        s.Depth.push_back(*d);
        s.Tip.push_back(*q);
        s.Sleeve.push_back(*f);
        for (const Wanted& w : channels) {
            const auto& v = row[w.Column];
            w.Values->push_back(v ? ValueIn(w.Column == kDepth ? std::fabs(*v) : *v) : std::nullopt);
        }
        lines.push_back(LineOf(values));
    }
    if (s.Depth.empty())
        return LineError(path, LineOf(values),
                         "CPT document " + s.Info.Name +
                             (rows.empty() ? " has no readings" : " has no reading with depth, qc and fs"));
    return CheckDepthOrder(s.Depth, lines, path);
}

} // namespace

bool BroXmlReader::Recognises(std::string_view firstBytes) const
{
    std::string_view t = StripBom(firstBytes);
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n'))
        t.remove_prefix(1);
    if (!t.starts_with('<'))
        return false;
    // The register's namespaces, or its CPT document's element, within the opening bytes.
    return t.find("broservices.nl/xsd") != std::string_view::npos ||
           t.find("CPT_O") != std::string_view::npos;
}

ReadOutcome BroXmlReader::Parse(std::string_view text, const std::string& path) const
{
    const XmlLibrary& xml = Xml();
    if (!xml.Error.empty())
        return {{}, FileError(path, xml.Error)};
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return {{}, FileError(path, "the file is too large to read as XML")};
    xml.ResetLastError();
    // No network, no entities substituted from outside, no messages on standard error.
    xmlDoc* doc = xml.ReadMemory(text.data(), static_cast<int>(text.size()), path.c_str(), nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
        const xmlError* e = xml.LastError();
        std::string what = "the file is not well-formed XML";
        if (e != nullptr && e->message != nullptr) {
            std::string m = e->message;
            while (!m.empty() && (m.back() == '\n' || m.back() == ' '))
                m.pop_back();
            what += " (" + m + ")";
        }
        return {{}, e != nullptr && e->line > 0 ? LineError(path, e->line, what) : FileError(path, what)};
    }
    struct Free {
        const XmlLibrary& x;
        xmlDoc* d;
        ~Free() { x.FreeDoc(d); }
    } freeDoc{xml, doc};

    const xmlNode* root = xml.RootElement(doc);
    std::vector<const xmlNode*> documents;
    if (root != nullptr) {
        if (IsElement(root, "CPT_O") || IsElement(root, "CPT"))
            documents.push_back(root);
        else {
            FindAll(root, "CPT_O", documents);
            if (documents.empty())
                FindAll(root, "CPT", documents);
        }
    }
    if (documents.empty())
        return {{}, FileError(path, "this XML file holds no BRO CPT document (CPT_O)")};
    ReadOutcome out;
    for (const xmlNode* cpt : documents) {
        Sounding s;
        if (std::string e = ReadDocument(cpt, path, s); !e.empty())
            return {{}, e};
        out.Soundings.push_back(std::move(s));
    }
    return out;
}

} // namespace quarvex::formats
