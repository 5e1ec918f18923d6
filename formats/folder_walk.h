#pragma once

// The folder of a name to save into, reached one part at a time with every
// symbolic link on the way followed here rather than by the kernel, so that
// the rule for protected links holds for each of them whatever the
// system's setting.

#include <sys/stat.h>

#include <string>

namespace files::parts {

// Linux follows at most this many links in one name.
constexpr int maxLinks = 40;

// The kernel's rule for protected links (fs.protected_symlinks): in a
// sticky folder that anyone may write, only a link of the user's or of the
// folder's owner is followed.
bool mayFollow(int folder, const struct stat& link);

// Where the walk stopped: a folder that could not be reached, or a link
// that may not be followed, named as the user would reach it.
struct WalkFailure {
    int error = 0;
    std::string refusedLink;
};

// Opens the folder path, relative to the folder at (or AT_FDCWD), as
// openFolder does; shownAt is how the user names that folder ("" or a
// text ending in '/'), for the name of a refused link. hops counts the
// links followed, with those the caller follows itself. -1 and the failure
// where a part cannot be opened, is no folder, a link may not be followed
// (EACCES) or there are more than maxLinks links (ELOOP).
int openFolderFollowingSafely(int at, const std::string& path, const std::string& shownAt, int& hops,
                              WalkFailure& failure);

}  // namespace files::parts
