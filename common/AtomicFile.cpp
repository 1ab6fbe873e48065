#include "common/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace quovis {

namespace {

std::string uniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    static const unsigned processSalt = std::random_device{}();
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    char buf[64];
    std::snprintf(buf, sizeof buf, ".%08x%04x%06llx.tmp", processSalt,
                  counter.fetch_add(1) & 0xffff, static_cast<unsigned long long>(now) & 0xffffff);
    return buf;
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    // The temporary file lives beside the target so the final rename never
    // crosses file systems.
    std::string temp;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        temp = path + uniqueSuffix();
        file = std::fopen(temp.c_str(), "wbx");
        if (!file && errno != EEXIST) break;
    }
    if (!file) {
        setError(error, "cannot create a file beside \"" + path + "\": " + std::strerror(errno));
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
#ifndef _WIN32
    ok = ok && ::fsync(fileno(file)) == 0;
#endif
    const int writeErrno = errno;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::remove(temp.c_str());
        setError(error, "cannot write \"" + path + "\": " + std::strerror(writeErrno));
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        setError(error, "cannot replace \"" + path + "\": " + ec.message());
        return false;
    }
    return true;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes.clear();
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) bytes.append(buf, n);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

}  // namespace quovis
