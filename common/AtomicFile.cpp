#include "common/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quovis {

namespace {

std::mutex hookMutex;
std::function<int(AtomicWriteStep)> stepHook;  // guarded by hookMutex

// The errno value the test hook imposes on a step, or 0 to take it for real.
int injectedError(AtomicWriteStep step) {
    std::function<int(AtomicWriteStep)> hook;
    {
        const std::lock_guard<std::mutex> lock(hookMutex);
        hook = stepHook;
    }
    return hook ? hook(step) : 0;
}

std::string uniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    static const unsigned processSalt = std::random_device{}();
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    char buf[64];
    std::snprintf(buf, sizeof buf, ".%08x%04x%06llx.tmp", processSalt,
                  counter.fetch_add(1) & 0xffff, static_cast<unsigned long long>(now) & 0xffffff);
    return buf;
}

// Each step runs only while the write is still good, and keeps the errno of
// the first step that fails: a later step (the close, above all) must not
// replace it, and an errno left over from an earlier call must never be
// reported for a step that did not fail.
class TemporaryFile {
public:
    bool step(AtomicWriteStep which, const std::function<bool()>& action) {
        if (errorNumber_ != 0) return false;
        if (const int injected = injectedError(which)) {
            errorNumber_ = injected;
            return false;
        }
        errno = 0;
        if (action()) return true;
        errorNumber_ = errno != 0 ? errno : EIO;
        return false;
    }
    int errorNumber() const { return errorNumber_; }

private:
    int errorNumber_ = 0;
};

// Makes a finished rename durable. On POSIX a rename lives in the folder's
// own data, which only an fsync of the folder writes out.
void syncFolderOf(const std::string& path) {
    if (injectedError(AtomicWriteStep::SyncFolder) != 0) return;
#ifndef _WIN32
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)path;  // NTFS keeps a rename in its journal; there is no folder to sync
#endif
}

