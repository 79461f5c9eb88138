#pragma once
// The design case's text form as a JSON value, for documents that hold a case
// among other members (a project file).

#include "pipeline/DesignCase.h"

#include "project/NumberText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quarvex {

using Json = nlohmann::ordered_json;

// A text as JSON: itself when it is UTF-8, else its bytes ({"bytes": [...]}),
// so that a data file's 8-bit title lines read back unchanged.
Json TextJson(const std::string& s);
// A Single as the double of its shortest decimal form, which JSON then writes
// as that same short decimal ("0.1", not 0.10000000149011612).
Json SingleJson(Single v);
Json OptionalSingleJson(const std::optional<Single>& v);

// Reads a document member by member, remembering where it is so that a
// refusal names the member (as a JSON pointer); the first refusal stands.
class JsonReader {
public:
    std::string error;

    bool Ok() const { return error.empty(); }

    const Json* Member(const Json& object, const std::string& where, const char* name)
    {
        if (!Ok())
            return nullptr;
        if (!object.is_object()) {
            Fail(where, "expected an object");
            return nullptr;
        }
        const auto it = object.find(name);
        if (it == object.end()) {
            Fail(where + "/" + name, "is missing");
            return nullptr;
        }
        return &*it;
    }

    std::string Text(const Json& object, const std::string& where, const char* name)
    {
        const Json* v = Member(object, where, name);
        if (v == nullptr)
            return {};
        if (v->is_string())
            return v->get<std::string>();
        if (v->is_object() && v->size() == 1 && v->contains("bytes") && v->at("bytes").is_array()) {
            std::string s;
            for (const Json& b : v->at("bytes")) {
                if (!b.is_number_unsigned() || b.get<std::uint64_t>() > 255) {
                    Fail(where + "/" + name + "/bytes", "expected byte values 0 to 255");
                    return {};
                }
                s.push_back(static_cast<char>(b.get<std::uint64_t>()));
            }
            return s;
        }
        Fail(where + "/" + name, "expected a text");
        return {};
    }

    std::optional<Single> SingleOf(const Json& v, const std::string& where)
    {
        if (!Ok())
            return std::nullopt;
        if (!v.is_number()) {
            Fail(where, "expected a number");
            return std::nullopt;
        }
        const double d = v.get<double>();
        // Beyond the largest Single by half a step (2^128 - 2^103) a number rounds
        // to infinity; the largest Single's own shortest form lies just above it.
        constexpr double kOverflow = 3.4028235677973366e38;
        if (!std::isfinite(d) || std::fabs(d) >= kOverflow) {
            Fail(where, "is beyond the numbers the program holds");
            return std::nullopt;
        }
        // The Single whose shortest form is this number, when one is: the nearest
        // Single to the double, or a neighbour where the double lies between two.
        const Single f =
            std::fabs(d) > std::numeric_limits<Single>::max()
                ? std::copysign(std::numeric_limits<Single>::max(), static_cast<Single>(d > 0 ? 1 : -1))
                : static_cast<Single>(d);
        for (const Single candidate : {f, std::nextafter(f, -std::numeric_limits<Single>::infinity()),
                                       std::nextafter(f, std::numeric_limits<Single>::infinity())}) {
            char buf[32];
            const auto r = std::to_chars(buf, buf + sizeof buf, candidate);
            double back = 0;
            std::from_chars(buf, r.ptr, back);
            if (back == d)
                return candidate;
        }
        return f;
    }

    std::optional<Single> SingleMember(const Json& object, const std::string& where, const char* name)
    {
        const Json* v = Member(object, where, name);
        return v != nullptr ? SingleOf(*v, where + "/" + name) : std::nullopt;
    }

    std::optional<Single> OptionalSingle(const Json& object, const std::string& where, const char* name)
    {
        const Json* v = Member(object, where, name);
        if (v == nullptr || v->is_null())
            return std::nullopt;
        return SingleOf(*v, where + "/" + name);
    }

    std::optional<long long> Whole(const Json& object, const std::string& where, const char* name,
                                   long long low = std::numeric_limits<long long>::min(),
                                   long long high = std::numeric_limits<long long>::max())
    {
        const Json* v = Member(object, where, name);
        if (v == nullptr)
            return std::nullopt;
        if (!v->is_number_integer() || v->get<long long>() < low || v->get<long long>() > high) {
            const bool bounded =
                low != std::numeric_limits<long long>::min() || high != std::numeric_limits<long long>::max();
            Fail(where + "/" + name, bounded ? "expected a whole number from " +
                                                   IntegerText(static_cast<long long>(low)) + " to " +
                                                   IntegerText(static_cast<long long>(high))
                                             : std::string("expected a whole number"));
            return std::nullopt;
        }
        return v->get<long long>();
    }

    std::vector<Single> Singles(const Json& object, const std::string& where, const char* name)
    {
        std::vector<Single> out;
        const Json* v = Member(object, where, name);
        if (v == nullptr)
            return out;
        if (!v->is_array()) {
            Fail(where + "/" + name, "expected a list of numbers");
            return out;
        }
        out.reserve(v->size());
        std::size_t k = 0;
        for (const Json& e : *v) {
            const auto s = SingleOf(e, where + "/" + name + "/" + IntegerText(static_cast<long long>(k++)));
            if (!s)
                return {};
            out.push_back(*s);
        }
        return out;
    }

    ChannelValues Channel(const Json& object, const std::string& where, const char* name)
    {
        ChannelValues out;
        if (!Ok() || !object.is_object() || !object.contains(name))
            return out;
        const Json& v = object.at(name);
        if (!v.is_array()) {
            Fail(where + "/" + name, "expected a list of numbers or nulls");
            return out;
        }
        out.reserve(v.size());
        std::size_t k = 0;
        for (const Json& e : v) {
            const std::string at = where + "/" + name + "/" + IntegerText(static_cast<long long>(k++));
            if (e.is_null()) {
                out.emplace_back();
                continue;
            }
            const auto s = SingleOf(e, at);
            if (!s)
                return {};
            out.emplace_back(s);
        }
        return out;
    }

    void Fail(const std::string& where, const std::string& what)
    {
        if (Ok())
            error = (where.empty() ? std::string("/") : where) + ": " + what;
    }
};

nlohmann::ordered_json CaseToJson(const DesignCase& c);

// Reads a case from a JSON value. `at` is the JSON pointer of the value within
// its document, so that a refusal names the member from the document's root.
CaseTextRead CaseFromJson(const nlohmann::ordered_json& j, const std::string& at);

// How deeply a JSON text nests its lists and objects, counted without parsing,
// so that a document deeper than any the program writes is refused before the
// parser recurses into it.
std::size_t JsonNesting(const std::string& text);

} // namespace quarvex
