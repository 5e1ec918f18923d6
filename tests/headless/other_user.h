#pragma once

// Files made by another user than the one running the tests: a throwaway
// user number that no account uses, taken on in a child process, which only
// root can do.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

constexpr uid_t otherUser = 61234;
constexpr uid_t thirdUser = 61235;

inline const char* notRootReason() { return "files of other users can only be made as root"; }

// Runs the body in a child process as the user (its group of the same
// number, no other groups); true when the body returned true.
inline bool asUser(uid_t user, const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        const bool became =
            ::setgroups(0, nullptr) == 0 && ::setresgid(user, user, user) == 0 && ::setresuid(user, user, user) == 0;
        ::_exit(became && body() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A folder that anyone may write, as /tmp is, owned by the user.
inline bool makeSharedFolder(const std::string& path, uid_t owner, mode_t mode = 01777) {
    return ::mkdir(path.c_str(), 0700) == 0 && ::chown(path.c_str(), owner, owner) == 0 &&
           ::chmod(path.c_str(), mode) == 0;
}

// A symbolic link of the user's: made by the user where the folder lets
// them, else made and given to them.
inline bool makeLinkOf(uid_t owner, const std::string& target, const std::string& link) {
    if (owner == ::geteuid()) return ::symlink(target.c_str(), link.c_str()) == 0;
    if (asUser(owner, [&] { return ::symlink(target.c_str(), link.c_str()) == 0; })) return true;
    return ::symlink(target.c_str(), link.c_str()) == 0 && ::lchown(link.c_str(), owner, owner) == 0;
}
