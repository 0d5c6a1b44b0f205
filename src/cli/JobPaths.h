#pragma once

#include "cli/CliOptions.h"

#include <cstddef>
#include <string>
#include <vector>

// The files one job of a run reads or writes: its memory file (read, write, verify) and its
// byte log.
struct JobFiles {
    std::string file;  // empty for an operation without a file
    std::string trace; // empty for none
};

struct JobPlan {
    std::vector<JobFiles> jobs; // one per port, in the order of -P; empty when refused
    std::string error;          // why the run is refused, in the program's language
};

// The path with the number put before the extension: "out.bin" -> "out.2.bin", "out" ->
// "out.2", "dir.d/out" -> "dir.d/out.2". A leading dot of a name (".hidden") is no extension.
std::string NumberedPath(const std::string& path, std::size_t number);

// True when both paths name one file: by device and inode (the file index on Windows) when
// both exist, else by the absolute path with links and "." and ".." resolved.
bool SameFile(const std::string& a, const std::string& b);

// The files of each of `portCount` jobs. With several ports a read writes one file per port
// and the byte log is one file per port, both named by NumberedPath in the order of the
// ports. Refused when a byte log would replace a file of the run, or when two jobs would
// write the same file.
JobPlan PlanJobFiles(const CliOptions& options, std::size_t portCount);
