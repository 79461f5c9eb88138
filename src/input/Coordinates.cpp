#include "input/Coordinates.h"

#include "input/LoadedLibrary.h"

#include "project/NumberText.h"

#include <proj.h>

#include <array>
#include <cmath>
#include <map>

namespace quarvex {

namespace {

// PROJ is loaded the first time a file's coordinates need it, not linked in: it
// brings some forty libraries (SQLite, TIFF, curl, TLS, Kerberos), whose loading
// took about 6 ms at every start of the batch command, a multiple of a whole
// design run, for the few files that carry grid coordinates.
struct ProjLibrary {
    std::string Error; // why PROJ cannot be used; empty when it can
    decltype(&proj_context_create) ContextCreate = nullptr;
    decltype(&proj_context_destroy) ContextDestroy = nullptr;
    decltype(&proj_context_set_enable_network) SetEnableNetwork = nullptr;
    decltype(&proj_log_level) LogLevel = nullptr;
    decltype(&proj_log_func) LogFunc = nullptr;
    decltype(&proj_context_get_database_path) GetDatabasePath = nullptr;
    decltype(&proj_create) Create = nullptr;
    decltype(&proj_destroy) Destroy = nullptr;
    decltype(&proj_get_type) GetType = nullptr;
    decltype(&proj_get_name) GetName = nullptr;
    decltype(&proj_get_area_of_use) GetAreaOfUse = nullptr;
    decltype(&proj_create_crs_to_crs_from_pj) CrsToCrs = nullptr;
    decltype(&proj_normalize_for_visualization) Normalize = nullptr;
    decltype(&proj_trans) Trans = nullptr;
    decltype(&proj_errno) Errno = nullptr;
    decltype(&proj_errno_reset) ErrnoReset = nullptr;
    decltype(&proj_context_errno_string) ErrnoString = nullptr;
};

ProjLibrary LoadProj()
{
    ProjLibrary p;
    void* library = OpenLibrary(QUARVEX_PROJ_LIBRARY, "PROJ", "libproj25", p.Error);
    if (library == nullptr)
        return p;
    const bool all = Bind(library, "proj_context_create", p.ContextCreate) &&
                     Bind(library, "proj_context_destroy", p.ContextDestroy) &&
                     Bind(library, "proj_context_set_enable_network", p.SetEnableNetwork) &&
                     Bind(library, "proj_log_level", p.LogLevel) &&
                     Bind(library, "proj_log_func", p.LogFunc) &&
                     Bind(library, "proj_context_get_database_path", p.GetDatabasePath) &&
                     Bind(library, "proj_create", p.Create) && Bind(library, "proj_destroy", p.Destroy) &&
                     Bind(library, "proj_get_type", p.GetType) && Bind(library, "proj_get_name", p.GetName) &&
                     Bind(library, "proj_get_area_of_use", p.GetAreaOfUse) &&
                     Bind(library, "proj_create_crs_to_crs_from_pj", p.CrsToCrs) &&
                     Bind(library, "proj_normalize_for_visualization", p.Normalize) &&
                     Bind(library, "proj_trans", p.Trans) && Bind(library, "proj_errno", p.Errno) &&
                     Bind(library, "proj_errno_reset", p.ErrnoReset) &&
                     Bind(library, "proj_context_errno_string", p.ErrnoString);
    // The library stays loaded for the life of the process: contexts of other
    // threads may still use it.
    if (!all)
        p.Error = std::string("the PROJ library ") + QUARVEX_PROJ_LIBRARY +
                  " lacks functions this program uses; install PROJ 9";
    return p;
}

const ProjLibrary& Proj()
{
    static const ProjLibrary library = LoadProj();
    return library;
}

std::string EpsgText(int epsg)
{
    return "EPSG:" + IntegerText(epsg);
}

// A point this far outside the area a system is made for is not in that system
// (swapped x and y, another grid's numbers); UTM zones are often used a little
// beyond their bounds, and areas are given to a few hundredths of a degree.
constexpr double kAreaMarginDegrees = 1.0;
// No map grid reaches this far (a quarter of the way to the Moon); beyond it
// PROJ's iterations are not worth starting.
constexpr double kLargestCoordinate = 1e8;

void IgnoreProjMessage(void* /*data*/, int /*level*/, const char* /*message*/) {}

// One PROJ context and the conversions it has made ready, for one thread.
class ProjSession {
public:
    ProjSession() : lib_(Proj())
    {
        if (!lib_.Error.empty()) {
            reason_ = lib_.Error;
            return;
        }
        ctx_ = lib_.ContextCreate();
        if (ctx_ == nullptr) {
            reason_ = "PROJ could not start";
            return;
        }
        // The program never goes to the network behind the user's back, and
        // PROJ's own messages would land on the batch command's standard error
        // (the level alone does not silence them all).
        lib_.SetEnableNetwork(ctx_, 0);
        lib_.LogLevel(ctx_, PJ_LOG_NONE);
        lib_.LogFunc(ctx_, nullptr, IgnoreProjMessage);
        // Opens the database, which every conversion needs.
        if (lib_.GetDatabasePath(ctx_) == nullptr)
            reason_ =
                "PROJ's database proj.db was not found or cannot be read; install the package proj-data";
    }

