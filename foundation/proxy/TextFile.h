#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Small file helpers for the proxy selector. None of them throws on I/O failure; each
// reports it by its result.
namespace client_proxy::textfile {

// Reads the first line (without its line end). False when the file cannot be opened.
bool readFirstLine(const std::filesystem::path &path, std::string &line);

// Reads every line, in order, as they stand. False when the file cannot be opened.
bool readLines(const std::filesystem::path &path, std::vector<std::string> &lines);

// Replaces the whole file with the content: written beside it and renamed over it, so
// a reader sees either the old or the new content and a planted link is replaced
// rather than written through. False on any failure; the old file then stays.
bool replaceContent(const std::filesystem::path &path, const std::string &content);

} // namespace client_proxy::textfile
