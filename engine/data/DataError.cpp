/*
 * Builds a data error's message from its parts and also keeps the parts, so ReachedFrom can
 * compose a new message with a longer trail instead of editing finished text.
 */
#include "engine/data/DataError.h"

namespace engine {

namespace {
std::string PlaceOf(const std::string& file, const std::string& path, const std::string& field) {
    std::string s = file.empty() ? std::string("<data>") : file;
    if (!path.empty()) s += ": " + path;
    if (!field.empty()) s += ": field '" + field + "'";
    return s;
}

std::string Compose(const std::string& file, const std::string& path, const std::string& field, const std::string& what,
                    const std::vector<std::string>& trail) {
    std::string s = PlaceOf(file, path, field) + ": " + what;
    // Trail entries A and B give " (reached from A <- B"; the return adds the closing bracket, and
    // only for a non-empty trail.
    for (std::size_t i = 0; i < trail.size(); ++i) s += (i == 0 ? " (reached from " : " <- ") + trail[i];
    return trail.empty() ? s : s + ")";
}
}  // namespace

// The base is initialised first, so Compose reads places before trail takes it over by move.
DataError::DataError(const std::string& f, const std::string& p, const std::string& fld, const std::string& what,
                     std::vector<std::string> places)
    : FatalError(Compose(f, p, fld, what, places)),
      file(f),
      objectPath(p),
      field(fld),
      reason(what),
      trail(std::move(places)) {}

std::string DataError::Place() const { return PlaceOf(file, objectPath, field); }

DataError DataError::ReachedFrom(const DataError& error, const std::string& place) {
    std::vector<std::string> places = error.trail;
    // Added at the end, which keeps the nearest place first.
    places.push_back(place);
    return DataError(error.file, error.objectPath, error.field, error.reason, std::move(places));
}

}  // namespace engine
