/*
 * Encodes small known pictures, decodes them again and compares pixels, then feeds in cut,
 * overwritten and oversized data that must be refused with an error. Two helpers patch a sound
 * encoded file so that its header declares another size. The remaining tests follow the pixels
 * after loading: mip chains, giving up read access, decoding with callbacks on the main thread,
 * and sprites clipped to their texture. Raw pixels start with the top row, while Texture2D counts
 * y from the bottom, so expected rows look reversed.
 */
#include "engine/texture/ImageCodec.h"
#include "engine/texture/Sprite.h"
#include "engine/texture/Texture2D.h"
#include "engine/texture/TextureDecoder.h"
#include "support/MainThreadPump.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A 16x8 picture: red bottom half, blue top half, stored first row at the top.
std::vector<uint8_t> TwoBands(int bpp) {
    std::vector<uint8_t> px;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // Rows 0 to 3 of the buffer are the upper half, which GetPixel reports as y 4 to 7.
            const bool top = y < 4;
            px.push_back(top ? 0 : 255);
            px.push_back(0);
            px.push_back(top ? 255 : 0);
            // With four channels, column 0 is transparent, so the round trip has an alpha other
            // than 255 to preserve.
            if (bpp == 4) px.push_back(x == 0 ? 0 : 255);
        }
    return px;
}

} // namespace

