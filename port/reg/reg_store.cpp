// The store file: reading it when it changed, and rewriting it atomically
// under the file lock.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "win/win_shell.h"

#include "reg_store.h"

namespace vxreg {

namespace {

struct Identity {
    bool Exists = false;
    dev_t Dev = 0;
    ino_t Ino = 0;
    off_t Size = 0;
    struct timespec Changed = {0, 0};
    bool operator==(const Identity &o) const {
        return Exists == o.Exists && Dev == o.Dev && Ino == o.Ino && Size == o.Size &&
               Changed.tv_sec == o.Changed.tv_sec && Changed.tv_nsec == o.Changed.tv_nsec;
    }
};

Identity IdentityOf(const struct stat &st) {
    Identity id;
    id.Exists = true;
    id.Dev = st.st_dev;
    id.Ino = st.st_ino;
    id.Size = st.st_size;
    id.Changed = st.st_ctim;
    return id;
}

struct Cache {
    std::mutex Lock;
    std::string Path;
    bool Valid = false;
    Identity Id;
    Tree Current;
    std::string Damage; // non-empty: the store cannot be used
    LONG DamageCode = ERROR_SUCCESS;
    int LockFd = -1;
};

Cache &TheCache() {
    static Cache *c = new Cache;
    return *c;
}

thread_local std::string ThreadError;

LONG CodeOfErrno(int e, LONG other) {
    if (e == EACCES || e == EPERM || e == EROFS) return ERROR_ACCESS_DENIED;
    if (e == ENOMEM) return ERROR_OUTOFMEMORY;
    return other;
}

void EmptyTree(Tree &t) {
    std::string ignored;
    Parse(std::string(), &t, &ignored);
}

// The file that a path names once its symbolic links are followed. The
// store is locked, written and renamed beside that file, so that every name
// of one store reaches one lock and the link itself stays a link. A link to
// a file not made yet names that file; a chain too long is left to fail
// when it is opened.
std::string FollowLinks(const std::string &path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        // Anything but a link fails here, as does a target too long.
        char target[PATH_MAX];
        ssize_t n = readlink(p.c_str(), target, sizeof target);
        if (n <= 0 || (size_t)n >= sizeof target) break;
        std::string t(target, (size_t)n);
        size_t slash = p.rfind('/');
        p = t[0] == '/' || slash == std::string::npos ? t : p.substr(0, slash + 1) + t;
    }
    return p;
}

// Brings the cache in line with the file at path (the store's file, links
// followed); cache lock held. Returns the store's error code.
LONG Refresh(Cache &c, const std::string &path) {
    if (path != c.Path) {
        c.Path = path;
        c.Valid = false;
        if (c.LockFd >= 0) close(c.LockFd);
        c.LockFd = -1;
    }
    struct stat st;
    Identity id;
    if (stat(path.c_str(), &st) == 0) {
        id = IdentityOf(st);
    } else if (errno != ENOENT && errno != ENOTDIR) {
        int e = errno;
        SetStoreError("registry store " + path + ": " + strerror(e));
        return CodeOfErrno(e, ERROR_CANTREAD);
    }
    if (c.Valid && id == c.Id) {
        if (!c.Damage.empty()) SetStoreError(c.Damage);
        return c.DamageCode;
    }
    c.Valid = false;
    c.Damage.clear();
    c.DamageCode = ERROR_SUCCESS;
    if (!id.Exists) {
        EmptyTree(c.Current);
    } else {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            int e = errno;
            SetStoreError("registry store " + path + ": " + strerror(e));
            return CodeOfErrno(e, ERROR_CANTREAD);
        }
        // The identity of what is read, not of what was seen before.
        struct stat fst;
        std::string text;
        bool ok = fstat(fd, &fst) == 0;
        // Refused before it is read whole.
        bool tooLarge = ok && (uint64_t)fst.st_size > StoreSizeLimit;
        if (ok && !tooLarge) {
            text.resize((size_t)fst.st_size);
            size_t got = 0;
            while (ok && got < text.size()) {
                ssize_t n = read(fd, &text[got], text.size() - got);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0)
                    ok = false;
                else
                    got += (size_t)n;
            }
        }
        int e = errno;
        close(fd);
        if (!ok) {
            SetStoreError("registry store " + path + ": cannot be read: " + strerror(e));
            return CodeOfErrno(e, ERROR_CANTREAD);
        }
        id = IdentityOf(fst);
        std::string why;
        if (tooLarge)
            c.Damage = "registry store " + path +
                       " is too large: " + std::to_string((long long)fst.st_size) +
                       " bytes, more than the " + StoreSizeLimitText + " a store may hold";
        else if (!Parse(text, &c.Current, &why))
            c.Damage = "registry store " + path + " is damaged: " + why;
        if (!c.Damage.empty()) {
            c.DamageCode = ERROR_REGISTRY_CORRUPT;
            EmptyTree(c.Current);
            // Said once per damaged file; every call then fails with it.
            OutputDebugStringA((c.Damage + "\n").c_str());
        }
    }
    c.Id = id;
    c.Valid = true;
    if (!c.Damage.empty()) SetStoreError(c.Damage);
    return c.DamageCode;
}

