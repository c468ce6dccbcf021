#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// The fields of a web form, in the order they were added (a form posts them in that order).
class WebForm {
public:
    using Field = std::pair<std::string, std::string>;

    void AddField(std::string name, std::string value);
    void AddField(std::string name, int value);

    const std::vector<Field>& fields() const { return fields_; }

private:
    std::vector<Field> fields_;
};

}  // namespace engine
