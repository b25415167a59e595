/*
 * Lets libzip write an archive into a std::ostream by acting as a writable libzip source whose
 * positions count from where the stream stood when writing began. The constructor opens an empty
 * archive on that source. addText and addSource register entries and stamp them with
 * sourceDateEpoch's time when one is set. close makes libzip write everything through handle; a
 * stream exception caught there is rethrown by close after libzip reports the failure.
 */
#include "writers/threemf/zip_target.h"

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <ios>

#include "relief/errors.h"
#include "writers/source_date.h"

namespace korvante {

namespace {

// ZIP keeps a wall-clock time without a zone, which libzip takes from the
// local clock; shifted by the zone's offset, every machine writes the UTC
// wall clock and so the same bytes.
std::time_t utcWallClock(std::time_t t)
{
    // If localtime_r fails, t is returned unshifted. In a zone at UTC+2, tm_gmtoff is 7200, so t
    // moves two hours earlier and libzip's local conversion then yields the UTC clock time.
    std::tm local{};
    if (!localtime_r(&t, &local))
        return t;
    return t - local.tm_gmtoff;
}

}  // namespace

ZipTarget::ZipTarget(std::ostream& out) : out_(out)
{
    zip_error_init(&error_);
    zip_error_t openError;
    zip_error_init(&openError);
    // This object is the archive's own backing source; libzip calls handle for all of the
    // archive's I/O.
    zip_source_t* source = zip_source_function_create(&ZipTarget::callback, this, &openError);
    if (!source)
        fail(ProblemId::ZipCannotStart, &openError);
    archive_ = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &openError);
    // A failed open leaves the source with the caller, so it is freed here before fail throws.
    if (!archive_) {
        zip_source_free(source);
        fail(ProblemId::ZipCannotStart, &openError);
    }
    zip_error_fini(&openError);
}

ZipTarget::~ZipTarget()
{
    // close always clears archive_, so only an archive that was never closed is discarded here.
    if (archive_)
        zip_discard(archive_);
    zip_error_fini(&error_);
}

void ZipTarget::fail(ProblemId what, zip_error_t* error)
{
    // The reason is copied before the error is finished, because finishing frees the message text.
    const std::string reason = zip_error_strerror(error);
    zip_error_fini(error);
    throw FileError(Problem(what, reason));
}

void ZipTarget::addText(const char* name, std::string text)
{
    // texts_ keeps each text so the buffer source can point at it until close; the source is
    // created with freep 0, so libzip does not free the text.
    std::string& kept = texts_[textCount_++];
    kept = std::move(text);
    zip_source_t* source = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
    if (!source)
        fail(ProblemId::ZipCannotAddFile, zip_get_error(archive_));
    addSource(name, source);
}

zip_int64_t ZipTarget::addSource(const char* name, zip_source_t* source)
{
    // On failure zip_file_add leaves the source with the caller, so it is freed here.
    const zip_int64_t index = zip_file_add(archive_, name, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        fail(ProblemId::ZipCannotAddFile, zip_get_error(archive_));
    }
    // With a source date set, each entry gets that time shifted to the UTC wall clock, so runs
    // with the same epoch write the same timestamps.
    if (const std::optional<std::time_t> epoch = sourceDateEpoch())
        if (zip_file_set_mtime(archive_, static_cast<zip_uint64_t>(index), utcWallClock(*epoch), 0) != 0)
            fail(ProblemId::ZipCannotDateFile, zip_get_error(archive_));
    return index;
}

void ZipTarget::close()
{
    // On success libzip frees the archive itself, so only the pointer is cleared.
    if (zip_close(archive_) == 0) {
        archive_ = nullptr;
        return;
    }
    // After a failed zip_close the archive still exists; its reason is read before discard frees
    // it.
    const std::string reason = zip_error_strerror(zip_get_error(archive_));
    zip_discard(archive_);
    archive_ = nullptr;
    // A stream exception caught in handle is the more precise cause, so it takes precedence over
    // libzip's message.
    if (streamError_)
        std::rethrow_exception(streamError_);
    throw FileError(Problem(ProblemId::ZipCannotWrite, reason));
}

zip_int64_t ZipTarget::callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    return static_cast<ZipTarget*>(self)->handle(data, length, command);
}

// The archive starts empty (ZIP_TRUNCATE), so reading finds nothing; writing
// goes to the stream. Stream exceptions must not cross libzip's C frames:
// they are kept and rethrown by close.
zip_int64_t ZipTarget::handle(void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    try {
        switch (command) {
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE:
            return 0;
        case ZIP_SOURCE_READ:
            return 0;
        // The read side is empty, so reads, seeks and tells all report position 0.
        case ZIP_SOURCE_SEEK:
        case ZIP_SOURCE_TELL:
            return 0;
        // Reports an existing archive of zero size, which matches ZIP_TRUNCATE.
        case ZIP_SOURCE_STAT: {
            zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
            if (!st)
                return -1;
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE;
            st->size = 0;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_BEGIN_WRITE:
            // Positions are kept relative to start_, the stream position when libzip began
            // writing, so the archive may follow other bytes in out.
            start_ = out_.tellp();
            end_ = start_;
            return 0;
        case ZIP_SOURCE_WRITE:
            out_.write(static_cast<const char*>(data), static_cast<std::streamsize>(length));
            // end_ tracks the furthest byte written, since seeking back to patch a header moves
            // tellp below it.
            end_ = std::max<std::streamoff>(end_, out_.tellp());
            return static_cast<zip_int64_t>(length);
        case ZIP_SOURCE_SEEK_WRITE: {
            auto* seek = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &error_);
            if (!seek)
                return -1;
            std::streamoff target = 0;
            switch (seek->whence) {
            // With start_ at 100, SEEK_SET 30 goes to stream offset 130, and SEEK_END -22 goes 22
            // bytes before the furthest byte written.
            case SEEK_SET: target = start_ + seek->offset; break;
            case SEEK_CUR: target = static_cast<std::streamoff>(out_.tellp()) + seek->offset; break;
            case SEEK_END: target = end_ + seek->offset; break;
            default: zip_error_set(&error_, ZIP_ER_INVAL, 0); return -1;
            }
            // A target before start_ would overwrite bytes that are not part of the archive, so it
            // is refused.
            if (target < start_) {
                zip_error_set(&error_, ZIP_ER_INVAL, 0);
                return -1;
            }
            out_.seekp(target);
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE:
            // Tell is reported relative to start_ as well, matching the seek offsets.
            return static_cast<zip_int64_t>(static_cast<std::streamoff>(out_.tellp()) - start_);
        case ZIP_SOURCE_COMMIT_WRITE:
            // There is nothing to rename or replace on commit; flushing pushes the written bytes
            // on to the stream's target.
            out_.flush();
            return 0;
        default:
            zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    } catch (...) {
        // Only the first stream exception is kept; libzip sees a write error, and close rethrows
        // the kept exception.
        if (!streamError_)
            streamError_ = std::current_exception();
        zip_error_set(&error_, ZIP_ER_WRITE, 0);
        return -1;
    }
}

}  // namespace korvante
