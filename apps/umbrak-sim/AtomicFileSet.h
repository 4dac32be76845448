// AtomicFileSet: writes a program's output files so that none is ever half-written.
//
// Each file is first written in full to a temporary file beside it; only when every one has been
// written and flushed are they renamed into place. A failure before that removes the temporary
// files and leaves any earlier file untouched. Single-threaded use.
#pragma once

#include <string>
#include <vector>

namespace Simulator {

class AtomicFileSet {
public:
    AtomicFileSet() = default;
    AtomicFileSet(const AtomicFileSet&) = delete;
    AtomicFileSet& operator=(const AtomicFileSet&) = delete;
    ~AtomicFileSet();  // removes temporary files of an uncommitted set

    void Add(std::string path, std::string content);
    // Writes every temporary file, then renames them into place. On failure returns false with a
    // message naming the file; nothing of this set is left behind.
    bool Commit(std::string& error);

private:
    struct Pending {
        std::string Path;
        std::string Content;
        std::string Temporary;
    };
    void RemoveTemporaries();

    std::vector<Pending> files;
};

}  // namespace Simulator
