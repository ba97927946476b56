#pragma once

#include <zip.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace selvano {

// The settings libzip deflates an entry with when it is asked for ZIP_CM_DEFLATE at its default
// level: zlib's best compression, a raw stream (no zlib header) with the largest window and
// memory level. A stream made with them is the stream libzip makes of the same bytes.
struct DeflateSettings {
    int level = 9;
    int windowBits = -15;
    int memLevel = 9;
};

// One file deflated into memory: the raw stream, the CRC-32 and the size of what was read.
struct DeflatedFile {
    std::unique_ptr<unsigned char[]> stream; // compressedSize bytes
    std::size_t compressedSize = 0;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    std::string error; // empty when the file was read and deflated whole
};

// Reads the file to its end and deflates it. The stream is written into one buffer as large
// as zlib's bound for expectedSize (only the part written takes memory), so it is neither
// grown nor copied unless the file grew.
DeflatedFile deflateFile(const std::string& path, std::uint64_t expectedSize = 0,
                         const DeflateSettings& settings = {});

// Files deflated ahead of their use on several threads, in the order given, while the caller
// takes them one after the other (libzip writing an archive's entries). At most aheadBytes of
// files (by the sizes given) are deflated or waiting beyond the one taken next, so memory stays
// bounded whatever the files; the one taken next is always started.
class DeflateAhead {
public:
    struct File {
        std::string path;
        std::uint64_t expectedSize = 0; // for the memory bound only
    };

    DeflateAhead(std::vector<File> files, std::uint64_t aheadBytes, int threads,
                 DeflateSettings settings = {});
    ~DeflateAhead();
    DeflateAhead(const DeflateAhead&) = delete;
    DeflateAhead& operator=(const DeflateAhead&) = delete;

    // Waits until file `index` is deflated; the result stays until release(index). Files are
    // taken in order: index is the one after the last released.
    const DeflatedFile& take(std::size_t index);
    // Its data was used: its memory goes and later files may start.
    void release(std::size_t index);

private:
    void work();
    bool mayStart() const; // with m_mutex held

    std::vector<File> m_files;
    std::vector<DeflatedFile> m_results;
    std::vector<bool> m_done;
    std::uint64_t m_aheadBytes;
    DeflateSettings m_settings;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_next = 0;      // the next file a worker starts
    std::size_t m_taken = 0;     // the file the caller takes next (all before it released)
    std::uint64_t m_started = 0; // expected bytes of the files started beyond m_taken, not released
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

// A libzip source of a file deflated ahead: libzip copies the stream as it is (the source
// states the method, both sizes and the CRC), with the file's time and attributes as
// zip_source_file would give them and the bits libzip's deflate sets. So the entry is written
// as libzip writes a file it deflates itself. Takes fileSource's stat and attributes; the
// returned source owns nothing but its state.
zip_source_t* deflatedFileSource(zip_t* archive, DeflateAhead& ahead, std::size_t index,
                                 zip_source_t* fileSource, const DeflateSettings& settings = {});

} // namespace selvano
