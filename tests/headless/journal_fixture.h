#pragma once

// The journal on, in a state folder of the test's own: XDG_STATE_HOME set to
// a fresh folder and TESSERY_JOURNAL unset for the life of the object.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/journal_file.h"
#include "formats/journal_runs.h"
#include "temp_folder.h"

class JournalOn {
public:
    JournalOn() : JournalOn(std::string{}) {}
    // The state folder is this one instead, which the test makes or spoils.
    explicit JournalOn(const std::string& stateHome) {
        keep("XDG_STATE_HOME", stateHome_);
        keep("TESSERY_JOURNAL", journal_);
        const std::string home = home_.path().substr(0, home_.path().size() - 1);
        ::setenv("XDG_STATE_HOME", stateHome.empty() ? home.c_str() : stateHome.c_str(), 1);
        ::unsetenv("TESSERY_JOURNAL");
    }
    ~JournalOn() {
        restore("XDG_STATE_HOME", stateHome_);
        restore("TESSERY_JOURNAL", journal_);
    }
    JournalOn(const JournalOn&) = delete;
    JournalOn& operator=(const JournalOn&) = delete;

    std::string folder() const { return home_.path() + "tessery/journal"; }

    // The journal files in the folder, by name.
    std::vector<std::string> journals() const {
        std::vector<std::string> found;
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder(), error), end; !error && entry != end;
             entry.increment(error)) {
            found.push_back(entry->path().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    const TempFolder& home() const { return home_; }

private:
    static void keep(const char* name, std::optional<std::string>& old) {
        if (const char* value = std::getenv(name)) old = value;
    }
    static void restore(const char* name, const std::optional<std::string>& old) {
        if (old) {
            ::setenv(name, old->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    TempFolder home_;
    std::optional<std::string> stateHome_;
    std::optional<std::string> journal_;
};
