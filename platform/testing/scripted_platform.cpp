/*
 * Answers the platform's calls from what a test scripts. Each dialog request is recorded in a
 * public list and answered from its queue, and Take throws UnscriptedDialog when that queue is
 * empty. Settings live in a map by app, section and key; a real change marks its app in
 * unwrittenApps, and FlushSettings counts one write per marked app. QuitAsked cuts message boxes
 * and waits short. Now and InstantNow read the scripted clock or a scripted instant, and
 * ScopedScriptedPlatform installs a platform for its scope and restores the one it found.
 */
#include "platform/testing/scripted_platform.h"

#include <cstdio>
#include <ctime>

namespace orv {
namespace {

// The front answer is moved out and popped, so each scripted answer is used once and in order;
// `what` names the dialog in the exception's message.
template <typename T>
T Take(std::deque<T>& queue, const char* what) {
    if (queue.empty()) throw UnscriptedDialog(std::string("no scripted answer for ") + what);
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

MsgAnswer FirstButton(MsgButtons b) {
    switch (b) {
        case MsgButtons::OK: return MsgAnswer::OK;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
        case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    }
    // Reached only by a value outside the listed buttons.
    return MsgAnswer::OK;
}

}  // namespace

MsgAnswer ScriptedPlatform::MessageBox(const MessageRequest& request) {
    // Once a quit is asked for, boxes are neither recorded nor answered from the queue.
    if (QuitAsked()) return EscapeAnswer(request.buttons);
    messages.push_back(request);
    // quitKeyAtBox is the 0-based index of the box just recorded: with 1, the second box sets
    // quitKeyTyped and gets the escape answer.
    if (!watchedQuitKey.empty() && quitKeyAtBox == static_cast<int>(messages.size()) - 1) {
        quitKeyTyped = true;
        return EscapeAnswer(request.buttons);
    }
    // Queued answers come first; only when none are left and default answering is on does the box
    // take its default button, or else its first (Yes for YesNo, Retry for RetryCancel).
    if (messageAnswers.empty() && messageBoxesAnswerDefault)
        return request.defaultButton ? *request.defaultButton : FirstButton(request.buttons);
    return Take(messageAnswers, "a message box");
}

std::optional<std::string> ScriptedPlatform::InputBox(const std::string& prompt, const std::string& title,
                                                      const std::string&) {
    // The third argument is not read, and PickColor below ignores its starting colour too.
    inputs.emplace_back(prompt, title);
    return Take(inputAnswers, "an input box");
}

std::optional<int32_t> ScriptedPlatform::PickColor(int32_t) { return Take(colorAnswers, "the colour picker"); }

std::optional<SaveAsAnswer> ScriptedPlatform::SaveAs(const SaveAsRequest& request) {
    saveAsRequests.push_back(request);
    return Take(saveAsAnswers, "a Save As dialog");
}

std::string ScriptedPlatform::GetSetting(const std::string& app, const std::string& section,
                                         const std::string& key, const std::string& defaultValue) {
    auto a = settings.find(app);
    if (a == settings.end()) return defaultValue;
    auto s = a->second.find(section);
    if (s == a->second.end()) return defaultValue;
    auto k = s->second.find(key);
    return k == s->second.end() ? defaultValue : k->second;
}

void ScriptedPlatform::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                                   const std::string& value) {
    // Every call is counted, even one that changes nothing; only a new or different value marks
    // the app as unwritten.
    ++settingsSaves;
    auto& keys = settings[app][section];
    const auto it = keys.find(key);
    if (it != keys.end() && it->second == value) return;
    keys[key] = value;
    unwrittenApps.insert(app);
}

void ScriptedPlatform::DeleteSetting(const std::string& app, const std::string& section, const std::string& key) {
    auto a = settings.find(app);
    if (a == settings.end()) return;
    auto s = a->second.find(section);
    // Only a key that was really erased marks the app; a section left empty is removed, but the
    // app's entry stays.
    if (s == a->second.end() || s->second.erase(key) == 0) return;
    if (s->second.empty()) a->second.erase(s);
    unwrittenApps.insert(app);
}

std::string ScriptedPlatform::FlushSettings(Retell retell) {
    // While a failure is scripted, unwrittenApps is kept and nothing is counted. The message is
    // returned the first time, and then only with Retell::Yes; other calls return an empty string.
    if (!flushFailure.empty()) {
        const bool say = retell == Retell::Yes || !flushFailureSaid;
        flushFailureSaid = true;
        return say ? flushFailure : std::string();
    }
    // E.g. three saves to app A and one to app B since the last flush add 2, one per app, whatever
    // the number of keys.
    settingsWrites += static_cast<int>(unwrittenApps.size());
    unwrittenApps.clear();
    return {};
}

SettingsAside ScriptedPlatform::SetSettingsFileAside(const std::string& app, AsideReason reason) {
    const bool unread = unreadApps.count(app) > 0;
    // Unreadable needs the app in unreadApps. Any other reason needs it not there and present in
    // settings. Otherwise an empty SettingsAside is returned.
    if (reason == AsideReason::Unreadable ? !unread : unread || !settings.count(app)) return {};
    SettingsAside aside;
    aside.from = "/scripted/" + app + ".ini";
    aside.to = aside.from + (reason == AsideReason::Unreadable ? ".unreadable" : ".unfinished-start");
    if (const auto why = unreadWhy.find(app); why != unreadWhy.end() && reason == AsideReason::Unreadable)
        aside.why = why->second;
    // A scripted problem is reported after the paths are filled, with no state changed.
    if (!asideProblem.empty()) {
        aside.problem = asideProblem;
        return aside;
    }
    // settings[app] keeps the app's values in place and copies them under the new path; an
    // unreadable app with no settings gets an empty entry here.
    setAside[aside.to] = settings[app];
    unreadApps.erase(app);
    unwrittenApps.insert(app);
    return aside;
}

StartCheck ScriptedPlatform::BeginStart(const std::string&) {
    ++startsBegun;
    starting = true;
    return startCheck;
}

bool ScriptedPlatform::AloneInStart(const std::string&) { return !otherStillStarting; }

void ScriptedPlatform::EndStart(const std::string&) { starting = false; }

bool ScriptedPlatform::KeepWaiting(const FileWait& wait, int waitedMs) {
    if (QuitAsked()) return false;
    // A wait is recorded only at its first call, until WaitOver ends it; pumps and lastWaitedMs
    // change on every call.
    if (!waitShown_) waits.push_back(wait);
    waitShown_ = true;
    lastWaitedMs = waitedMs;
    ++pumps;
    // A negative goOnAfterMs waits for ever; with 100, a call at 80 ms keeps waiting and one at
    // 100 ms stops.
    return goOnAfterMs < 0 || waitedMs < goOnAfterMs;
}

void ScriptedPlatform::WaitOver() {
    if (waitShown_) ++waitsOver;
    waitShown_ = false;
}

std::string ScriptedPlatform::TakeSettingsWarning() {
    std::string w;
    // The swap leaves the member empty, so each warning is taken once.
    w.swap(settingsWarning);
    return w;
}

std::vector<std::pair<std::string, std::string>> ScriptedPlatform::GetAllSettings(const std::string& app,
                                                                                 const std::string& section) {
    std::vector<std::pair<std::string, std::string>> out;
    auto a = settings.find(app);
    if (a == settings.end()) return out;
    auto s = a->second.find(section);
    if (s == a->second.end()) return out;
    for (const auto& kv : s->second) out.emplace_back(kv.first, kv.second);
    return out;
}

bool ScriptedPlatform::SetClipboardText(const std::string& text) {
    ++clipboardAttempts;
    // The first clipboardFailuresLeft calls fail, leaving the clipboard as it was; every call is
    // counted.
    if (clipboardFailuresLeft > 0) {
        --clipboardFailuresLeft;
        return false;
    }
    clipboard = text;
    return true;
}

bool ScriptedPlatform::OpenDocument(const std::string& pathOrUrl) {
    opened.push_back(pathOrUrl);
    return true;
}

bool ScriptedPlatform::ShowInFileManager(const std::string& path) {
    shownInFileManager.push_back(path);
    return true;
}

std::string ScriptedPlatform::RegionalDateText(int year, int month, int day) {
    char buf[48];
    // Month, day, year with no padding; 48 bytes hold three ints of any size.
    std::snprintf(buf, sizeof buf, "%d/%d/%d", month, day, year);
    return buf;
}

// The platform in force before is kept so that the destructor puts it back, whatever it was.
ScopedScriptedPlatform::ScopedScriptedPlatform() : previous_(SetPlatform(&double_)) {}

ScopedScriptedPlatform::~ScopedScriptedPlatform() { SetPlatform(previous_); }

LocalDateTime ScriptedPlatform::Now() {
    // Without a scripted instant, the scripted local clock is returned as set.
    if (!instant) return clock;
    // The zone is read again from TZ, which a test may have changed since the last reading.
    ::tzset();
    const int64_t ms = *instant;
    // Floors toward minus infinity, so negative instants split right: -1500 ms gives msOfSecond
    // 500 and seconds -2.
    const int64_t msOfSecond = ((ms % 1000) + 1000) % 1000;
    const std::time_t seconds = static_cast<std::time_t>((ms - msOfSecond) / 1000);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(msOfSecond)};
}

int64_t ScriptedPlatform::InstantNow() { return instant ? *instant : InstantOfUniversalReading(clock); }

}  // namespace orv