// PNG is lossless, so colours are compared exactly.
TEST(ImageCodec, PngRoundTripKeepsRowsInPlaceAndAlpha) {
    const auto px = TwoBands(4);
    const auto png = ImageCodec::EncodePng(16, 8, TextureFormat::RGBA32, px);
    ASSERT_FALSE(png.empty());
    // Starts at 1 x 1, so the size checked below can only come from LoadImage.
    Texture2D tex(1, 1);
    ASSERT_TRUE(tex.LoadImage(png));
    EXPECT_EQ(tex.width(), 16);
    EXPECT_EQ(tex.height(), 8);
    EXPECT_EQ(tex.format(), TextureFormat::RGBA32);
    // y 0 is the last row of the buffer and therefore red.
    EXPECT_EQ(tex.GetPixel(5, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(tex.GetPixel(5, 7), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(tex.GetPixel(0, 7).a, 0);
}

// JPEG is lossy, so the colours are only held to thresholds, at rows 1 and 6, away from the border
// between the bands. It carries no alpha, hence RGB24.
TEST(ImageCodec, JpegDecodesAsRgbWithBandsInPlace) {
    const auto jpg = ImageCodec::EncodeJpeg(16, 8, TextureFormat::RGB24, TwoBands(3), 95);
    ASSERT_EQ(ImageCodec::Sniff(jpg), ImageCodec::ImageKind::Jpeg);
    Texture2D tex(1, 1);
    ASSERT_TRUE(tex.LoadImage(jpg));
    EXPECT_EQ(tex.format(), TextureFormat::RGB24);
    EXPECT_GT(tex.GetPixel(8, 1).r, 200);
    EXPECT_LT(tex.GetPixel(8, 1).b, 60);
    EXPECT_GT(tex.GetPixel(8, 6).b, 200);
    EXPECT_LT(tex.GetPixel(8, 6).r, 60);
}

TEST(ImageCodec, BrokenInputFailsCleanlyAndLeavesTextureAsItWas) {
    auto jpg = ImageCodec::EncodeJpeg(16, 8, TextureFormat::RGB24, TwoBands(3));
    // The slices need an encoded file longer than 40 bytes, which the tables in a JPEG header
    // alone exceed.
    const std::vector<std::vector<uint8_t>> broken = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        std::vector<uint8_t>(jpg.begin(), jpg.begin() + 20), // cut inside the header
        std::vector<uint8_t>(jpg.begin(), jpg.end() - 40),   // cut inside the scan
        [&] {
            auto b = jpg;
            // The first two bytes, the start-of-image marker, are kept so that the data still
            // begins like a JPEG and fails further in.
            for (size_t i = 2; i < b.size(); ++i)
                b[i] = 0xFF;
            return b;
        }(), // markers only
        [&] {
            auto p = ImageCodec::EncodePng(16, 8, TextureFormat::RGBA32, TwoBands(4));
            p.resize(p.size() / 2);
            return p;
        }(),
    };
    for (size_t i = 0; i < broken.size(); ++i) {
        std::string error;
        EXPECT_FALSE(ImageCodec::Decode(broken[i], &error)) << "case " << i;
        EXPECT_FALSE(error.empty()) << "case " << i;
        // 3 x 2 differs from the encoded 16 x 8, so a load that resized the texture before failing
        // would show.
        Texture2D tex(3, 2);
        EXPECT_FALSE(tex.LoadImage(broken[i])) << "case " << i;
        EXPECT_EQ(tex.width(), 3);
        EXPECT_EQ(tex.height(), 2);
    }
}

namespace {

// A small JPEG whose frame header declares another size (and, when asked, progressive coding).
std::vector<uint8_t> JpegDeclaring(int width, int height, bool progressive) {
    auto jpg = ImageCodec::EncodeJpeg(16, 8, TextureFormat::RGB24, TwoBands(3));
    // Starts after the two-byte start marker, and the bound keeps the furthest byte written, i +
    // 8, inside the buffer. If no frame header is found, the file is returned unchanged.
    for (size_t i = 2; i + 8 < jpg.size(); ++i) {
        if (jpg[i] != 0xFF || jpg[i + 1] != 0xC0) continue; // the baseline frame header
        // C2 marks a progressive frame. The scan data stays baseline, which does not matter as
        // long as the size is refused at the header.
        if (progressive) jpg[i + 1] = 0xC2;
        // Two length bytes and one precision byte follow the marker, so the height is at +5 and
        // the width at +7, high byte first: 60000 is stored as EA 60.
        jpg[i + 5] = uint8_t(height >> 8), jpg[i + 6] = uint8_t(height);
        jpg[i + 7] = uint8_t(width >> 8), jpg[i + 8] = uint8_t(width);
        break;
    }
    return jpg;
}

// The checksum PNG uses for its chunks, worked out bit by bit from the low end, with all bits set
// at the start and inverted at the end.
uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A small PNG whose image header declares another size (its checksum made to match).
std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height) {
    auto png = ImageCodec::EncodePng(16, 8, TextureFormat::RGBA32, TwoBands(4));
    // Signature (8), length (4), "IHDR" (4), 13 bytes from width and height on, then the CRC of
    // type and data.
    auto put = [&](size_t at, uint32_t v) {
        // PNG numbers are big-endian: k = 0 writes the top byte.
        for (int k = 0; k < 4; ++k)
            png[at + k] = uint8_t(v >> (24 - 8 * k));
    };
    // 8 + 4 + 4 puts the width at byte 16 and the height at 20.
    put(16, width);
    put(20, height);
    // Must follow both writes, since the checksum covers them: 17 bytes from 12 on are the type
    // (4) and the data (13), and the CRC comes right after at 29.
    put(29, Crc32(png.data() + 12, 17));
    return png;
}

} // namespace

// A picture's declared size is checked right after its header, before the decoder takes any
// memory for its pixels.
TEST(ImageCodec, PicturesLargerThanTheLimitAreRefusedAtTheirHeader) {
    // The control case: with the true size patched in, the file must decode, so the refusals below
    // cannot be blamed on a wrong checksum.
    EXPECT_TRUE(ImageCodec::Decode(PngDeclaring(16, 8))) << "the patched header itself is sound";
    // MaxSide + 1 by 8 has one side too long but few pixels, and it must fit in 16 bits for the
    // JPEG header to carry it. 8000 x 2200 makes 17.6 million pixels and tests the count.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"progressive JPEG 60000 x 60000", JpegDeclaring(60000, 60000, true),
         "JPEG: unsupported size 60000 x 60000"},
        {"JPEG 16000 x 16000", JpegDeclaring(16000, 16000, false), "JPEG: unsupported size 16000 x 16000"},
        {"JPEG wider than a side may be", JpegDeclaring(ImageCodec::MaxSide + 1, 8, false),
         "unsupported size"},
        {"PNG 16000 x 16000", PngDeclaring(16000, 16000), "PNG: unsupported size 16000 x 16000"},
        {"PNG over the pixel count", PngDeclaring(8000, 2200), "PNG: unsupported size 8000 x 2200"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ImageCodec::Decode(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(Texture2D, MipChainSizesAndApplyDownsamples) {
    Texture2D tex(8, 4, TextureFormat::RGBA32, true);
    EXPECT_EQ(tex.mipmapCount(), 4); // 8x4, 4x2, 2x1, 1x1
    // Four bytes for each of 43 pixels, 172 in all.
    EXPECT_EQ(tex.rawDataSize(), size_t(4) * (32 + 8 + 2 + 1));
    // With one colour everywhere, any averaging gives that colour again, so the 1 x 1 level in the
    // last four bytes shows whether Apply filled the chain to its end.
    std::vector<Color32> px(32, Color32{200, 100, 0, 255});
    tex.SetPixels32(px);
    tex.Apply();
    const auto raw = tex.GetRawTextureData();
    const size_t last = raw.size() - 4;
    EXPECT_EQ(raw[last], 200);
    EXPECT_EQ(raw[last + 1], 100);
}

TEST(Texture2D, NonReadableAndDestroyedRefusePixelAccess) {
    Texture2D tex(2, 2);
    tex.SetPixel(1, 1, {9, 9, 9, 9});
    // The second argument gives up read access: from here reads return a default colour or an
    // empty list.
    tex.Apply(false, true);
    EXPECT_FALSE(tex.isReadable());
    EXPECT_EQ(tex.GetPixel(1, 1), Color32{});
    EXPECT_TRUE(tex.GetPixels32().empty());
    EXPECT_EQ(tex.rawDataSize(), 16u); // pixels stay for the renderer
    tex.Destroy();
    EXPECT_TRUE(tex.destroyed());
    EXPECT_EQ(tex.rawDataSize(), 0u);
}

TEST(TextureDecoder, AsyncDecodeCompletesOnMainThread) {
    const auto png = ImageCodec::EncodePng(16, 8, TextureFormat::RGBA32, TwoBands(4));
    TexturePtr good, bad;
    std::string badError;
    int calls = 0;
    // The callbacks write to locals by reference, so the test has to wait for both. The counter
    // needs no lock because they run on the thread that reads it, and their order is not relied
    // on.
    TextureDecoder::DecodeAsync(png, {.nonReadable = true}, [&](TexturePtr t, std::string) {
        EXPECT_TRUE(MainThread::IsMainThread());
        good = t;
        ++calls;
    });
    TextureDecoder::DecodeAsync({1, 2, 3}, {}, [&](TexturePtr t, std::string e) {
        bad = t;
        badError = e;
        ++calls;
    });
    // Makes this thread the main one before the pump runs the callbacks, which check for it.
    MainThread::MarkMain();
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return calls == 2; }));
    ASSERT_TRUE(good);
    EXPECT_FALSE(good->isReadable());
    EXPECT_GT(good->mipmapCount(), 1);
    EXPECT_FALSE(bad);
    EXPECT_EQ(badError, "Failed to decode texture");
}

TEST(Sprite, RectIsClippedToTextureAndUvFollows) {
    auto tex = std::make_shared<Texture2D>(100, 50);
    auto sprite = Sprite::Create(tex, Rect(50, 10, 80, 20), {0, 1}, 50, {1, 2, 3, 4});
    ASSERT_TRUE(sprite);
    // 50 + 80 would reach x 130 in a texture 100 wide, so the width is cut to 50. The uv follows
    // the clipped rectangle: 50/100, 10/50, 50/100, 20/50.
    EXPECT_EQ(sprite->rect(), Rect(50, 10, 50, 20));
    EXPECT_EQ(sprite->uv(), Rect(0.5f, 0.2f, 0.5f, 0.4f));
    EXPECT_EQ(sprite->border(), (SpriteBorder{1, 2, 3, 4}));
    EXPECT_EQ(Sprite::Create(tex)->size(), Vector2(100, 50));
    // The sprite object outlives its texture's pixels, so users must ask valid() and not just test
    // the pointer.
    tex->Destroy();
    EXPECT_FALSE(sprite->valid());
    EXPECT_FALSE(Sprite::Create(nullptr));
}
