/*
 * Holds a table of texts with a row per term and a column per language. index_ maps a term id to
 * its position in terms_; terms are appended and not removed, so the positions stay valid. AddTerm
 * and RemoveLanguage keep each row's texts as many as the languages, which lets GetTranslation
 * index a row by language column.
 */
#include "engine/i18n/LanguageSource.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

LanguageSource::LanguageSource(std::string file, std::vector<LanguageData> languages)
    : file_(std::move(file)), languages_(std::move(languages)) {}

bool LanguageSource::AddTerm(TermData term) {
    if (term.languages.size() != languages_.size())
        throw std::invalid_argument("term '" + term.term + "' has " + std::to_string(term.languages.size()) +
                                    " texts for " + std::to_string(languages_.size()) + " languages");
    if (index_.contains(term.term)) return false;
    // Runs before the push, so the size is the new term's position: 0 for the first.
    index_.emplace(term.term, terms_.size());
    terms_.push_back(std::move(term));
    return true;
}

const TermData* LanguageSource::FindTerm(std::string_view term) const {
    const auto it = index_.find(term);
    // Points into terms_, so a later AddTerm can invalidate it when the vector grows.
    return it == index_.end() ? nullptr : &terms_[it->second];
}

std::string LanguageSource::Description(std::string_view term) const {
    const TermData* data = FindTerm(term);
    return data ? data->description : std::string();
}

std::string LanguageSource::GetTranslation(std::string_view term, std::string_view language) const {
    const TermData* data = FindTerm(term);
    // Without languages the rows hold no texts, so even a known term has nothing to return.
    if (!data || languages_.empty()) {
        // Shown as its id, so the gap is visible on screen and named once in the log.
        if (warnedMissing_.emplace(term).second)
            Log::Warn("{}: {} '{}'; it reads as its id", file_.empty() ? "language source" : file_,
                      data ? "no language left for term" : "no term", term);
        return std::string(term);
    }
    // A language not found gives -1 and so column 0, which exists because the empty case has
    // returned.
    const int column = LanguageIndex(language);
    return data->languages[column < 0 ? 0 : static_cast<std::size_t>(column)];
}

std::vector<std::string> LanguageSource::Languages() const {
    std::vector<std::string> names;
    names.reserve(languages_.size());
    for (const LanguageData& language : languages_) names.push_back(language.name);
    return names;
}

int LanguageSource::LanguageIndex(std::string_view name) const {
    for (std::size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool LanguageSource::RemoveLanguage(std::string_view name) {
    const int column = LanguageIndex(name);
    if (column < 0) return false;
    languages_.erase(languages_.begin() + column);
    // Texts are matched to languages by position, so each row must lose the same column.
    for (TermData& term : terms_) term.languages.erase(term.languages.begin() + column);
    return true;
}

}  // namespace engine
