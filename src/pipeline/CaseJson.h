#pragma once
// The design case's text form as a JSON value, for documents that hold a case
// among other members (a project file).

#include "pipeline/DesignCase.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace quarvex {

nlohmann::ordered_json CaseToJson(const DesignCase& c);

// Reads a case from a JSON value. `at` is the JSON pointer of the value within
// its document, so that a refusal names the member from the document's root.
CaseTextRead CaseFromJson(const nlohmann::ordered_json& j, const std::string& at);

// How deeply a JSON text nests its lists and objects, counted without parsing,
// so that a document deeper than any the program writes is refused before the
// parser recurses into it.
std::size_t JsonNesting(const std::string& text);

} // namespace quarvex
