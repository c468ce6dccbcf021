#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/PrefsStore.h"

#include <memory>
#include <mutex>

namespace engine {

namespace {

struct State {
    std::mutex mutex;
    std::unique_ptr<PrefsStore> store = std::make_unique<PrefsStore>();
    bool open = false;
    int scopeDepth = 0;        // open PrefsFlushScopes
    bool savePending = false;  // a Save() fell inside them
};

// Never destroyed: nothing runs at static destruction (logging may be gone by then),
// and an unsaved change is lost just as in a crash.
State& S() {
    static State* state = new State;
    return *state;
}

template <class F>
auto With(F&& f) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return f(*s.store);
}

}  // namespace

void PlayerPrefs::Open(std::filesystem::path file) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Save first: reopening the same file must see what was set on it.
    if (s.open) s.store->Flush();
    s.store = std::make_unique<PrefsStore>(std::move(file));
    s.open = true;
}

void PlayerPrefs::Close() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.open) return;
    s.store->Flush();  // a failure is logged, and the store's destructor names what is lost
    s.store = std::make_unique<PrefsStore>();
    s.open = false;
}

bool PlayerPrefs::IsOpen() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.open;
}

std::filesystem::path PlayerPrefs::File() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.store->file();
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    With([&](PrefsStore& p) { p.SetInt(key, value); });
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return With([&](PrefsStore& p) { return p.GetInt(key, defaultValue); });
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    With([&](PrefsStore& p) { p.SetFloat(key, value); });
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return With([&](PrefsStore& p) { return p.GetFloat(key, defaultValue); });
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    With([&](PrefsStore& p) { p.SetString(key, value); });
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return With([&](PrefsStore& p) { return p.GetString(key, defaultValue); });
}
void PlayerPrefs::ReadString(std::string_view key, std::string& out, std::string_view defaultValue) {
    With([&](PrefsStore& p) { p.ReadString(key, out, defaultValue); });
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return With([&](PrefsStore& p) { return p.HasKey(key); });
}
std::optional<PrefsStore::Kind> PlayerPrefs::KindOf(std::string_view key) {
    return With([&](PrefsStore& p) { return p.KindOf(key); });
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    With([&](PrefsStore& p) { p.DeleteKey(key); });
}
void PlayerPrefs::DeleteAll() {
    With([](PrefsStore& p) { p.DeleteAll(); });
}
bool PlayerPrefs::Save() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.scopeDepth > 0) {
        s.savePending = true;
        return true;
    }
    return s.store->Flush();
}

void PlayerPrefs::AbandonForTests() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.store = std::make_unique<PrefsStore>();
    s.open = false;
    s.scopeDepth = 0;
    s.savePending = false;
}

void PlayerPrefs::EnterFlushScope() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    ++s.scopeDepth;
}

bool PlayerPrefs::LeaveFlushScope() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Abandoned under a live scope: nothing of it is left to close.
    if (s.scopeDepth == 0) return true;
    if (--s.scopeDepth > 0 || !s.savePending) return true;
    s.savePending = false;
    return s.store->Flush();
}

}  // namespace engine
