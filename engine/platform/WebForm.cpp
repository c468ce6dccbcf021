/*
 * Appends fields as text, keeping duplicates; a number becomes decimal text and takes the same
 * path.
 */
#include "engine/platform/WebForm.h"

namespace engine {

void WebForm::AddField(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

void WebForm::AddField(std::string name, int value) { AddField(std::move(name), std::to_string(value)); }

}  // namespace engine
