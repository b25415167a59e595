#pragma once
// A libzip archive written into a seekable std::ostream, so the ZIP container
// of a 3MF package goes through the same safe save as every other format.
#include <exception>
#include <ostream>
#include <string>

#include <zip.h>

#include "relief/problem.h"

namespace korvante {

class ZipTarget {
public:
    explicit ZipTarget(std::ostream& out);
    ~ZipTarget();  // discards an archive that was not closed
    ZipTarget(const ZipTarget&) = delete;
    ZipTarget& operator=(const ZipTarget&) = delete;

    zip_t* archive() const { return archive_; }

    // Adds a small file whose text is kept here until close.
    void addText(const char* name, std::string text);
    // Adds a file read from source (which the archive then owns).
    zip_int64_t addSource(const char* name, zip_source_t* source);

    // Writes everything. A failure rethrows the stream's exception if one
    // caused it, else throws FileError with libzip's reason; the archive is
    // then discarded.
    void close();

private:
    static zip_int64_t callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command);
    [[noreturn]] void fail(ProblemId what, zip_error_t* error);

    std::ostream& out_;
    std::streamoff start_ = 0;
    std::streamoff end_ = 0;
    zip_error_t error_;
    zip_t* archive_ = nullptr;
    std::exception_ptr streamError_;
    std::string texts_[4];
    int textCount_ = 0;
};

}  // namespace korvante
