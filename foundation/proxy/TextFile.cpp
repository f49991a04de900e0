/*
 * Reads text files whole or by first line and replaces them by way of a temporary file. Each call
 * opens its own stream and shares no state with the others.
 */
#include "foundation/proxy/TextFile.h"

#include <fstream>
#include <system_error>

namespace client_proxy::textfile {

bool readFirstLine(const std::filesystem::path &path, std::string &line)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    line.clear();
    std::getline(in, line);
    return true;
}

bool readLines(const std::filesystem::path &path, std::vector<std::string> &lines)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    lines.clear();
    // A line end at the very end adds no empty last line: "a\nb\n" gives "a" and "b". Binary mode
    // leaves a "\r" before the line end in place.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return true;
}

bool replaceContent(const std::filesystem::path &path, const std::string &content)
{
    if (path.empty() || !path.has_filename())
        return false;
    std::filesystem::path temporary = path;
    // "list.txt" is written as "list.txt.new" in the same directory, which keeps the rename within
    // one directory.
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Closing flushes the buffer, so a write that fails late (a full disk) shows in the
        // stream's state before the old file is replaced.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

} // namespace client_proxy::textfile