// Makes the folders of the store's path.
void MakeFolders(const std::string &path) {
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0700);
}

LONG TakeFileLock(Cache &c) {
    if (c.LockFd < 0) {
        std::string lock = c.Path + ".lock";
        c.LockFd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (c.LockFd < 0 && errno == ENOENT) {
            MakeFolders(lock);
            c.LockFd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        }
        if (c.LockFd < 0) {
            int e = errno;
            SetStoreError("registry store " + c.Path + ": no lock: " + strerror(e));
            return CodeOfErrno(e, ERROR_CANTWRITE);
        }
    }
    while (flock(c.LockFd, LOCK_EX) != 0)
        if (errno != EINTR) {
            int e = errno;
            SetStoreError("registry store " + c.Path + ": lock failed: " + strerror(e));
            return ERROR_CANTWRITE;
        }
    return ERROR_SUCCESS;
}

LONG WriteFile(Cache &c, const std::string &text) {
    std::string tmp = c.Path + ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        int e = errno;
        SetStoreError("registry store " + c.Path + ": cannot write: " + strerror(e));
        return CodeOfErrno(e, ERROR_CANTWRITE);
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += (size_t)n;
    }
    ok = ok && fsync(fd) == 0;
    int e = errno;
    ok = close(fd) == 0 && ok;
    if (ok && rename(tmp.c_str(), c.Path.c_str()) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        unlink(tmp.c_str());
        SetStoreError("registry store " + c.Path + ": cannot write: " + strerror(e));
        return CodeOfErrno(e, ERROR_CANTWRITE);
    }
    // The renamed file is the one just written (no other writer holds the
    // lock): no need to read it back.
    struct stat st;
    if (stat(c.Path.c_str(), &st) == 0)
        c.Id = IdentityOf(st);
    else
        c.Valid = false;
    return ERROR_SUCCESS;
}

} // namespace

std::string StorePath() {
    const char *env = getenv("VX_REGISTRY");
    if (env != nullptr && env[0] != '\0') return env;
    const char *xdg = getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/vxport/registry";
    const char *home = getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config/vxport/registry";
}

void SetStoreError(const std::string &why) {
    try {
        ThreadError = why;
    } catch (...) {
    }
}

const std::string &StoreError() {
    return ThreadError;
}

LONG Read(const std::function<LONG(const Tree &)> &fn) {
    try {
        ThreadError.clear();
        Cache &c = TheCache();
        std::lock_guard<std::mutex> hold(c.Lock);
        LONG r = Refresh(c, FollowLinks(StorePath()));
        if (r != ERROR_SUCCESS) return r;
        return fn(c.Current);
    } catch (...) {
        return ERROR_OUTOFMEMORY;
    }
}

LONG Write(const std::function<LONG(Tree &, bool &changed)> &fn) {
    Cache &c = TheCache();
    std::lock_guard<std::mutex> hold(c.Lock);
    try {
        ThreadError.clear();
        // One file from the look to the rename, whatever a link does meanwhile.
        std::string path = FollowLinks(StorePath());
        LONG r = Refresh(c, path);
        if (r != ERROR_SUCCESS) return r;
        r = TakeFileLock(c);
        if (r != ERROR_SUCCESS) return r;
        struct Unlock {
            int Fd;
            ~Unlock() { flock(Fd, LOCK_UN); }
        } unlock{c.LockFd};
        // Another process may have written between the look and the lock.
        r = Refresh(c, path);
        if (r != ERROR_SUCCESS) return r;
        bool changed = false;
        r = fn(c.Current, changed);
        if (r != ERROR_SUCCESS && changed) c.Valid = false;
        if (r != ERROR_SUCCESS || !changed) return r;
        std::string text = Format(c.Current);
        if (text.size() > StoreSizeLimit) {
            // Written, it could not be read again.
            SetStoreError("registry store " + c.Path + ": the change would make it larger than " +
                          StoreSizeLimitText);
            r = ERROR_CANTWRITE;
        } else {
            r = WriteFile(c, text);
        }
        if (r != ERROR_SUCCESS) c.Valid = false; // the tree is ahead of the file
        return r;
    } catch (...) {
        c.Valid = false;
        return ERROR_OUTOFMEMORY;
    }
}

} // namespace vxreg
