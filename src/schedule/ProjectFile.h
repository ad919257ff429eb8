#pragma once
// A schedule opened from (or to be saved as) a Project XML file. The whole
// document is kept, so a save writes back what the model changed and leaves
// every other element as it was.

#include "schedule/Model.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace nodrava::schedule {

struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ProjectFile {
public:
    // Reads a Project XML file; throws FileError naming the file and what is wrong
    // (element or line). Nothing is opened on error.
    static std::unique_ptr<ProjectFile> load(const std::string& path);
    // A new, empty schedule with a standard calendar (for the empty host).
    static std::unique_ptr<ProjectFile> createEmpty();

    ~ProjectFile();
    ProjectFile(const ProjectFile&) = delete;
    ProjectFile& operator=(const ProjectFile&) = delete;

    Project& project();
    const Project& project() const;
    // Links left out of the network and other notes found while loading.
    const std::vector<std::string>& warnings() const;
    // Writes the model's values into the kept document and saves it through a
    // temporary file and a rename; throws FileError and leaves the target as it was.
    void save(const std::string& path);

    struct Impl;

private:
    ProjectFile();
    std::unique_ptr<Impl> impl_;
};

}  // namespace nodrava::schedule
