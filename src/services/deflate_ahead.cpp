#include "services/deflate_ahead.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <unistd.h>

namespace selvano {

namespace {

// The general-purpose bits a source may set (libzip's own mask), and the two that tell the
// deflate level: 01 maximum (above 7), 10 fast (below 3), 00 normal.
constexpr zip_uint16_t kAllowedBitMask = 0x0836;

zip_uint16_t deflateLevelBits(int level) {
    if (level < 3)
        return 2 << 1;
    if (level > 7)
        return 1 << 1;
    return 0;
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

DeflatedFile deflateFile(const std::string& path, std::uint64_t expectedSize,
                         const DeflateSettings& settings) {
    DeflatedFile out;
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        out.error = "cannot read " + path + ": " + std::strerror(errno);
        return out;
    }
    z_stream stream{};
    if (deflateInit2(&stream, settings.level, Z_DEFLATED, settings.windowBits, settings.memLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        out.error = "cannot start deflating " + path;
        return out;
    }
    // Not zeroed: the pages of the buffer that the stream never reaches are never touched.
    std::size_t capacity = std::max<std::size_t>(
        deflateBound(&stream, uLong(std::min<std::uint64_t>(expectedSize, 0xffffffffu))), 1 << 12);
    out.stream.reset(new unsigned char[capacity]);
    constexpr std::size_t kChunk = 1 << 17;
    const std::unique_ptr<unsigned char[]> input(new unsigned char[kChunk]);
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto pump = [&](int flush) {
        for (;;) {
            if (stream.total_out == capacity) {
                // The file grew since it was listed.
                std::unique_ptr<unsigned char[]> larger(new unsigned char[capacity * 2]);
                std::memcpy(larger.get(), out.stream.get(), capacity);
                out.stream = std::move(larger);
                capacity *= 2;
            }
            stream.next_out = out.stream.get() + stream.total_out;
            stream.avail_out = uInt(std::min<std::size_t>(capacity - stream.total_out, 1u << 30));
            const int rc = deflate(&stream, flush);
            if (rc == Z_STREAM_END)
                return true;
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                return false;
            if (flush != Z_FINISH && stream.avail_in == 0 && stream.avail_out > 0)
                return true;
        }
    };
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd.get(), input.get(), kChunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            out.error = "cannot read " + path + ": " + std::strerror(errno);
            ok = false;
            break;
        }
        if (n == 0)
            break;
        crc = crc32(crc, input.get(), uInt(n));
        out.size += std::uint64_t(n);
        stream.next_in = input.get();
        stream.avail_in = uInt(n);
        if (!pump(Z_NO_FLUSH)) {
            out.error = "cannot deflate " + path;
            ok = false;
            break;
        }
    }
    if (ok && !pump(Z_FINISH))
        out.error = "cannot deflate " + path;
    out.compressedSize = stream.total_out;
    out.crc = std::uint32_t(crc);
    deflateEnd(&stream);
    return out;
}

// --- DeflateAhead ----------------------------------------------------------------------------

DeflateAhead::DeflateAhead(std::vector<File> files, std::uint64_t aheadBytes, int threads,
                           DeflateSettings settings)
    : m_files(std::move(files)), m_results(m_files.size()), m_done(m_files.size(), false),
      m_aheadBytes(aheadBytes), m_settings(settings) {
    const int count = std::clamp(threads, 1, std::max(1, int(m_files.size())));
    try {
        for (int i = 0; i < count; ++i)
            m_workers.emplace_back([this] { work(); });
    } catch (...) {
        // No thread to be had: the ones made stop, and the files are deflated by none.
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
        throw;
    }
}

DeflateAhead::~DeflateAhead() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

bool DeflateAhead::mayStart() const {
    if (m_next >= m_files.size())
        return false;
    // The file the caller waits for, or the next one within the bound (one at least).
    return m_next <= m_taken || m_started == 0 ||
           m_started + m_files[m_next].expectedSize <= m_aheadBytes;
}

void DeflateAhead::work() {
    for (;;) {
        std::size_t index = 0;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stop || mayStart(); });
            if (m_stop)
                return;
            index = m_next++;
            if (index > m_taken)
                m_started += m_files[index].expectedSize;
        }
        DeflatedFile result;
        try {
            result = deflateFile(m_files[index].path, m_files[index].expectedSize, m_settings);
        } catch (const std::exception& e) {
            result = DeflatedFile{};
            result.error = std::string("cannot deflate ") + m_files[index].path + ": " + e.what();
        }
        {
            const std::lock_guard lock(m_mutex);
            m_results[index] = std::move(result);
            m_done[index] = true;
        }
        m_changed.notify_all();
    }
}

