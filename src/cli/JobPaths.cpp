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

fs::path resolved(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(PathFromUtf8(path), error);
    if (error)
        return PathFromUtf8(path).lexically_normal();
    fs::path canonical = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical;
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
    return plan;
}
