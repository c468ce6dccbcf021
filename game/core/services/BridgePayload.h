#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Orvane {

// One result of the native services plug-in as the bridge reads it: a JSON object in
// text. A field that is missing or of another type reads as absent (empty text, false,
// no number); a payload that is no JSON object reads as an empty one, with an error line.
class BridgePayload {
public:
    // What a result without a usable billing code counts as: a plain store error.
    static constexpr int kErrorResponse = 6;

    explicit BridgePayload(const std::string& payload);

    bool HasText(const char* key) const;
    std::string Text(const char* key) const;
    bool Flag(const char* key) const;
    std::optional<std::int64_t> Integer(const char* key) const;
    // The billing response code of "response"; kErrorResponse when it is missing, no whole
    // number, or beyond int (narrowed, such a number could read as 0, a success).
    int ResponseCode() const;
    bool Succeeded() const { return ResponseCode() == 0; }

private:
    bool Has(const char* key, nlohmann::json::value_t type) const;

    nlohmann::json fields_;
};

}  // namespace Orvane
