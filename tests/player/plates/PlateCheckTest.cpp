// Each shipped plate, as a normal, a protan and a deutan viewer see it: the
// dichromat views are the simulation of Viénot, Brettel and Mollon (1999) on
// linear RGB. A digit counts as read when its dots stand out from the
// background dots by a clear colour difference (CIELAB), and as unseen when the
// difference all but vanishes; nothing in between is accepted.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tools/make-plates/PlateDrawing.h"

namespace {

using namespace quovis::plates;
using Vec3 = std::array<double, 3>;

enum class Viewer { Normal, Protan, Deutan };

Vec3 times(const std::array<Vec3, 3>& m, const Vec3& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

double toLinear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Viénot, Brettel & Mollon (1999): linear RGB to LMS, the lost cone rebuilt
// from the other two, and back.
Vec3 asSeenBy(Viewer viewer, const Vec3& rgb) {
    if (viewer == Viewer::Normal) return rgb;
    constexpr std::array<Vec3, 3> toLms{
        {{17.8824, 43.5161, 4.11935}, {3.45565, 27.1554, 3.86714}, {0.0299566, 0.184309, 1.46709}}};
    constexpr std::array<Vec3, 3> fromLms{{{0.0809444479, -0.130504409, 0.116721066},
                                           {-0.0102485335, 0.0540193266, -0.113614708},
                                           {-0.000365296938, -0.00412161469, 0.693511405}}};
    Vec3 lms = times(toLms, rgb);
    if (viewer == Viewer::Protan) lms[0] = 2.02344 * lms[1] - 2.52581 * lms[2];
    if (viewer == Viewer::Deutan) lms[1] = 0.494207 * lms[0] + 1.24827 * lms[2];
    Vec3 out = times(fromLms, lms);
    for (double& c : out) c = std::clamp(c, 0.0, 1.0);
    return out;
}

// CIELAB of linear sRGB, D65 white.
Vec3 lab(const Vec3& rgb) {
    constexpr std::array<Vec3, 3> toXyz{
        {{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}}};
    const Vec3 xyz = times(toXyz, rgb);
    const Vec3 white{0.95047, 1.0, 1.08883};
    auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    const double fx = f(xyz[0] / white[0]), fy = f(xyz[1] / white[1]), fz = f(xyz[2] / white[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double distance(const Vec3& a, const Vec3& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

const PlateDesign* designOf(int id) {
    for (const PlateDesign& design : platesInShowingOrder())
        if (design.id == id) return &design;
    return nullptr;
}

QImage shippedPlate(int id) {
    QFile file(QStringLiteral(QUOVIS_PLATES_FOLDER "/%1.jpg").arg(id));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QImage::fromData(file.readAll(), "JPG").convertToFormat(QImage::Format_RGB32);
}

// Mean CIELAB colour of the pixels of each label, as a viewer sees them.
std::vector<Vec3> meanColours(const QImage& picture, const QImage& labels, Viewer viewer,
                              int labelCount) {
    std::vector<Vec3> sums(labelCount, Vec3{});
    std::vector<int> counts(labelCount, 0);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const std::uint8_t* labelLine = labels.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const int label = labelLine[x];
            if (label >= labelCount) continue;
            const QRgb p = line[x];
            const Vec3 seen =
                lab(asSeenBy(viewer, {toLinear(qRed(p)), toLinear(qGreen(p)), toLinear(qBlue(p))}));
            for (int c = 0; c < 3; ++c) sums[label][c] += seen[c];
            ++counts[label];
        }
    }
    for (int label = 0; label < labelCount; ++label)
        for (double& c : sums[label]) c /= std::max(counts[label], 1);
    return sums;
}

// What the organiser is told each plate shows (docs/plates.md).
struct Reading {
    int id;
    std::string normal, protan, deutan;
};
const Reading readings[] = {
    {172, "12", "12", "12"}, {170, "74", "", "74"}, {173, "29", "29", ""},
    {171, "45", "", "45"},   {174, "57", "57", ""}, {175, "36", "3", "6"},
};

// Colour differences (CIELAB) of a digit's dots from the background's: read
// above the first, unseen below the second. A numeral shows about 33 to a
// normal viewer and 10 to the dichromat it is not aimed at, and falls to about
// 1 for the one it is aimed at.
constexpr double readable = 6;
constexpr double unseen = 2.5;

void PrintTo(const Reading& reading, std::ostream* out) {
    *out << "plate " << reading.id;
}

class PlateCheck : public testing::TestWithParam<Reading> {};

TEST_P(PlateCheck, EachViewerReadsWhatTheOrganiserIsTold) {
    const Reading& expected = GetParam();
    const PlateDesign* design = designOf(expected.id);
    ASSERT_NE(design, nullptr);
    const QImage picture = shippedPlate(expected.id);
    ASSERT_FALSE(picture.isNull()) << "plate " << expected.id << " cannot be decoded";
    const QImage labels = drawPlate(*design).labels;
    const int labelCount = firstDigitLabel + static_cast<int>(design->digits.size());

    for (auto [viewer, want] :
         {std::pair{Viewer::Normal, expected.normal}, std::pair{Viewer::Protan, expected.protan},
          std::pair{Viewer::Deutan, expected.deutan}}) {
        const std::vector<Vec3> means = meanColours(picture, labels, viewer, labelCount);
        std::string read;
        for (std::size_t i = 0; i < design->digits.size(); ++i) {
            const double difference = distance(means[firstDigitLabel + i], means[backgroundLabel]);
            SCOPED_TRACE(testing::Message() << "viewer " << static_cast<int>(viewer) << ", digit "
                                            << i << ", colour difference " << difference);
            EXPECT_TRUE(difference > readable || difference < unseen);
            if (difference > readable) read += design->digits[i].numeral;
        }
        EXPECT_EQ(read, want) << "viewer " << static_cast<int>(viewer);
    }
}

// Brightness alone must not give a hidden numeral away: the mean lightness of
// its dots is closer to the background's than the dots' own spread.
class HiddenNumeral : public testing::TestWithParam<Reading> {};

TEST_P(HiddenNumeral, LightnessDoesNotGiveItAway) {
    const Reading& expected = GetParam();
    const PlateDesign* design = designOf(expected.id);
    ASSERT_NE(design, nullptr);
    const QImage picture = shippedPlate(expected.id);
    ASSERT_FALSE(picture.isNull());
    const QImage labels = drawPlate(*design).labels;

    double sum = 0, sumOfSquares = 0;
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (labels.constScanLine(y)[x] == backgroundLabel) {
                const QRgb p = picture.pixel(x, y);
                const double l =
                    lab({toLinear(qRed(p)), toLinear(qGreen(p)), toLinear(qBlue(p))})[0];
                sum += l;
                sumOfSquares += l * l;
                ++count;
            }
    const double mean = sum / count;
    const double spread = std::sqrt(sumOfSquares / count - mean * mean);
    const int labelCount = firstDigitLabel + static_cast<int>(design->digits.size());
    const std::vector<Vec3> means = meanColours(picture, labels, Viewer::Normal, labelCount);
    for (int label = firstDigitLabel; label < labelCount; ++label)
        EXPECT_LT(std::abs(means[label][0] - means[backgroundLabel][0]), spread)
            << "digit " << label - firstDigitLabel << ", background lightness spread " << spread;
}

INSTANTIATE_TEST_SUITE_P(ShippedPlates, PlateCheck, testing::ValuesIn(readings),
                         [](const auto& info) { return std::to_string(info.param.id); });
// Every plate but the demonstration plate, the first in the table.
INSTANTIATE_TEST_SUITE_P(ShippedPlates, HiddenNumeral,
                         testing::ValuesIn(std::begin(readings) + 1, std::end(readings)),
                         [](const auto& info) { return std::to_string(info.param.id); });

// The shipped files are exactly what the generator draws from its seeds, so
// the plates can be drawn again and a changed drawing shows up here.
TEST(PlateGenerator, FixedSeedsGiveTheShippedJpegBytes) {
    for (const PlateDesign& design : platesInShowingOrder()) {
        QFile file(QStringLiteral(QUOVIS_PLATES_FOLDER "/%1.jpg").arg(design.id));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << design.id;
        const auto bytes = encodeJpeg(drawPlate(design).picture);
        ASSERT_TRUE(bytes) << bytes.error();
        EXPECT_TRUE(*bytes == file.readAll()) << "plate " << design.id;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // finds the JPEG image format plug-in
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