    ~ProjSession()
    {
        if (ctx_ == nullptr)
            return;
        for (auto& [epsg, route] : routes_)
            if (route.Transform != nullptr)
                lib_.Destroy(route.Transform);
        lib_.ContextDestroy(ctx_);
    }

    ProjSession(const ProjSession&) = delete;
    ProjSession& operator=(const ProjSession&) = delete;

    Wgs84Outcome Convert(int epsg, double x, double y)
    {
        Wgs84Outcome out;
        out.SystemName = EpsgText(epsg);
        if (!reason_.empty()) {
            out.Reason = reason_;
            return out;
        }
        const Route& r = RouteFor(epsg);
        if (!r.Name.empty())
            out.SystemName = r.Name + " (" + EpsgText(epsg) + ")";
        if (r.Transform == nullptr) {
            out.Reason = r.Reason;
            return out;
        }
        if (!std::isfinite(x) || !std::isfinite(y)) {
            out.Reason = "x and y must both be numbers";
            return out;
        }
        if (std::fabs(x) > kLargestCoordinate || std::fabs(y) > kLargestCoordinate) {
            out.Reason = "x or y is far beyond any map grid";
            return out;
        }
        lib_.ErrnoReset(r.Transform);
        // No coordinate epoch: the national grids' transformations do not change with time.
        const PJ_COORD to = lib_.Trans(r.Transform, PJ_FWD, PJ_COORD{{x, y, 0.0, HUGE_VAL}});
        const int error = lib_.Errno(r.Transform);
        const double lon = to.xy.x;
        const double lat = to.xy.y;
        if (error != 0 || !std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 ||
            std::fabs(lon) > 180) {
            const char* why = error != 0 ? lib_.ErrnoString(ctx_, error) : nullptr;
            out.Reason = std::string("PROJ could not convert the point") +
                         (why != nullptr ? std::string(" (") + why + ")" : std::string());
            return out;
        }
        if (r.HasArea && !InArea(r, lat, lon)) {
            out.Reason = "the point lies outside the area " + out.SystemName + " is made for";
            return out;
        }
        out.Position = GeoPosition{lat, lon};
        return out;
    }

private:
    struct Route {
        PJ* Transform = nullptr; // lon, lat order out; nullptr when there is none
        std::string Name;
        std::string Reason;
        bool HasArea = false;
        double West = 0, South = 0, East = 0, North = 0;
    };

    static bool InArea(const Route& r, double lat, double lon)
    {
        if (lat < r.South - kAreaMarginDegrees || lat > r.North + kAreaMarginDegrees)
            return false;
        // An area across the antimeridian has its west bound east of its east bound.
        if (r.West <= r.East)
            return lon >= r.West - kAreaMarginDegrees && lon <= r.East + kAreaMarginDegrees;
        return lon >= r.West - kAreaMarginDegrees || lon <= r.East + kAreaMarginDegrees;
    }

