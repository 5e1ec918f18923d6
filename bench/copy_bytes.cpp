// The baseline of the command-line benchmarks: a process that only copies
// files' bytes, the least any converter must do.
//   copy_bytes [--sync] IN OUT
//   copy_bytes [--sync] IN... --into DIR
// With --sync each copy is made as a save makes it: a new file, synced, put
// in place by a rename, the folder synced.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool copyFile(const std::string& from, const std::string& to, bool sync) {
    char bytes[65536];
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const ssize_t count = ::read(in, bytes, sizeof bytes);
    ::close(in);
    const std::string target = sync ? to + ".new" : to;
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (count < 0 || out < 0) return false;
    bool done = ::write(out, bytes, static_cast<std::size_t>(count)) == count;
    if (sync) done = done && ::fsync(out) == 0;
    done = ::close(out) == 0 && done;
    if (!sync) return done;
    done = done && ::rename(target.c_str(), to.c_str()) == 0;
    const std::size_t slash = to.rfind('/');
    const int folder = ::open(slash == std::string::npos ? "." : to.substr(0, slash + 1).c_str(), O_RDONLY);
    done = done && folder >= 0 && ::fsync(folder) == 0;
    if (folder >= 0) ::close(folder);
    return done;
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool sync = !arguments.empty() && arguments.front() == "--sync";
    if (sync) arguments.erase(arguments.begin());
    if (arguments.size() == 2) return copyFile(arguments[0], arguments[1], sync) ? 0 : 1;
    if (arguments.size() < 3 || arguments[arguments.size() - 2] != "--into") {
        std::fprintf(stderr, "usage: copy_bytes [--sync] IN OUT | copy_bytes [--sync] IN... --into DIR\n");
        return 2;
    }
    const std::string folder = arguments.back() + "/";
    bool done = true;
    for (std::size_t i = 0; i + 2 < arguments.size(); ++i) {
        done = copyFile(arguments[i], folder + baseName(arguments[i]), sync) && done;
    }
    return done ? 0 : 1;
}
