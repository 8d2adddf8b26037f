/*
 * Packs the record and the notes block into one zlib stream and unpacks them again, both through
 * callbacks. DeflateSettings hands compressed chunks to a ChunkWriter. InflateSettings pulls input
 * from a ChunkReader and writes record and notes only after the stream has ended and passed its
 * checks. Inflater and Deflater tie zlib's end call to scope, so every early return releases
 * zlib's memory. The vector and span overloads wrap the callback forms for data held in memory.
 */
#include "model/settings_stream.h"

#include "model/model_texts.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace morvel {

namespace {

namespace text = model_text;

// Size of every input and output buffer; the compressed form of 2356 bytes fits in one chunk, so
// deflating normally takes one pass.
constexpr std::size_t kChunkSize = 16 * 1024;
// The low half of a zlib stream's first byte names its method; 8 is deflate, the only one.
constexpr std::uint8_t kMethodMask = 0x0F;
constexpr std::uint8_t kDeflateMethod = 8;

FileError DamagedStream(std::string reason)
{
    return {text::kUnreadableContent, std::move(reason)};
}

// zlib's own wording decides whether the stream was ours at all or damaged on the way.
FileError FromInflateError(const z_stream& stream, int status)
{
    // DeflateSettings never sets a preset dictionary, so a stream that asks for one was not
    // written here.
    if (status == Z_NEED_DICT)
        return DamagedStream(text::kPresetDictionary);
    const std::string reason = stream.msg != nullptr ? stream.msg : "unknown zlib error";
    // These three messages come from a bad two-byte header, meaning the bytes were never a zlib
    // stream. "incorrect data check" means the content was inflated but its Adler-32 sum does not
    // match.
    if (reason == "incorrect header check" || reason == "unknown compression method" || reason == "invalid window size")
        return DamagedStream(text::kNotZlib);
    if (reason == "incorrect data check")
        return DamagedStream(text::kChecksumMismatch);
    return DamagedStream(text::Filled(text::kDamagedStream, reason));
}

// Owns a z_stream set up for inflating and ends it on every path.
class Inflater {
public:
    Inflater() { ok_ = inflateInit(&stream_) == Z_OK; }
    ~Inflater() { if (ok_) inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    bool ok() const { return ok_; }
    z_stream& stream() { return stream_; }

private:
    // Zero-initialised so that zalloc, zfree and opaque are null and zlib uses its default
    // allocator, which the init calls expect.
    z_stream stream_{};
    bool ok_ = false;
};

class Deflater {
public:
    Deflater() { ok_ = deflateInit(&stream_, Z_DEFAULT_COMPRESSION) == Z_OK; }
    ~Deflater() { if (ok_) deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    bool ok() const { return ok_; }
    z_stream& stream() { return stream_; }

private:
    z_stream stream_{};
    bool ok_ = false;
};

// Why a stream whose bytes ran out before its end is refused: nothing at all, a single byte
// that cannot begin a zlib stream, or a stream cut short.
FileError EndedEarly(std::size_t streamBytes, std::uint8_t firstByte)
{
    if (streamBytes == 0)
        return DamagedStream(text::kEmpty);
    // inflate waits for both header bytes before judging them, so a one-byte file would otherwise
    // count as truncated. For example, a single 0x00 has low half 0, not 8, and is refused as not
    // zlib.
    if (streamBytes == 1 && (firstByte & kMethodMask) != kDeflateMethod)
        return DamagedStream(text::kNotZlib);
    return DamagedStream(text::kTruncated);
}

} // namespace

std::optional<FileError> DeflateSettings(const TSettingsRecord& record, const TUserNotes& notes,
                                         const ChunkWriter& write)
{
    // Record at offset 0 and notes at kRecordSize, the same layout that InflateSettings splits.
    std::array<std::uint8_t, kSettingsContentSize> content;
    std::copy(record.bytes.begin(), record.bytes.end(), content.begin());
    std::copy(notes.bytes.begin(), notes.bytes.end(), content.begin() + kRecordSize);

    Deflater deflater;
    if (!deflater.ok())
        return FileError{text::kStreamWriteError, "cannot start zlib compression"};
    z_stream& stream = deflater.stream();
    stream.next_in = content.data();
    stream.avail_in = static_cast<uInt>(content.size());

    std::array<std::uint8_t, kChunkSize> chunk;
    int status = Z_OK;
    // Z_FINISH is repeated until the stream ends, and each pass hands on whatever it produced,
    // even nothing.
    while (status != Z_STREAM_END) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = deflate(&stream, Z_FINISH);
        if (status != Z_OK && status != Z_STREAM_END)
            return FileError{text::kStreamWriteError, "zlib compression failed"};
        const std::size_t produced = chunk.size() - stream.avail_out;
        if (!write(std::span<const std::uint8_t>(chunk.data(), produced)))
            return FileError{text::kStreamWriteError, {}};
    }
    return std::nullopt;
}

std::vector<std::uint8_t> DeflateSettings(const TSettingsRecord& record, const TUserNotes& notes)
{
    std::vector<std::uint8_t> stream;
    const auto append = [&stream](std::span<const std::uint8_t> bytes) {
        stream.insert(stream.end(), bytes.begin(), bytes.end());
        return true;
    };
    if (DeflateSettings(record, notes, append))
        stream.clear(); // zlib could not get its memory: no partial stream
    return stream;
}

std::optional<FileError> InflateSettings(const ChunkReader& read, TSettingsRecord& record, TUserNotes& notes)
{
    Inflater inflater;
    if (!inflater.ok())
        return DamagedStream(text::kCannotInflate);
    z_stream& stream = inflater.stream();

    // Zero-filled, but nothing is copied out unless all 2356 bytes were inflated, so the zeros
    // never reach the record.
    std::array<std::uint8_t, kSettingsContentSize> content{};
    std::array<std::uint8_t, kChunkSize> input;
    std::array<std::uint8_t, kChunkSize> overflow; // content past the two blocks, thrown away
    std::size_t contentBytes = 0;
    std::size_t streamBytes = 0;
    std::uint8_t firstByte = 0;

    for (;;) {
        // New input is fetched only after zlib has used up the previous chunk.
        if (stream.avail_in == 0) {
            const std::optional<std::size_t> got = read(input);
            if (!got)
                return DamagedStream(text::kUnreadable);
            if (*got == 0)
                return EndedEarly(streamBytes, firstByte);
            if (streamBytes == 0)
                firstByte = input[0];
            streamBytes += *got;
            // Example: 128 full 16 KiB chunks make exactly 2,097,152 bytes and still pass; the
            // 129th brings the count to 2,113,536 and is refused.
            if (streamBytes > kSettingsStreamLimit)
                return DamagedStream(text::Filled(text::kStreamTooLong, std::to_string(kSettingsStreamLimit)));
            stream.next_in = input.data();
            stream.avail_in = static_cast<uInt>(*got);
        }
        // Once the two blocks are full, further output lands in overflow and is overwritten on
        // each pass. Only its count is kept, so over-long content can still be refused.
        const bool inBlocks = contentBytes < content.size();
        std::uint8_t* out = inBlocks ? content.data() + contentBytes : overflow.data();
        const std::size_t room = inBlocks ? content.size() - contentBytes : overflow.size();
        stream.next_out = out;
        stream.avail_out = static_cast<uInt>(room);

        const int status = inflate(&stream, Z_NO_FLUSH);
        // Example: a 2400-byte content fills content in one pass (room 2356), then puts 44 bytes
        // in overflow; contentBytes ends at 2400 and the read succeeds.
        contentBytes += room - stream.avail_out;
        if (contentBytes > kSettingsContentLimit)
            return DamagedStream(text::Filled(text::kContentTooLong, std::to_string(kSettingsContentLimit)));
        if (status == Z_STREAM_END)
            break;
        // Z_BUF_ERROR only says that no progress was possible without more input, fetched above.
        const bool needsInput = status == Z_BUF_ERROR && stream.avail_in == 0;
        if (status != Z_OK && !needsInput)
            return FromInflateError(stream, status);
    }
    // Content shorter than the two blocks is refused; longer content within the limit is accepted
    // and its tail dropped.
    if (contentBytes < kSettingsContentSize)
        return DamagedStream(text::Filled(text::kWrongContentSize, std::to_string(contentBytes),
                                          std::to_string(kSettingsContentSize)));

    // Record and notes are written only here, so every failure above leaves them unchanged.
    std::copy_n(content.begin(), kRecordSize, record.bytes.begin());
    std::copy_n(content.begin() + kRecordSize, kNotesSize, notes.bytes.begin());
    return std::nullopt;
}

std::optional<FileError> InflateSettings(std::span<const std::uint8_t> bytes, TSettingsRecord& record,
                                         TUserNotes& notes)
{
    std::size_t position = 0;
    return InflateSettings(
        [&](std::span<std::uint8_t> buffer) -> std::optional<std::size_t> {
            // Returns 0 once every byte has been handed out, which InflateSettings takes as the
            // end of input. It never returns nothing, so the unreadable case cannot arise here.
            const std::size_t count = std::min(buffer.size(), bytes.size() - position);
            if (count > 0)
                std::memcpy(buffer.data(), bytes.data() + position, count);
            position += count;
            return count;
        },
        record, notes);
}

} // namespace morvel
