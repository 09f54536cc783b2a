// Preloaded into a test program: makes the Nth file-system call after arming fail with EIO
// (TARNWICK_FAULT_AT=N), so a test can fail every system call of a save in turn.
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
// Shimmed calls count only while armed, so calls made during loading and test setup neither count
// nor fail.
bool g_armed = false;
// Never reset, so arming a second time continues the count instead of starting again from 1.
long g_count = 0;
// -1 means the environment has not been read yet; it is read on the first armed call.
long g_failAt = -1;
bool g_fired = false;
// Starts zeroed and strncpy copies at most 63 bytes, so the last byte stays zero and the name
// stays terminated.
char g_call[64] = "";

// Counts each armed call and fails only the one whose count equals TARNWICK_FAULT_AT. With N=3,
// the first two armed calls pass, the third returns true with errno EIO, and every later one
// passes, because the count only grows. An unset or non-numeric value gives 0, which the count,
// starting at 1, never equals, so nothing fails.
bool fault(const char* name) {
    if (!g_armed)
        return false;
    if (g_failAt < 0) {
        const char* at = std::getenv("TARNWICK_FAULT_AT");
        g_failAt = at ? std::atol(at) : 0;
    }
    if (++g_count != g_failAt)
        return false;
    g_fired = true;
    std::strncpy(g_call, name, sizeof g_call - 1);
    // The wrapper returns its failure value without calling the real function, so errno is set
    // here to what that caller will see.
    errno = EIO;
    return true;
}

// RTLD_NEXT finds the next definition of the name after this library, which is the one each
// wrapper hides.
template <typename Fn> Fn real(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
} // namespace

