#include "engine/data/DataError.h"

namespace engine {

namespace {
std::string Compose(const std::string& file, const std::string& path, const std::string& field, const std::string& what) {
    std::string s = file.empty() ? std::string("<data>") : file;
    if (!path.empty()) s += ": " + path;
    if (!field.empty()) s += ": field '" + field + "'";
    return s + ": " + what;
}
}  // namespace

DataError::DataError(const std::string& f, const std::string& p, const std::string& fld, const std::string& what)
    : std::runtime_error(Compose(f, p, fld, what)), file(f), objectPath(p), field(fld) {}

}  // namespace engine
