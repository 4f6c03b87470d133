/*
 * Test helpers: they capture what code prints to standard output, make temporary folders that are
 * removed when they go out of scope, switch the working directory for a scope, read whole files,
 * open stdio streams over given text, and mask "[path:line]" prefixes. Captured output and
 * TempDir::write both go through readFile or file().
 */
#include "tests/support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

std::string captureStdout(const std::function<void()> &fn)
{
    // Flushing first keeps text buffered before the call out of the capture file.
    std::fflush(stdout);
    char name[] = "/tmp/glint-stdout-XXXXXX";
    int fd = mkstemp(name);
    // The duplicate of descriptor 1 is what lets it be put back afterwards.
    int saved = dup(1);
    dup2(fd, 1);
    fn();
    // Flushing again before restoring sends fn's buffered stdio output into the file.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(fd);
    std::string out = readFile(name);
    unlink(name);
    return out;
}

TempDir::TempDir()
{
    char name[] = "/tmp/glint-test-XXXXXX";
    path_ = mkdtemp(name);
}

WorkingDir::WorkingDir(const std::string &path)
{
    char *before = getcwd(nullptr, 0);
    if (before == nullptr)
        return;
    before_ = before;
    std::free(before);
    // When getcwd fails, ok_ stays false, so the destructor makes no chdir.
    ok_ = chdir(path.c_str()) == 0;
}

WorkingDir::~WorkingDir()
{
    if (ok_ && chdir(before_.c_str()) != 0)
        std::abort();  // every later test would run in the wrong folder
}

TempDir::~TempDir()
{
    // The path is wrapped in single quotes for the shell.
    std::string cmd = "rm -rf '" + path_ + "'";
    if (std::system(cmd.c_str()) != 0) {
        // nothing more to do: a leftover folder in /tmp is harmless
    }
}

std::string TempDir::write(const std::string &name, const std::string &bytes) const
{
    std::string full = file(name);
    std::ofstream out(full, std::ios::binary);
    out << bytes;
    return full;
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool fileExists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::FILE *streamOf(const std::string &text)
{
    std::FILE *fp = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), fp);
    // Rewinding lets the reader start at the first byte.
    std::rewind(fp);
    return fp;
}

std::string sourceDir()
{
#ifdef GLINT_SOURCE_DIR
    return GLINT_SOURCE_DIR;
#else
    return ".";
#endif
}

std::string maskPrefixes(const std::string &text)
{
    // A prefix is "[", a path without blanks, ":", digits and "]".
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '[') {
            // A prefix needs a colon before any "]" or blank, and at least one path character.
            size_t colon = text.find_first_of(":] \t\n", i + 1);
            if (colon != std::string::npos && colon > i + 1 && text[colon] == ':') {
                size_t end = colon + 1;
                while (end < text.size() && text[end] >= '0' && text[end] <= '9')
                    end++;
                // For example, "[a.gsc:12] x" becomes "[#] x", while "[a:]" has no digits and is
                // copied unchanged.
                if (end > colon + 1 && end < text.size() && text[end] == ']') {
                    out += "[#]";
                    i = end + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}