    const Route& RouteFor(int epsg)
    {
        const auto known = routes_.find(epsg);
        if (known != routes_.end())
            return known->second;
        Route& r = routes_[epsg];
        PJ* crs = lib_.Create(ctx_, EpsgText(epsg).c_str());
        if (crs == nullptr) {
            r.Reason = "PROJ does not know " + EpsgText(epsg);
            return r;
        }
        if (const char* name = lib_.GetName(crs))
            r.Name = name;
        const PJ_TYPE type = lib_.GetType(crs);
        if (type != PJ_TYPE_PROJECTED_CRS && type != PJ_TYPE_GEOGRAPHIC_2D_CRS) {
            r.Reason = EpsgText(epsg) + " is neither a map grid nor a latitude and longitude system";
            lib_.Destroy(crs);
            return r;
        }
        r.HasArea = lib_.GetAreaOfUse(ctx_, crs, &r.West, &r.South, &r.East, &r.North, nullptr) != 0 &&
                    r.West >= -180 && r.East <= 180 && r.South >= -90 && r.North <= 90;
        PJ* wgs84 = lib_.Create(ctx_, "EPSG:4326");
        // A ballpark route (axes and units only, no datum shift) can be off by
        // hundreds of metres; such a position is better left empty.
        const std::array<const char*, 2> options = {"ALLOW_BALLPARK=NO", nullptr};
        PJ* route = wgs84 != nullptr ? lib_.CrsToCrs(ctx_, crs, wgs84, nullptr, options.data()) : nullptr;
        if (route != nullptr) {
            // Easting before northing in, longitude before latitude out,
            // whatever order the systems define their axes in.
            r.Transform = lib_.Normalize(ctx_, route);
            lib_.Destroy(route);
        }
        if (wgs84 != nullptr)
            lib_.Destroy(wgs84);
        lib_.Destroy(crs);
        if (r.Transform == nullptr)
            r.Reason =
                "PROJ knows no transformation from " + EpsgText(epsg) + " to WGS 84 better than a guess";
        return r;
    }

