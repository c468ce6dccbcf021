/*
 * Parses a plug-in result once, in the constructor, and lets typed readers pull single fields out
 * of the stored value. The constructor leaves an object there whatever came in, so the readers
 * look keys up without checking the root again.
 */
#include "game/core/services/BridgePayload.h"

#include <limits>

#include "engine/core/Log.h"

namespace Orvane {

// The false argument turns parse exceptions off: broken text becomes a discarded value, which is
// no object and so takes the replacement path below.
BridgePayload::BridgePayload(const std::string& payload)
    : fields_(nlohmann::json::parse(payload, nullptr, false)) {
    if (fields_.is_object()) return;
    engine::Log::Error("Bridge: the services plug-in sent a result that is no JSON object: {}", payload);
    fields_ = nlohmann::json::object();
}

bool BridgePayload::Has(const char* key, nlohmann::json::value_t type) const {
    const auto it = fields_.find(key);
    return it != fields_.end() && it->type() == type;
}

bool BridgePayload::HasText(const char* key) const { return Has(key, nlohmann::json::value_t::string); }

std::string BridgePayload::Text(const char* key) const {
    return HasText(key) ? fields_.at(key).get<std::string>() : std::string();
}

bool BridgePayload::Flag(const char* key) const {
    return Has(key, nlohmann::json::value_t::boolean) && fields_.at(key).get<bool>();
}

std::optional<std::int64_t> BridgePayload::Integer(const char* key) const {
    const auto it = fields_.find(key);
    // A floating-point number is refused even when it is whole, so a "response" of 0.0 ends as
    // kErrorResponse and not as success.
    if (it == fields_.end() || !it->is_number_integer()) return std::nullopt;
    // An unsigned number beyond the 64-bit range would wrap when read as signed.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return it->get<std::int64_t>();
}

int BridgePayload::ResponseCode() const {
    const std::optional<std::int64_t> code = Integer("response");
    const bool usable = code && *code >= std::numeric_limits<int>::min() && *code <= std::numeric_limits<int>::max();
    return usable ? static_cast<int>(*code) : kErrorResponse;
}

}  // namespace Orvane
