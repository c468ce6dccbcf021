/*
 * Checks PngWriter by taking its output apart again and comparing it with the source pixels.
 * ReadChunks splits the file, InflateStored unpacks the data of the middle chunk, and the last
 * test compares the rows. Both helpers verify checksums with PngWriter's own functions, so a
 * mistake in those would cancel out. The checksum test prevents that by comparing them with fixed
 * values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/render/PngWriter.h"

namespace {

// Reads four bytes with the highest first, the order PNG uses for its numbers: 0, 0, 1, 44 gives
// 300. The caller must make sure that at + 3 is inside the vector.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Splits a PNG file into its chunks, checking every CRC on the way.
std::vector<Chunk> ReadChunks(const std::vector<std::uint8_t>& png) {
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // These helpers return a value, and GoogleTest's ASSERT macros need a void function, so they
    // use EXPECT and carry on after a mismatch.
    EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at < png.size();) {
        // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC. The length counts
        // the data alone.
        const std::uint32_t length = U32(png, at);
        Chunk c{std::string(png.begin() + at + 4, png.begin() + at + 8),
                std::vector<std::uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + length)};
        // The CRC covers the type and the data but not the length field, so it starts at at + 4
        // and runs for length + 4 bytes.
        EXPECT_EQ(U32(png, at + 8 + length), engine::PngWriter::Crc32(png.data() + at + 4, length + 4)) << c.type;
        chunks.push_back(std::move(c));
        // Length, type and CRC take 12 bytes, so an empty chunk still moves the position on and
        // the loop ends.
        at += 12 + length;
    }
    return chunks;
}

// Undoes a zlib stream made only of stored blocks, checking lengths and the Adler-32.
std::vector<std::uint8_t> InflateStored(const std::vector<std::uint8_t>& z) {
    std::vector<std::uint8_t> out;
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0);  // header check bits
    std::size_t at = 2;
    for (bool last = false; !last;) {
        // The lowest bit marks the last block and the next two hold its type, where 0 means
        // stored. The remaining bits are padding and expected to be zero too.
        last = z[at] & 1;
        EXPECT_EQ(z[at] >> 1, 0) << "not a stored block";
        // Block lengths are stored low byte first, unlike the other numbers in the file, so U32
        // cannot be used. The second value is the first with its 16 bits inverted.
        const std::size_t len = z[at + 1] | z[at + 2] << 8;
        const std::size_t nlen = z[at + 3] | z[at + 4] << 8;
        EXPECT_EQ(len ^ 0xFFFF, nlen);
        out.insert(out.end(), z.begin() + at + 5, z.begin() + at + 5 + len);
        at += 5 + len;
    }
    // The Adler-32 is taken over the unpacked bytes, is stored high byte first, and must be the
    // last four bytes of the stream.
    EXPECT_EQ(U32(z, at), engine::PngWriter::Adler32(out));
    EXPECT_EQ(at + 4, z.size());
    return out;
}

TEST(PngWriterTest, ChecksumsMatchTheirStandardCheckValues) {
    const std::string digits = "123456789";
    EXPECT_EQ(engine::PngWriter::Crc32(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size()), 0xCBF43926u);
    const std::string word = "Wikipedia";
    EXPECT_EQ(engine::PngWriter::Adler32(std::vector<std::uint8_t>(word.begin(), word.end())), 0x11E60398u);
}

TEST(PngWriterTest, EncodesHeaderAndUnfilteredRows) {
    struct Case {
        int width, height;
    };
    // The second image needs more than one 65535-byte stored block.
    for (const Case size : {Case{3, 2}, Case{200, 100}}) {
        SCOPED_TRACE(size.width);
        engine::Image image{size.width, size.height, {}};
        // The factor 7 is odd, so the pattern repeats only after 256 bytes, and a shifted or
        // swapped byte shows up in the comparison.
        for (int i = 0; i < size.width * size.height * 4; ++i) image.rgba.push_back(static_cast<std::uint8_t>(i * 7));
        const std::vector<Chunk> chunks = ReadChunks(engine::PngWriter::Encode(image));
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(U32(chunks[0].data, 0), static_cast<std::uint32_t>(size.width));
        EXPECT_EQ(U32(chunks[0].data, 4), static_cast<std::uint32_t>(size.height));
        EXPECT_EQ(chunks[0].data[8], 8);  // bits per channel
        EXPECT_EQ(chunks[0].data[9], 6);  // RGBA
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");

        const std::vector<std::uint8_t> raw = InflateStored(chunks[1].data);
        const std::size_t stride = static_cast<std::size_t>(size.width) * 4;
        // Each row has one filter byte in front of its pixels: 3x2 gives 13 * 2 = 26 bytes and
        // 200x100 gives 801 * 100 = 80100. The size is asserted because the loop below indexes by
        // it.
        ASSERT_EQ(raw.size(), (stride + 1) * static_cast<std::size_t>(size.height));
        for (int y = 0; y < size.height; ++y) {
            // In the 3x2 image the second row starts at byte 13 of the raw data, while its pixels
            // start at byte 12 of the source.
            const std::size_t row = static_cast<std::size_t>(y) * (stride + 1);
            EXPECT_EQ(raw[row], 0) << "filter of row " << y;
            EXPECT_TRUE(std::equal(raw.begin() + row + 1, raw.begin() + row + 1 + stride,
                                   image.rgba.begin() + static_cast<std::ptrdiff_t>(stride * y)));
        }
    }
}

}  // namespace
