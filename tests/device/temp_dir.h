// A fresh directory under the working directory (the build tree: a real disk filesystem,
// unlike a tmpfs /tmp), removed with everything in it when the object goes.
#pragma once

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace harvell::test {

// Gives tests real files on disk: the object creates a uniquely named directory and deletes the
// tree when destroyed, and the free functions build, fill and read paths inside it. Copying is
// disabled because two owners would delete the same tree.
class TempDir {
public:
    TempDir()
    {
        char pattern[] = "device-test-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        // The absolute path keeps cleanup working if the test changes its working directory;
        // realpath allocates the result, hence the free.
        char* absolute = ::realpath(pattern, nullptr);
        path_ = absolute;
        std::free(absolute);
    }
    // FTW_DEPTH visits contents before their directory, which remove needs empty; FTW_PHYS removes
    // symbolic links without following them.
    ~TempDir()
    {
        ::nftw(
            path_.c_str(),
            [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void make_dirs(const std::string& path)
{
    // "/a/b" makes "/a", then "/a/b"; mkdir failing on a directory that exists is ignored.
    for (std::size_t at = 1; at <= path.size(); ++at)
        if (at == path.size() || path[at] == '/')
            ::mkdir(path.substr(0, at).c_str(), 0755);
}

inline void write_text(const std::string& path, const std::string& text)
{
    make_dirs(path.substr(0, path.find_last_of('/')));
    std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<unsigned char> read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace harvell::test