// Defines a C function with the hidden one's name and signature. The real function is looked up
// once, on the first call, through the function-local static. When the count hits, it returns fail
// and the real call is never made.
#define FORWARD(ret, fail, name, params, args)                                                     \
    extern "C" ret name params {                                                                   \
        using Fn = ret(*) params;                                                                  \
        static Fn next = real<Fn>(#name);                                                          \
        if (fault(#name))                                                                          \
            return fail;                                                                           \
        return next args;                                                                          \
    }

extern "C" {
// These have C names so a test program can find them with dlsym without linking against the shim.
void tarnwick_fault_arm(int on) {
    g_armed = on != 0;
}
int tarnwick_fault_fired() {
    return g_fired ? 1 : 0;
}
const char* tarnwick_fault_call() {
    return g_call;
}
}

// open is variadic, and the mode argument is present only with O_CREAT or O_TMPFILE, so it is read
// only then. Otherwise 0 is passed on.
#define FORWARD_OPEN(name)                                                                         \
    extern "C" int name(const char* path, int flags, ...) {                                        \
        using Fn = int (*)(const char*, int, ...);                                                 \
        static Fn next = real<Fn>(#name);                                                          \
        mode_t mode = 0;                                                                           \
        if (flags & (O_CREAT | O_TMPFILE)) {                                                       \
            va_list ap;                                                                            \
            va_start(ap, flags);                                                                   \
            mode = va_arg(ap, mode_t);                                                             \
            va_end(ap);                                                                            \
        }                                                                                          \
        if (fault(#name))                                                                          \
            return -1;                                                                             \
        return next(path, flags, mode);                                                            \
    }
// Both names are wrapped, so the count covers whichever one the program calls.
FORWARD_OPEN(open)
FORWARD_OPEN(open64)

#define FORWARD_OPENAT(name)                                                                       \
    extern "C" int name(int dirfd, const char* path, int flags, ...) {                             \
        using Fn = int (*)(int, const char*, int, ...);                                            \
        static Fn next = real<Fn>(#name);                                                          \
        mode_t mode = 0;                                                                           \
        if (flags & (O_CREAT | O_TMPFILE)) {                                                       \
            va_list ap;                                                                            \
            va_start(ap, flags);                                                                   \
            mode = va_arg(ap, mode_t);                                                             \
            va_end(ap);                                                                            \
        }                                                                                          \
        if (fault(#name))                                                                          \
            return -1;                                                                             \
        return next(dirfd, path, flags, mode);                                                     \
    }
FORWARD_OPENAT(openat)
FORWARD_OPENAT(openat64)

// close releases the descriptor even when it reports an error.
extern "C" int close(int fd) {
    using Fn = int (*)(int);
    // Resolved once, like the others.
    static Fn next = real<Fn>("close");
    if (fault("close")) {
        next(fd);
        // Set again after the real close, which may change errno itself, so the caller sees EIO.
        errno = EIO;
        return -1;
    }
    return next(fd);
}

// Every call below counts toward N. That includes getrandom and kill, which do not touch files, so
// a save's step number includes them. opendir reports its failure as nullptr and every other call
// as -1.
FORWARD(ssize_t, -1, read, (int fd, void* b, size_t n), (fd, b, n))
FORWARD(ssize_t, -1, pread, (int fd, void* b, size_t n, off_t o), (fd, b, n, o))
FORWARD(ssize_t, -1, pread64, (int fd, void* b, size_t n, off64_t o), (fd, b, n, o))
FORWARD(ssize_t, -1, write, (int fd, const void* b, size_t n), (fd, b, n))
FORWARD(ssize_t, -1, pwrite, (int fd, const void* b, size_t n, off_t o), (fd, b, n, o))
FORWARD(ssize_t, -1, pwrite64, (int fd, const void* b, size_t n, off64_t o), (fd, b, n, o))
FORWARD(ssize_t, -1, pwritev, (int fd, const iovec* v, int n, off_t o), (fd, v, n, o))
FORWARD(ssize_t, -1, pwritev64, (int fd, const iovec* v, int n, off64_t o), (fd, v, n, o))
FORWARD(int, -1, fsync, (int fd), (fd))
FORWARD(int, -1, fdatasync, (int fd), (fd))
FORWARD(int, -1, rename, (const char* a, const char* b), (a, b))
FORWARD(int, -1, renameat, (int d1, const char* a, int d2, const char* b), (d1, a, d2, b))
FORWARD(int, -1, renameat2, (int d1, const char* a, int d2, const char* b, unsigned f),
        (d1, a, d2, b, f))
FORWARD(int, -1, link, (const char* a, const char* b), (a, b))
FORWARD(int, -1, unlink, (const char* p), (p))
FORWARD(int, -1, unlinkat, (int d, const char* p, int f), (d, p, f))
FORWARD(int, -1, ftruncate, (int fd, off_t n), (fd, n))
FORWARD(int, -1, ftruncate64, (int fd, off64_t n), (fd, n))
FORWARD(int, -1, fallocate, (int fd, int m, off_t o, off_t n), (fd, m, o, n))
FORWARD(int, -1, fallocate64, (int fd, int m, off64_t o, off64_t n), (fd, m, o, n))
FORWARD(int, -1, fchmod, (int fd, mode_t m), (fd, m))
FORWARD(int, -1, chmod, (const char* p, mode_t m), (p, m))
FORWARD(int, -1, fchown, (int fd, uid_t u, gid_t g), (fd, u, g))
FORWARD(int, -1, mkdir, (const char* p, mode_t m), (p, m))
FORWARD(int, -1, stat, (const char* p, struct stat* s), (p, s))
FORWARD(int, -1, stat64, (const char* p, struct stat64* s), (p, s))
FORWARD(int, -1, lstat, (const char* p, struct stat* s), (p, s))
FORWARD(int, -1, lstat64, (const char* p, struct stat64* s), (p, s))
FORWARD(int, -1, fstat, (int fd, struct stat* s), (fd, s))
FORWARD(int, -1, fstat64, (int fd, struct stat64* s), (fd, s))
FORWARD(int, -1, fstatat, (int d, const char* p, struct stat* s, int f), (d, p, s, f))
FORWARD(int, -1, fstatat64, (int d, const char* p, struct stat64* s, int f), (d, p, s, f))
FORWARD(int, -1, statx, (int d, const char* p, int f, unsigned m, struct statx* s), (d, p, f, m, s))
FORWARD(int, -1, access, (const char* p, int m), (p, m))
FORWARD(ssize_t, -1, readlink, (const char* p, char* b, size_t n), (p, b, n))
FORWARD(int, -1, flock, (int fd, int op), (fd, op))
FORWARD(ssize_t, -1, getrandom, (void* b, size_t n, unsigned f), (b, n, f))
FORWARD(DIR*, nullptr, opendir, (const char* p), (p))
FORWARD(int, -1, kill, (pid_t p, int s), (p, s))
FORWARD(ssize_t, -1, llistxattr, (const char* p, char* l, size_t n), (p, l, n))
FORWARD(ssize_t, -1, lgetxattr, (const char* p, const char* k, void* v, size_t n), (p, k, v, n))
FORWARD(ssize_t, -1, flistxattr, (int fd, char* l, size_t n), (fd, l, n))
FORWARD(int, -1, fsetxattr, (int fd, const char* k, const void* v, size_t n, int f),
        (fd, k, v, n, f))
FORWARD(int, -1, fremovexattr, (int fd, const char* k), (fd, k))
