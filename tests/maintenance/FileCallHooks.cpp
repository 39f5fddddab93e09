// The C library's file calls are stood in for here, in the test executable, so that a test can stop an
// operation at a chosen call. Each stand-in passes the call on to the library's own function. Those the
// library declares as never throwing are declared so here too.
#undef _FORTIFY_SOURCE

#include "FileCallHooks.h"

#include <QThreadPool>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Hook {
    FileCallPoint point;
    std::function<void()> action;
};

Hook& hook() {
    static Hook armed;
    return armed;
}

// The file-system calls still to be made before the process is killed; none armed at 0.
int callsBeforeKill = 0;

bool endsWith(const char* path, const std::string& end) {
    const size_t length = std::strlen(path);
    return length >= end.size() && std::memcmp(path + length - end.size(), end.data(), end.size()) == 0;
}

void reached(const char* call, const char* path, bool after) {
    if (!after && callsBeforeKill > 0 && --callsBeforeKill == 0)
        ::raise(SIGKILL);
    Hook& armed = hook();
    if (!armed.action || !path || armed.point.after != after || std::strcmp(armed.point.call, call) != 0 ||
        !endsWith(path, armed.point.pathEnd))
        return;
    const std::function<void()> action = std::move(armed.action);
    armed.action = nullptr;
    action();
}

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// A call on one path, with the point before it and after its success.
template <typename Call> int around(const char* name, const char* path, Call call) {
    reached(name, path, false);
    const int result = call();
    if (result >= 0) {
        const int saved = errno;
        reached(name, path, true);
        errno = saved;
    }
    return result;
}

std::string pathOf(int fd) {
    char path[4096] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

} // namespace

extern "C" {

int rename(const char* from, const char* to) noexcept {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    return around("rename", to, [&] { return real(from, to); });
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) noexcept {
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return around("renameat2", to, [&] { return real(fromDir, from, toDir, to, flags); });
}

int unlink(const char* path) noexcept {
    static const auto real = next<int (*)(const char*)>("unlink");
    return around("unlink", path, [&] { return real(path); });
}

int mkdir(const char* path, mode_t mode) noexcept {
    static const auto real = next<int (*)(const char*, mode_t)>("mkdir");
    return around("mkdir", path, [&] { return real(path, mode); });
}

// The database library opens its files through open64.
int open64(const char* path, int flags, ...) {
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = mode_t(va_arg(arguments, int));
        va_end(arguments);
    }
    return around("open", path, [&] { return real(path, flags, mode); });
}

// A sync names no path: the path of its descriptor stands for it.
int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    return around("fsync", pathOf(fd).c_str(), [&] { return real(fd); });
}

int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    return around("fsync", pathOf(fd).c_str(), [&] { return real(fd); });
}

} // extern "C"

void onFileCall(const FileCallPoint& point, std::function<void()> action) {
    hook() = Hook{point, std::move(action)};
}

namespace {

// Runs operation in a child process that kills itself at the end unless it is killed before; true when it
// was killed.
bool runInChild(const std::function<void()>& operation) {
    // A child has none of the parent's threads: the pool that paints large widgets would wait for ever on threads
    // it only remembers. Ended here, so that the child's pool starts its own.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        try {
            operation();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace

bool runKilledAt(const FileCallPoint& point, const std::function<void()>& operation) {
    return runInChild([&] {
        onFileCall(point, [] { ::raise(SIGKILL); });
        operation();
    });
}

bool runThenKilled(const std::function<void()>& operation) {
    return runInChild([&] {
        operation();
        ::raise(SIGKILL);
    });
}

bool runKilledAtFileCall(int number, const std::function<void()>& prepare, const std::function<void()>& operation) {
    return runInChild([&] {
        prepare();
        callsBeforeKill = number;
        operation();
    });
}
