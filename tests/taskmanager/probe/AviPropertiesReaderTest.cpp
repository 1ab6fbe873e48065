/*
 * Checks AviPropertiesReader against the test clips, and the maskedFourCC helper that turns an AVI
 * handler and compression code into four printable characters. Each Expected row is one gtest
 * parameter. The reader fills a VideoProperties, and its return value and every field are compared
 * with the row. PrintTo names the parameter after its clip. The clips that cannot be opened must
 * all give width and height 0, rate -1, scale 1, zero frames and the text "none".
 */
#include <gtest/gtest.h>

#include "media/VideoStream.h"
#include "taskmanager/probe/AviPropertiesReader.h"
#include "tests/support/TestClips.h"

namespace quovis {
namespace {

using testing::Clip;
using testing::clipPath;

struct Expected {
    Clip clip;
    bool opens;
    int32_t width, height, rate, scale, frameCount;
    std::string fourcc;
};

// Lets gtest print a parameter by its clip name instead of dumping the struct's bytes in failure
// messages and test names.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << testing::clipName(e.clip);
}

class Properties : public ::testing::TestWithParam<Expected> {};

TEST_P(Properties, AreReadFromTheStreamOrGetTheCannotBeOpenedFigures) {
    const Expected& e = GetParam();
    AviPropertiesReader reader;
    VideoProperties p;
    p.width = 999;  // leftovers must be overwritten
    // The return value is compared with the row, and then every field is compared, including on
    // failure. This checks that a failed read fills in the cannot-be-opened figures and does not
    // keep the 999 set above.
    EXPECT_EQ(reader.read(clipPath(e.clip), p), e.opens);
    EXPECT_EQ(p.width, e.width);
    EXPECT_EQ(p.height, e.height);
    EXPECT_EQ(p.rate, e.rate);
    EXPECT_EQ(p.scale, e.scale);
    EXPECT_EQ(p.frameCount, e.frameCount);
    EXPECT_EQ(std::string(p.fourcc), e.fourcc);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, Properties,
    ::testing::Values(Expected{Clip::Mpeg4, true, 96, 64, 25, 1, 30, "FMP4"},
                      Expected{Clip::H264BFrames, true, 96, 64, 25, 1, 30, "H264"},
                      Expected{Clip::Mjpeg, true, 96, 64, 25, 1, 20, "MJPG"},
                      Expected{Clip::Ffv1, true, 96, 64, 25, 1, 20, "FFV1"},
                      Expected{Clip::RawOddWidth, true, 35, 21, 25, 1, 12, "DIB "},
                      // Handler 0 and a numbered compression: the compression's name.
                      Expected{Clip::Rle8, true, 24, 16, 25, 1, 4, "RLE8"},
                      Expected{Clip::Rle4, true, 24, 16, 25, 1, 4, "RLE4"},
                      Expected{Clip::Bitfields, true, 24, 16, 25, 1, 4, "BITF"},
                      Expected{Clip::NoDecoder, false, 0, 0, -1, 1, 0, "none"},
                      Expected{Clip::AudioOnly, false, 0, 0, -1, 1, 0, "none"},
                      Expected{Clip::Garbage, false, 0, 0, -1, 1, 0, "none"}));

// The code is shown and stored as four printable characters: seven bits of
// each byte, the usual name of a numbered bitmap compression, and "?" for a
// byte that would be a control character.
TEST(MaskedFourCC, KeepsSevenBitsOfEachByteInFileOrderAndNeverAControlCharacter) {
    // The rows show several rules. A non-zero handler wins over the compression ("mrle" with 1). A
    // set high bit is dropped ('D' | 0x80 reads as 'D'). With handler 0, compressions 0 to 5 get
    // names and 6 does not. A byte that masks to a control character (0, 0x83 to 0x03, 0x7F, 0x9F
    // to 0x1F) becomes "?".
    struct Case {
        uint32_t handler, compression;
        const char* text;
    } cases[] = {
        {media::fourCC('x', 'v', 'i', 'd'), media::fourCC('X', 'V', 'I', 'D'), "xvid"},
        {media::fourCC(char('D' | 0x80), 'I', char('V' | 0x80), 'X'), 0, "DIVX"},
        {0, media::fourCC('M', 'J', 'P', 'G'), "MJPG"},
        {0, 0, "DIB "},
        {0, 1, "RLE8"},
        {0, 2, "RLE4"},
        {0, 3, "BITF"},
        {0, 4, "JPEG"},
        {0, 5, "PNG "},
        {0, 6, "????"},
        {media::fourCC('m', 'r', 'l', 'e'), 1, "mrle"},
        {media::fourCC('Y', '8', '\0', '\0'), 0, "Y8??"},
        {media::fourCC('a', char(0x83), char(0x7F), char(0x9F)), 0, "a???"},
    };
    for (const Case& c : cases) {
        // Four characters plus the terminating null that EXPECT_STREQ depends on.
        char text[5];
        maskedFourCC(c.handler, c.compression, text);
        EXPECT_STREQ(text, c.text);
    }
}

}  // namespace
}  // namespace quovis