const DeflatedFile& DeflateAhead::take(std::size_t index) {
    std::unique_lock lock(m_mutex);
    if (index > m_taken) {
        // Out of order (libzip never does): the files before it count as taken, so it starts.
        for (std::size_t i = m_taken + 1; i <= index && i < m_next; ++i)
            m_started -= m_files[i].expectedSize;
        m_taken = index;
        m_changed.notify_all();
    }
    m_changed.wait(lock, [&] { return bool(m_done[index]); });
    return m_results[index];
}

void DeflateAhead::release(std::size_t index) {
    {
        const std::lock_guard lock(m_mutex);
        m_results[index] = DeflatedFile{};
        if (index != m_taken)
            return;
        m_taken = index + 1;
        // The next file, if started, is now the one waited for: it no longer counts ahead.
        if (m_taken < m_next)
            m_started -= m_files[m_taken].expectedSize;
    }
    m_changed.notify_all();
}

// --- The libzip source -------------------------------------------------------------------------

namespace {

struct DeflatedSource {
    DeflateAhead* ahead;
    std::size_t index;
    zip_stat_t fileStat;
    zip_file_attributes_t attributes;
    zip_error_t error;
    const DeflatedFile* file = nullptr; // while open
    std::size_t offset = 0;
    bool known = false; // the figures below are read
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    std::uint32_t crc = 0;
};

// Waits for the file and keeps its figures (the stat after the data was copied needs them).
bool learn(DeflatedSource& s) {
    if (s.known)
        return true;
    const DeflatedFile& file = s.ahead->take(s.index);
    if (!file.error.empty()) {
        zip_error_set(&s.error, ZIP_ER_READ, 0);
        return false;
    }
    s.size = file.size;
    s.compressedSize = file.compressedSize;
    s.crc = file.crc;
    s.known = true;
    return true;
}

zip_int64_t deflatedSourceCallback(void* state, void* data, zip_uint64_t length,
                                   zip_source_cmd_t command) {
    auto& s = *static_cast<DeflatedSource*>(state);
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_READABLE |
               zip_source_make_command_bitmap(ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t) || !learn(s))
            return -1;
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                    ZIP_STAT_ENCRYPTION_METHOD | (s.fileStat.valid & ZIP_STAT_MTIME);
        st->size = s.size;
        st->comp_size = s.compressedSize;
        st->crc = s.crc;
        st->comp_method = ZIP_CM_DEFLATE;
        st->encryption_method = ZIP_EM_NONE;
        st->mtime = s.fileStat.mtime;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
        if (length < sizeof(zip_file_attributes_t))
            return -1;
        std::memcpy(data, &s.attributes, sizeof(zip_file_attributes_t));
        return sizeof(zip_file_attributes_t);
    case ZIP_SOURCE_OPEN:
        if (!learn(s))
            return -1;
        s.file = &s.ahead->take(s.index);
        s.offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        if (!s.file)
            return -1;
        const std::size_t n =
            std::size_t(std::min<zip_uint64_t>(length, s.file->compressedSize - s.offset));
        std::memcpy(data, s.file->stream.get() + s.offset, n);
        s.offset += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
        // Written: its memory goes, and the files after it may start.
        s.file = nullptr;
        s.ahead->release(s.index);
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s.error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&s.error);
        delete &s;
        return 0;
    default:
        zip_error_set(&s.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

zip_source_t* deflatedFileSource(zip_t* archive, DeflateAhead& ahead, std::size_t index,
                                 zip_source_t* fileSource, const DeflateSettings& settings) {
    auto* state = new DeflatedSource{&ahead, index, {}, {}, {}};
    zip_error_init(&state->error);
    zip_stat_init(&state->fileStat);
    zip_file_attributes_init(&state->attributes);
    if (zip_source_stat(fileSource, &state->fileStat) != 0 ||
        zip_source_get_file_attributes(fileSource, &state->attributes) != 0) {
        zip_error_fini(&state->error);
        delete state;
        return nullptr;
    }
    // What libzip's deflate layer adds over the file's own attributes.
    zip_file_attributes_t& a = state->attributes;
    a.version_needed = (a.valid & ZIP_FILE_ATTRIBUTES_VERSION_NEEDED)
                           ? std::max<zip_uint8_t>(a.version_needed, 20)
                           : 20;
    const zip_uint16_t below = (a.valid & ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS)
                                   ? zip_uint16_t(a.general_purpose_bit_mask & ~kAllowedBitMask)
                                   : 0;
    a.general_purpose_bit_flags =
        zip_uint16_t(deflateLevelBits(settings.level) | (a.general_purpose_bit_flags & below));
    a.general_purpose_bit_mask = zip_uint16_t(kAllowedBitMask | below);
    a.valid |= ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
    zip_source_t* source = zip_source_function(archive, deflatedSourceCallback, state);
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
}

} // namespace selvano
