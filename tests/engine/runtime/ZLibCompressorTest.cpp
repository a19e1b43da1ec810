/*
 * Checks packing and unpacking against zlib itself: blocks made directly with compress2 are the
 * expected bytes, and the code under test has to make and accept the same ones. A block is a
 * format byte of 1, the packed size and the unpacked size as 32-bit little-endian numbers, and
 * then the zlib stream, which therefore starts at offset 9. The tests go from memory buffers
 * through size limits and packing in runs on several threads to blocks in files, damaged blocks
 * and failed writes. Buffers handed out by the packer and the reader are freed here with delete[].
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/File.h"
#include "HalTempFolder.h"
#include "runtime/MemFile.h"
#include "runtime/ZLibCompressor.h"

namespace {

// The 400 lines repeat only 17 different ones, so the text packs well; the check that the packed
// size is smaller relies on that.
std::string SampleText()
{
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "Brick " + std::to_string(i % 17) + " of the round\r\n";
    return text;
}

// Reads four bytes, lowest first: 10 27 00 00 (hex) give 0x2710, which is 10000. The cast to
// uint8_t comes before the widening, as a negative char would otherwise fill the upper bits with
// ones. The caller makes sure that at + 3 is inside the string.
uint32_t U32At(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// The inverse of U32At, lowest byte first. It overwrites and never grows the string, so the four
// bytes must already be there.
void PutU32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char(uint8_t(value >> (8 * i)));
}

// A block made directly with zlib, independent of the code under test.
std::string MakeBlock(const std::string& data, int level = 6)
{
    // compressBound gives enough room for any packing of this length, so compress2 cannot fail for
    // want of space. The call then replaces room with the real packed length, to which the string
    // is cut.
    uLongf room = compressBound(uLong(data.size()));
    std::string packed(room, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &room,
                        reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), level),
              Z_OK);
    packed.resize(room);
    // The nine header bytes: format at 0, packed size at 1 to 4, unpacked size at 5 to 8.
    std::string block(9, '\0');
    block[0] = 1;
    PutU32(block, 1, uint32_t(packed.size()));
    PutU32(block, 5, uint32_t(data.size()));
    return block + packed;
}

// Reads a block held in memory through a file stream; the position after the read is
// reported through position.
uint8_t* ReadBlock(const std::string& bytes, uint32_t* size, int64_t* position = nullptr)
{
    CFile file;
    auto* buffer = new CMemFileBuf();
    buffer->Write(bytes.data(), bytes.size());
    // The write moved the position past the block, so reading has to start again from 0.
    buffer->SeekAbsolute(0);
    EXPECT_TRUE(file.Open(buffer, FILE_READ));
    uint8_t* data = CZLibCompressor::ReadAndDecompress(&file, size);
    // Taken after a refused read too, so a test can see how far the reader got.
    if (position)
        *position = file.GetPosition();
    return data;
}

}  // namespace

TEST(ZLibCompressor, CompressAndDecompressRoundTrip)
{
    const std::string text = SampleText();
    uint8_t* packed = nullptr;
    uint32_t packedSize = CZLibCompressor::Compress(&packed, text.data(), uint32_t(text.size()), 6);
    ASSERT_GT(packedSize, 0u);
    ASSERT_NE(packed, nullptr);
    // Holds for this repetitive text; short or random data can grow when packed.
    EXPECT_LT(packedSize, text.size());
    EXPECT_EQ(packed[0], 0x78);  // zlib stream, default level
    EXPECT_EQ(packed[1], 0x9C);

    uint8_t* unpacked = nullptr;
    EXPECT_TRUE(CZLibCompressor::Decompress(&unpacked, uint32_t(text.size()), packed, packedSize));
    ASSERT_NE(unpacked, nullptr);
    EXPECT_EQ(std::memcmp(unpacked, text.data(), text.size()), 0);
    delete[] unpacked;

    // A stored size that differs from what the stream holds is a failure either way.
    for (uint32_t wrongSize : {uint32_t(text.size() - 1), uint32_t(text.size() + 1)}) {
        // Starts as null so that the delete[] below is harmless whether or not the failed call
        // left a buffer.
        uint8_t* out = nullptr;
        EXPECT_FALSE(CZLibCompressor::Decompress(&out, wrongSize, packed, packedSize)) << wrongSize;
        delete[] out;
    }
    delete[] packed;
}

// The packing state kept between blocks packs exactly as a fresh compress2, and unpacking (which
// reads the zlib header and the checksum itself) accepts and refuses exactly what uncompress
// does, for lengths around the checksum's sixteen-byte blocks and its reduction interval.
TEST(ZLibCompressor, KeptStatesAgreeWithZlibByteForByte)
{
    // A fixed start value gives the same data on each run, so a failure can be repeated.
    uint32_t seed = 7;
    // 16 and 5552 are tested with a neighbour on either side, where an error of one in the
    // checksum loops would show. 0 covers empty data, and 70001 covers many reduction intervals.
    for (size_t length : {0u, 1u, 15u, 16u, 17u, 255u, 5551u, 5552u, 5553u, 70001u}) {
        std::string data(length, '\0');
        for (size_t i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            data[i] = char(i % 3 ? (seed >> 16) & 255 : 255);  // all-255 bytes stress the sums
        }
        // Going back to 6 after 9 shows that a state kept from one level does not affect the next
        // packing at another.
        for (int level : {6, 9, 6}) {
            SCOPED_TRACE("length " + std::to_string(length) + ", level " + std::to_string(level));
            // Drops the nine header bytes, since Compress makes the bare stream.
            const std::string expected = MakeBlock(data, level).substr(9);
            uint8_t* packed = nullptr;
            const uint32_t packedSize = CZLibCompressor::Compress(&packed, data.data(), uint32_t(length), level);
            ASSERT_EQ(std::string(reinterpret_cast<char*>(packed), packedSize), expected);

            // Damage one byte at a time in a few places: both readers agree on every result.
            std::string stream = expected;
            // These are the two zlib header bytes, one in the middle, and the first and last of
            // the four checksum bytes. Even empty data makes a stream of 8 bytes, so size() - 4
            // cannot wrap around.
            for (size_t at : {size_t(0), size_t(1), stream.size() / 2, stream.size() - 4, stream.size() - 1}) {
                // A flip of 0 leaves the stream whole, so the same loop also covers the accepted
                // case.
                for (uint8_t flip : {uint8_t(0), uint8_t(0x01), uint8_t(0x20), uint8_t(0x80)}) {
                    std::string damaged = stream;
                    damaged[at] = char(damaged[at] ^ flip);
                    // The spare byte gives zlib a real buffer even when length is 0.
                    std::vector<Bytef> zlibOut(length + 1);
                    // Goes in as the room and comes back as the bytes written. uncompress also
                    // answers Z_OK for a stream that holds less than the room, so produced has to
                    // be compared with length to match the exact size that Decompress demands.
                    uLongf produced = uLongf(length);
                    const bool zlibOk = uncompress(zlibOut.data(), &produced,
                                                   reinterpret_cast<const Bytef*>(damaged.data()),
                                                   uLong(damaged.size())) == Z_OK &&
                                        produced == length;
                    uint8_t* out = nullptr;
                    const bool ours = CZLibCompressor::Decompress(&out, uint32_t(length), damaged.data(),
                                                                  uint32_t(damaged.size()));
                    EXPECT_EQ(ours, zlibOk) << "byte " << at << " ^ " << int(flip);
                    // After a refusal there is no result to compare, and out may still be null.
                    if (ours && zlibOk) {
                        EXPECT_EQ(std::memcmp(out, zlibOut.data(), length), 0);
                    }
                    delete[] out;
                }
            }
            delete[] packed;
        }
    }
}

// A packing with a limit is the unlimited one's very bytes while it fits (its size exactly at
// the limit included), and gives up, writing nothing, one byte past it.
TEST(ZLibCompressor, PackingWithinALimitIsTheSameOrGivesUp)
{
    uint32_t seed = 3;
    std::string data(200000, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // Four bytes in five are 0 to 15 and the fifth is 0, so the data shrinks when packed but
        // is not trivial.
        data[i] = char(i % 5 ? (seed >> 20) & 15 : 0);
    }
    const std::string expected = MakeBlock(data, 9).substr(9);
    const uint32_t size = uint32_t(expected.size());
    // The limits lie far above the packed size, one above, exactly on it, one below, at half and
    // at 0. Equality still counts as fitting.
    for (const uint32_t limit : {size + 100000u, size + 1, size, size - 1, size / 2, 0u}) {
        SCOPED_TRACE("limit " + std::to_string(limit) + " for " + std::to_string(size));
        uint8_t* packed = nullptr;
        // Starts as true, so in the fitting cases the call has to clear it itself.
        bool overLimit = true;
        const uint32_t packedSize =
            CZLibCompressor::CompressWithin(&packed, data.data(), uint32_t(data.size()), 9, limit, &overLimit);
        EXPECT_EQ(overLimit, limit < size);
        if (limit >= size)
            EXPECT_EQ(std::string(reinterpret_cast<char*>(packed), packedSize), expected);
        else
            EXPECT_TRUE(packedSize == 0 && packed == nullptr);
        delete[] packed;

        // The same limit through a file: a fit leaves the nine header bytes plus the stream, while
        // giving up leaves length 0, so not even the header may be written before the outcome is
        // known.
        CFile file;
        auto* buffer = new CMemFileBuf();
        ASSERT_TRUE(file.Open(buffer, FILE_READ | FILE_WRITE));
        overLimit = true;
        EXPECT_EQ(
            CZLibCompressor::CompressAndWriteWithin(&file, data.data(), uint32_t(data.size()), 9, limit, &overLimit),
            limit >= size);
        EXPECT_EQ(overLimit, limit < size);
        EXPECT_EQ(file.GetLength(), limit >= size ? int64_t(size) + 9 : 0);
    }
}

// Packing in runs: every number of threads makes the same bytes, zlib reads them back, data of
// one run or less is packed exactly as compress2, and the limit gives up exactly where the
// whole packing would pass it. The data mixes repeats that reach across runs with noise.
TEST(ZLibCompressor, PackingInRunsIsOneStreamWhateverTheThreads)
{
    const uint32_t run = CZLibCompressor::kRunLength;
    uint32_t seed = 11;
    // Three full runs and a short one of 777 bytes, so four runs in all.
    std::string data(size_t(run) * 3 + 777, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // Every seventh byte repeats the one at half its index, which is already filled: byte 14
        // copies byte 7. Far into the data that source lies in an earlier run. The other bytes are
        // 0 to 7.
        data[i] = i % 7 ? char((seed >> 20) & 7) : data[i / 2];
    }
    // Four runs, then two with a single byte in the second, then exactly one.
    for (uint32_t length : {uint32_t(data.size()), run + 1, run}) {
        SCOPED_TRACE("length " + std::to_string(length));
        std::string first;
        // Eight threads are more than there are runs, so some have nothing to do.
        for (unsigned workers : {1u, 2u, 3u, 8u}) {
            uint8_t* packed = nullptr;
            bool overLimit = true;
            const uint32_t size = CZLibCompressor::CompressWithin(&packed, data.data(), length, 9, 0xFFFFFFFFu,
                                                                  &overLimit, CZLibCompressor::kInRuns, workers);
            ASSERT_GT(size, 0u);
            EXPECT_FALSE(overLimit);
            const std::string bytes(reinterpret_cast<char*>(packed), size);
            delete[] packed;
            // The result of one thread becomes the reference for the other counts.
            if (first.empty())
                first = bytes;
            EXPECT_EQ(bytes, first) << workers << " threads";
        }
        // Only a single run has to match compress2. Several runs may pack differently, and are
        // held to being a valid stream that unpacks to the data.
        if (length <= run) {
            EXPECT_EQ(first, MakeBlock(data.substr(0, length), 9).substr(9));
        }

        // One byte more than needed, so a stream that holds a byte too many shows up in produced.
        std::vector<Bytef> unpacked(length + 1);
        uLongf produced = uLongf(unpacked.size());
        ASSERT_EQ(
            uncompress(unpacked.data(), &produced, reinterpret_cast<const Bytef*>(first.data()), uLong(first.size())),
            Z_OK);
        ASSERT_EQ(produced, uLongf(length));
        EXPECT_EQ(std::memcmp(unpacked.data(), data.data(), length), 0);
        uint8_t* ours = nullptr;
        EXPECT_TRUE(CZLibCompressor::Decompress(&ours, length, first.data(), uint32_t(first.size())));
        // The pointer is tested first, so a failed unpacking is reported instead of reading
        // through null.
        EXPECT_TRUE(ours && std::memcmp(ours, data.data(), length) == 0);
        delete[] ours;

        const uint32_t size = uint32_t(first.size());
        for (const uint32_t limit : {size, size - 1, size / 3}) {
            for (unsigned workers : {1u, 4u}) {
                uint8_t* packed = nullptr;
                // Starts as false, the opposite of the flag above, so the two limits that are too
                // small must set it.
                bool overLimit = false;
                const uint32_t made = CZLibCompressor::CompressWithin(&packed, data.data(), length, 9, limit,
                                                                      &overLimit, CZLibCompressor::kInRuns, workers);
                EXPECT_EQ(overLimit, limit < size) << "limit " << limit << ", " << workers << " threads";
                // Giving up is reported as size 0, the same for one thread and for four.
                EXPECT_EQ(made, limit < size ? 0u : size);
                delete[] packed;
            }
        }
    }
}

TEST(ZLibCompressor, WritesTheBlockBytes)
{
    const std::string text = SampleText();
    CFile file;
    auto* buffer = new CMemFileBuf();
    ASSERT_TRUE(file.Open(buffer, FILE_READ | FILE_WRITE));
    ASSERT_TRUE(CZLibCompressor::CompressAndWrite(&file, text.data(), uint32_t(text.size()), 6));

    // Copies the stored bytes straight from the buffer, header included.
    std::string bytes(reinterpret_cast<const char*>(buffer->GetData()), size_t(buffer->GetLength()));
    EXPECT_EQ(bytes, MakeBlock(text, 6));
    // Stops the test before U32At indexes bytes 1 to 8, which it does without a bounds check.
    ASSERT_GE(bytes.size(), 11u);
    EXPECT_EQ(uint8_t(bytes[0]), 1);
    EXPECT_EQ(U32At(bytes, 1), bytes.size() - 9);
    EXPECT_EQ(U32At(bytes, 5), text.size());

    // The write left the position at the end of the block.
    file.SeekAbsolute(0);
    uint32_t size = 0;
    uint8_t* data = CZLibCompressor::ReadAndDecompress(&file, &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, text.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), text);
    delete[] data;
}

// A null pointer with length 0 is valid input. Reading the block back must give a pointer that is
// not null, because null is how ReadAndDecompress reports a failure; the size alone tells that the
// data is empty.
TEST(ZLibCompressor, EmptyDataMakesAValidBlock)
{
    CFile file;
    auto* buffer = new CMemFileBuf();
    ASSERT_TRUE(file.Open(buffer, FILE_READ | FILE_WRITE));
    ASSERT_TRUE(CZLibCompressor::CompressAndWrite(&file, nullptr, 0, 6));
    file.SeekAbsolute(0);
    // Any value but 0, so the check below proves that the size was written.
    uint32_t size = 99;
    uint8_t* data = CZLibCompressor::ReadAndDecompress(&file, &size);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] data;
}

// Each case changes one thing in a good block, so a refusal can be traced to that one check. The
// answer has to be null every time.
TEST(ZLibCompressor, RefusesBadBlocks)
{
    const std::string text = SampleText();
    const std::string good = MakeBlock(text);

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    for (char format : {char(0), char(2)}) {
        std::string b = good;
        b[0] = format;
        cases.push_back({"format byte", b});
    }
    // Takes off the four checksum bytes and the last byte of the packed data.
    cases.push_back({"truncated stream", good.substr(0, good.size() - 5)});
    // Ends after the first byte of the unpacked size.
    cases.push_back({"truncated header", good.substr(0, 6)});
    {
        std::string b = good;
        PutU32(b, 1, U32At(good, 1) + 100);  // packed size past the end of the file
        cases.push_back({"packed size past the end", b});
    }
    {
        std::string b = good;
        PutU32(b, 5, uint32_t(text.size() + 1));
        cases.push_back({"unpacked size too large", b});
    }
    {
        std::string b = good;
        PutU32(b, 5, uint32_t(text.size() - 1));
        cases.push_back({"unpacked size too small", b});
    }
    {
        std::string b = good;
        // A size close to 4 GiB must end in null like the other cases, and not in a failed
        // allocation that stops the program.
        PutU32(b, 5, 0xFFFFFFF0u);
        cases.push_back({"absurd unpacked size", b});
    }
    {
        std::string b = good;
        // Offset 20 is 11 bytes into the stream, past the two-byte zlib header and so in the
        // packed data.
        b[20] = char(b[20] ^ 0x55);
        cases.push_back({"damaged stream", b});
    }
    for (const Case& c : cases) {
        uint32_t size = 0;
        uint8_t* data = ReadBlock(c.bytes, &size);
        EXPECT_EQ(data, nullptr) << c.what;
        delete[] data;
    }

    // A refused format byte leaves the position right after it.
    std::string b = good;
    b[0] = 2;
    uint32_t size = 0;
    // Not a possible position, so 1 can only come from ReadBlock.
    int64_t position = -1;
    EXPECT_EQ(ReadBlock(b, &size, &position), nullptr);
    EXPECT_EQ(position, 1);
}

TEST(ZLibCompressor, FailedWriteIsReported)
{
    const std::string text = SampleText();
    static const char kReadOnly[4] = {};
    CFile file;
    auto* buffer = new CMemFileBuf();
    // The file is opened for writing, but the buffer under it is read-only, so it is the write
    // that fails and not the opening.
    buffer->OpenReadOnly(kReadOnly, sizeof kReadOnly);
    ASSERT_TRUE(file.Open(buffer, FILE_READ | FILE_WRITE));
    EXPECT_FALSE(CZLibCompressor::CompressAndWrite(&file, text.data(), uint32_t(text.size()), 6));

    // Packing that fails (an invalid level) writes the header with packed size 0 and answers false.
    CFile other;
    auto* target = new CMemFileBuf();
    ASSERT_TRUE(other.Open(target, FILE_READ | FILE_WRITE));
    EXPECT_FALSE(CZLibCompressor::CompressAndWrite(&other, text.data(), uint32_t(text.size()), 42));
    std::string bytes(reinterpret_cast<const char*>(target->GetData()), size_t(target->GetLength()));
    // Nine bytes are the header alone: no packed data follows, and the unpacked size still tells
    // the length of the text.
    ASSERT_EQ(bytes.size(), 9u);
    EXPECT_EQ(uint8_t(bytes[0]), 1);
    EXPECT_EQ(U32At(bytes, 1), 0u);
    EXPECT_EQ(U32At(bytes, 5), text.size());
}

// A file opened with the compressed flag is one block at level 6, and reads back as the text.
TEST(ZLibCompressor, CompressedFilesAreOneBlock)
{
    CTempFolder folder;
    const std::string path = folder / "Credits.bin";
    const std::string text = SampleText();
    {
        CFile out;
        ASSERT_TRUE(out.Open(path.c_str(), FILE_CREATE | FILE_WRITE | FILE_COMPRESSED));
        out.Write(text.data(), text.size());
        // Closed first, so the whole block is in the file when it is read back below.
        out.Close();
    }
    EXPECT_EQ(ReadWholeFile(path), MakeBlock(text, 6));

    CFile in;
    ASSERT_TRUE(in.Open(path.c_str(), FILE_READ | FILE_COMPRESSED));
    // Ten bytes more than the text, so Read must stop at the end of the data and answer the true
    // length.
    std::string back(text.size() + 10, '\0');
    EXPECT_EQ(in.Read(back.data(), back.size()), text.size());
    // Cuts off the unused zeros, which would make the comparison fail.
    back.resize(text.size());
    EXPECT_EQ(back, text);
}
