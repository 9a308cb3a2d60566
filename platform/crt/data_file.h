#pragma once
/// @file
/// Opening a program's data files by bare name: the current folder first, then, for reading
/// only, the program's own folder and the installed data folder, as a PC's data search path did.

#include <cstdio>
#include <filesystem>
#include <vector>

namespace platform {

/// std::fopen(name, mode), except that a file opened only for reading ("r", "rb") that is not
/// in the current folder is looked for in data_search_folders(). Only a bare name is searched:
/// a name with a '/' is opened as given, and so is every mode that writes ("w", "a", "r+"...).
/// Reading takes only a regular file, opened without waiting: a folder, a pipe or a device of
/// the name counts as no file there. errno is the current folder's when nothing was found.
std::FILE* open_data_file(const char* name, const char* mode);

/// The same over the given folders instead of the program's own.
std::FILE* open_data_file(const char* name, const char* mode,
                          const std::vector<std::filesystem::path>& folders);

/// The folders searched after the current one for a program at `program`: its own folder, then
/// share/land1 beside the folder it lies in (`<prefix>/bin/land1` -> `<prefix>/share/land1`), so a
/// moved installation still finds its files.
std::vector<std::filesystem::path> data_search_folders(const std::filesystem::path& program);

/// data_search_folders() of the running program (/proc/self/exe); empty when it is unknown.
std::vector<std::filesystem::path> data_search_folders();

}  // namespace platform
