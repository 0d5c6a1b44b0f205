#include "cli/JobPaths.h"

#include "cli/CliTexts.h"
#include "i18n/Format.h"
#include "platform/Utf8File.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string NumberedPath(const std::string& path, std::size_t number) {
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.find_last_of('/');
#endif
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    const std::string suffix = "." + std::to_string(number);
    if (dot == std::string::npos || dot <= nameStart || dot + 1 == path.size())
        return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

namespace {

// Where a file still to be made will be: links followed, also one whose file is missing (it
// would be made at its target), "." and ".." resolved.
fs::path resolved(const std::string& path) {
    std::error_code error;
    fs::path place = fs::absolute(PathFromUtf8(path), error);
    if (error)
        return PathFromUtf8(path).lexically_normal();
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(place, error)); ++hops) {
        const fs::path target = fs::read_symlink(place, error);
        if (error)
            break;
        place = target.is_absolute() ? target : place.parent_path() / target;
    }
    fs::path canonical = fs::weakly_canonical(place, error);
    return error ? place.lexically_normal() : canonical;
}

} // namespace

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    const fs::path pathA = PathFromUtf8(a);
    const fs::path pathB = PathFromUtf8(b);
    if (fs::exists(pathA, error) && fs::exists(pathB, error)) {
        const bool same = fs::equivalent(pathA, pathB, error);
        if (!error)
            return same;
    }
    // A file still to be written has no inode yet: its place decides.
    return resolved(a) == resolved(b);
}

namespace {

// A file the run names for one role: the option that named it (or "файл операции") and the path.
struct RoleFile {
    std::string role;
    std::string path;
};

// Logs, traces and counters are appended to or replaced: a pipe would hold the program in
// open() until a reader came, and a device or a folder is no record.
bool RegularOrAbsent(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(PathFromUtf8(path), error);
    return status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular;
}

} // namespace

JobPlan PlanJobFiles(const CliOptions& options, std::size_t portCount) {
    const bool several = portCount > 1;
    JobPlan plan;
    plan.jobs.resize(portCount);
    for (std::size_t i = 0; i < portCount; ++i) {
        JobFiles& job = plan.jobs[i];
        job.file = options.file;
        if (several && options.operation == CliOperation::Read)
            job.file = NumberedPath(options.file, i + 1);
        job.trace =
            several && !options.trace.empty() ? NumberedPath(options.trace, i + 1) : options.trace;
    }

    auto refuse = [&plan](std::string error) {
        plan.jobs.clear();
        plan.error = std::move(error);
        return plan;
    };
    std::vector<RoleFile> records; // the files only the program writes
    if (!options.log.empty())
        records.push_back({"--log", options.log});
    if (!options.serialFile.empty())
        records.push_back({"--serial-file", options.serialFile});
    for (const JobFiles& job : plan.jobs) {
        if (!job.trace.empty())
            records.push_back({"--trace", job.trace});
    }
    for (const RoleFile& record : records) {
        if (!RegularOrAbsent(record.path))
            return refuse(CliTexts::NotRegularFile(record.role, record.path));
    }
    // A byte log opened over a file of the run would empty it before it is read, or be
    // replaced by it.
    for (const JobFiles& job : plan.jobs) {
        for (const JobFiles& other : plan.jobs) {
            if (!job.trace.empty() && !other.file.empty() && SameFile(job.trace, other.file))
                return refuse(Format(CliTexts::TraceOverFile, job.trace));
        }
    }
    std::vector<std::string> written;
    for (const JobFiles& job : plan.jobs) {
        if (!job.trace.empty())
            written.push_back(job.trace);
        if (options.operation == CliOperation::Read)
            written.push_back(job.file);
    }
    for (std::size_t a = 0; a < written.size(); ++a) {
        for (std::size_t b = a + 1; b < written.size(); ++b) {
            if (SameFile(written[a], written[b]))
                return refuse(Format(CliTexts::WrittenTwice, written[a], written[b]));
        }
    }
    // The log and the counter beside every other file of the run: a log row appended to the
    // image would be programmed next time, a log over the counter would stop every later run.
    std::vector<RoleFile> all = records;
    for (const JobFiles& job : plan.jobs) {
        if (!job.file.empty())
            all.push_back({CliTexts::OperationFileRole, job.file});
    }
    for (std::size_t a = 0; a < all.size(); ++a) {
        for (std::size_t b = a + 1; b < all.size(); ++b) {
            if (all[a].role == all[b].role)
                continue; // the gang's own files, checked above
            if (SameFile(all[a].path, all[b].path))
                return refuse(CliTexts::SameFileTwice(all[a].role, all[b].role, all[b].path));
        }
    }
    return plan;
}