std::string tooLong(std::size_t maxBytes) {
    return "is longer than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

void setAtomicWriteHookForTesting(std::function<int(AtomicWriteStep)> hook) {
    const std::lock_guard<std::mutex> lock(hookMutex);
    stepHook = std::move(hook);
}

namespace {

// Writes the bytes into an open file, syncs it to the disk and closes it;
// returns the errno of the first step that failed, or 0.
int writeAndClose(std::FILE* file, std::string_view bytes) {
    TemporaryFile steps;
    steps.step(AtomicWriteStep::Write, [&] {
        return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
    steps.step(AtomicWriteStep::Flush, [&] { return std::fflush(file) == 0; });
#ifndef _WIN32
    steps.step(AtomicWriteStep::SyncFile, [&] { return ::fsync(fileno(file)) == 0; });
#endif
    // The file is closed whatever happened before; a failing close counts
    // only when nothing failed earlier.
    const int closeInjected = injectedError(AtomicWriteStep::Close);
    errno = 0;
    const bool closed = std::fclose(file) == 0 && closeInjected == 0;
    const int closeError = closeInjected != 0 ? closeInjected : (errno != 0 ? errno : EIO);
    if (steps.errorNumber() != 0) return steps.errorNumber();
    return closed ? 0 : closeError;
}

// Gives the finished file a name (a rename or a link) unless the test hook
// makes the step fail.
std::error_code nameStep(AtomicWriteStep step, const std::function<void(std::error_code&)>& name) {
    std::error_code ec;
    if (const int injected = injectedError(step))
        ec.assign(injected, std::generic_category());
    else
        name(ec);
    return ec;
}

// Writes the bytes into a new temporary file beside the target and syncs it;
// returns its path, or why it could not be written (nothing is left behind).
Result<std::string> writeTemporaryBeside(const std::string& path, std::string_view bytes) {
    // The temporary file lives beside the target so the final rename or link
    // never crosses file systems.
    std::string temp;
    std::FILE* file = nullptr;
    int createError = injectedError(AtomicWriteStep::Create);
    for (int attempt = 0; attempt < 8 && !file && createError == 0; ++attempt) {
        temp = path + uniqueSuffix();
        errno = 0;
        file = std::fopen(temp.c_str(), "wbx");
        if (!file) createError = errno != EEXIST ? (errno != 0 ? errno : EIO) : 0;
    }
    if (!file) {
        return failure("cannot create a file beside \"" + path +
                       "\": " + std::strerror(createError != 0 ? createError : EEXIST));
    }
    if (const int cause = writeAndClose(file, bytes)) {
        std::remove(temp.c_str());
        return failure("cannot write \"" + path + "\": " + std::strerror(cause));
    }
    return temp;
}

// The file system cannot make a second name for a file (FAT, some network
// shares): the target is then created exclusively and written in place.
bool linkUnsupported(const std::error_code& ec) {
    return ec == std::errc::operation_not_permitted || ec == std::errc::operation_not_supported ||
           ec == std::errc::function_not_supported || ec == std::errc::too_many_links ||
           ec == std::errc::cross_device_link;
}

// Creates the target itself, failing when it exists, and writes the bytes
// into it. A target created here and not written whole is removed again.
Result<ExclusiveWrite> writeTargetExclusively(const std::string& path, std::string_view bytes) {
    int createError = injectedError(AtomicWriteStep::CreateTarget);
    std::FILE* file = nullptr;
    if (createError == 0) {
        errno = 0;
        file = std::fopen(path.c_str(), "wbx");
        if (!file) createError = errno != 0 ? errno : EIO;
    }
    if (!file) {
        if (createError == EEXIST) return ExclusiveWrite::NameTaken;
        return failure("cannot create \"" + path + "\": " + std::strerror(createError));
    }
    if (const int cause = writeAndClose(file, bytes)) {
        std::remove(path.c_str());
        return failure("cannot write \"" + path + "\": " + std::strerror(cause));
    }
    return ExclusiveWrite::Written;
}

}  // namespace

Result<void> writeFileAtomically(const std::string& path, std::string_view bytes) {
    Result<std::string> temp = writeTemporaryBeside(path, bytes);
    if (!temp) return failure(temp.error());
    const std::error_code ec = nameStep(AtomicWriteStep::Rename, [&](std::error_code& e) {
        std::filesystem::rename(*temp, path, e);
    });
    if (ec) {
        std::remove(temp->c_str());
        return failure("cannot replace \"" + path + "\": " + ec.message());
    }
    // The new file is in place and its contents are on the disk. If the
    // folder cannot be synced the write still succeeded: the target already
    // holds the new bytes, so reporting a failure would tell the caller the
    // old file is still there, which is no longer true.
    syncFolderOf(path);
    return {};
}

Result<ExclusiveWrite> writeFileExclusively(const std::string& path, std::string_view bytes) {
    Result<std::string> temp = writeTemporaryBeside(path, bytes);
    if (!temp) return failure(temp.error());
    // A second name for the finished file: the link fails when the target
    // exists, even when another machine made it a moment ago, and the
    // target never holds part of the bytes.
    const std::error_code ec = nameStep(AtomicWriteStep::Link, [&](std::error_code& e) {
        std::filesystem::create_hard_link(*temp, path, e);
    });
    Result<ExclusiveWrite> outcome = ExclusiveWrite::Written;
    if (ec == std::errc::file_exists) {
        outcome = ExclusiveWrite::NameTaken;
    } else if (ec && linkUnsupported(ec)) {
        outcome = writeTargetExclusively(path, bytes);
    } else if (ec) {
        outcome = failure("cannot create \"" + path + "\": " + ec.message());
    }
    std::remove(temp->c_str());
    if (outcome && *outcome == ExclusiveWrite::Written) syncFolderOf(path);
    return outcome;
}

Result<std::string> readWholeFile(const std::string& path, std::size_t maxBytes) {
#ifndef _WIN32
    // Opened without waiting (a FIFO would block the open until a writer
    // came) and checked on the open descriptor, so nothing can be swapped in
    // between the check and the reading.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failure(std::string(kCannotBeOpened));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return failure("is not a regular file");
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return failure(tooLong(maxBytes));
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return failure(std::string(kCannotBeOpened));
    }
#else
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return failure(ec ? std::string(kCannotBeOpened) : "is not a regular file");
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return failure(std::string(kCannotBeOpened));
#endif
    // The size is checked while reading, not only up front: a file that grows
    // meanwhile is still read no further than maxBytes + 1.
    std::string bytes;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) {
        if (n > maxBytes - bytes.size()) {
            std::fclose(file);
            return failure(tooLong(maxBytes));
        }
        bytes.append(buf, n);
    }
    const bool failed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (failed) return failure("cannot be read: " + std::string(std::strerror(readError)));
    return bytes;
}

}  // namespace quovis