    const ProjLibrary& lib_;
    PJ_CONTEXT* ctx_ = nullptr;
    std::string reason_; // why this session cannot convert anything
    std::map<int, Route> routes_;
};

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Digits only, as a number up to 999999; nothing otherwise.
std::optional<int> SmallWholeNumber(std::string_view s)
{
    if (s.empty() || s.size() > 6)
        return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (!IsDigit(c))
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Digits with at most one decimal point and at least one digit: the parts of
// degrees, minutes and seconds, where a sign or exponent has no place.
std::optional<double> PlainDecimal(std::string_view s)
{
    int digits = 0;
    int points = 0;
    for (char c : s) {
        if (IsDigit(c))
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    return ToDouble(s);
}

} // namespace

Wgs84Outcome ToWgs84(int epsg, double x, double y)
{
    thread_local ProjSession session;
    return session.Convert(epsg, x, y);
}

int GefXYEpsg(std::string_view code)
{
    const auto n = SmallWholeNumber(Trim(code));
    if (!n)
        return 0;
    if (*n == 31000)
        return 28992; // RD, the Dutch national grid, as RD New
    // EPSG codes that no GEF code list uses: RD New itself, WGS 84, and the UTM
    // zones on WGS 84 and on ETRS89.
    const bool epsg = *n == 28992 || *n == 4326 || (*n >= 32601 && *n <= 32660) ||
                      (*n >= 32701 && *n <= 32760) || (*n >= 25828 && *n <= 25838);
    return epsg ? *n : 0;
}

int AgsGridEpsg(std::string_view gref)
{
    std::string text;
    for (char c : Trim(gref))
        text += Upper(c);

    // "EPSG:27700", "EPSG 27700", "EPSG::27700", "urn:ogc:def:crs:EPSG::27700".
    std::string_view code = text;
    constexpr std::string_view kUrn = "URN:OGC:DEF:CRS:";
    if (code.starts_with(kUrn))
        code.remove_prefix(kUrn.size());
    if (code.starts_with("EPSG")) {
        code.remove_prefix(4);
        while (!code.empty() && (code.front() == ':' || code.front() == ' ' || code.front() == '-'))
            code.remove_prefix(1);
        const auto n = SmallWholeNumber(code);
        return n && *n > 0 ? *n : 0;
    }

    // Names, compared on their letters and digits only ("OSGB 36", "OSGB36/BNG").
    std::string name;
    for (char c : text)
        if (IsDigit(c) || (c >= 'A' && c <= 'Z'))
            name += c;
    static const std::map<std::string_view, int> kNames = {
        {"OSGB", 27700},
        {"OSGB36", 27700},
        {"OSGB1936", 27700},
        {"BNG", 27700},
        {"OSGBBNG", 27700},
        {"OSGB36BNG", 27700},
        {"BRITISHNATIONALGRID", 27700},
        {"OSGBBRITISHNATIONALGRID", 27700},
        {"OSGB36BRITISHNATIONALGRID", 27700},
        {"OSGB1936BRITISHNATIONALGRID", 27700},
        {"OSNATIONALGRID", 27700},
        {"OSGBNATIONALGRID", 27700},
        {"OSGB36NATIONALGRID", 27700},
        {"RD", 28992},
        {"RDNEW", 28992},
        {"AMERSFOORTRDNEW", 28992},
        {"RIJKSDRIEHOEKSTELSEL", 28992},
        {"RIJKSDRIEHOEKSMETING", 28992},
        {"ITM", 2157},
        {"IRISHTRANSVERSEMERCATOR", 2157},
        {"IRENET95ITM", 2157},
        {"IRENET95IRISHTRANSVERSEMERCATOR", 2157},
    };
    const auto found = kNames.find(name);
    return found != kNames.end() ? found->second : 0;
}

std::optional<double> DegreesFromText(std::string_view text, bool latitude)
{
    std::string_view t = Trim(text);
    const char positive = latitude ? 'N' : 'E';
    const char negative = latitude ? 'S' : 'W';
    const auto hemisphere = [&](char c) { return Upper(c) == positive || Upper(c) == negative; };

    bool south = false;
    bool lettered = false;
    if (!t.empty() && hemisphere(t.front())) {
        south = Upper(t.front()) == negative;
        lettered = true;
        t = Trim(t.substr(1));
    } else if (!t.empty() && hemisphere(t.back())) {
        south = Upper(t.back()) == negative;
        lettered = true;
        t = Trim(t.substr(0, t.size() - 1));
    }
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        // A letter says the hemisphere already; a sign as well is one too many.
        if (lettered)
            return std::nullopt;
        south = t.front() == '-';
        t.remove_prefix(1);
    }

    std::array<std::string_view, 3> parts{};
    std::size_t count = 0;
    while (true) {
        const std::size_t colon = t.find(':');
        if (count == parts.size())
            return std::nullopt;
        parts[count++] = t.substr(0, colon);
        if (colon == std::string_view::npos)
            break;
        t.remove_prefix(colon + 1);
    }
    double degrees = 0;
    double scale = 1;
    for (std::size_t k = 0; k < count; ++k) {
        // Only the last part may have decimals, and only degrees may reach 60.
        if (k + 1 < count && parts[k].find('.') != std::string_view::npos)
            return std::nullopt;
        const auto v = PlainDecimal(parts[k]);
        if (!v || (k > 0 && *v >= 60))
            return std::nullopt;
        degrees += *v / scale;
        scale *= 60;
    }
    if (degrees > (latitude ? 90 : 180))
        return std::nullopt;
    return south ? -degrees : degrees;
}

std::string DegreesText(double degrees)
{
    std::string text = FixedForm(degrees, 6);
    // A point a hair west of Greenwich is on its meridian to six decimals.
    if (text == "-0.000000")
        text.erase(0, 1);
    return text;
}

} // namespace quarvex
