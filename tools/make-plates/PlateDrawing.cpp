/*
 * Draws a screening plate deterministically from its design's seed. Dots of random size are packed
 * into a disc, and each dot's centre is tested against the numeral's stroke outlines to decide
 * whether it belongs to a digit or to the background. Each dot is painted in that colour, scaled
 * by a random jitter and antialiased against the paper in linear light. A label image records, for
 * each pixel well inside a dot, which digit or background it belongs to. Digit colours are derived
 * from the background through the LMS matrices.
 */
#include "tools/make-plates/PlateDrawing.h"

#include <QBuffer>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace quovis::plates {

namespace {

using Vec3 = std::array<double, 3>;

// Cone responses (L, M, S) of linear RGB: the Smith-Pokorny fundamentals for
// a CRT, as Viénot, Brettel and Mollon (1999) give them.
constexpr std::array<Vec3, 3> rgbToLms{
    {{17.8824, 43.5161, 4.11935}, {3.45565, 27.1554, 3.86714}, {0.0299566, 0.184309, 1.46709}}};
// The inverse of rgbToLms: a linear RGB colour taken to LMS and back returns unchanged, up to
// rounding.
constexpr std::array<Vec3, 3> lmsToRgb{{{0.0809444479, -0.130504409, 0.116721066},
                                        {-0.0102485335, 0.0540193266, -0.113614708},
                                        {-0.000365296938, -0.00412161469, 0.693511405}}};

Vec3 times(const std::array<Vec3, 3>& m, const Vec3& v) {
    Vec3 out{};
    for (int row = 0; row < 3; ++row)
        out[row] = m[row][0] * v[0] + m[row][1] * v[1] + m[row][2] * v[2];
    return out;
}

// Decodes an 8-bit sRGB channel with the sRGB transfer curve, linear below 0.04045 and a 2.4 power
// above it. 0 gives 0 and 255 gives 1.
double toLinear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The inverse of toLinear. Clamping first means an out-of-gamut value ends at 0 or 255 instead of
// going past them. For example, 0.5 encodes to about 0.735, which rounds to 188.
int toSrgb(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    const double encoded = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(encoded * 255.0));
}

Vec3 linearOf(int r, int g, int b) {
    return {toLinear(r), toLinear(g), toLinear(b)};
}

// The standard fixes mt19937's sequence but not how the distributions map it,
// so the mapping is our own: the same seed draws the same plate everywhere.
class Draws {
public:
    explicit Draws(std::uint32_t seed) : engine_(seed) {}
    // Divides the 32-bit draw by 2^32, so the result lies in [low, high) and never reaches high. A
    // draw of 2^31 gives the midpoint.
    double uniform(double low, double high) {
        return low + (high - low) * (static_cast<double>(engine_()) / 4294967296.0);
    }

private:
    std::mt19937 engine_;
};

// Digit strokes: polylines in a box 1 wide and 1.6 high (y downwards), drawn
// with round ends of strokeHalfWidth. Our own outlines rather than a font, so
// the plates do not depend on the fonts of the machine that draws them.
using Polyline = std::vector<std::array<double, 2>>;
constexpr double digitHeight = 1.6;
constexpr double strokeHalfWidth = 0.17;

// Samples the ellipse in 48 equal angle steps, 49 points with both ends included. A span past 360
// or a decreasing span is traced the same way, as the tail of '6' runs from 250 down to 180
// degrees.
Polyline arc(double cx, double cy, double rx, double ry, double fromDegrees, double toDegrees) {
    Polyline points;
    constexpr int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double a =
            (fromDegrees + (toDegrees - fromDegrees) * i / steps) * std::numbers::pi / 180;
        points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return points;
}

Polyline joined(Polyline first, const Polyline& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Turns every point half a turn about the centre of the box, so '9' is '6' upside down.
std::vector<Polyline> turnedOver(std::vector<Polyline> strokes) {
    for (Polyline& stroke : strokes)
        for (auto& point : stroke) point = {1 - point[0], digitHeight - point[1]};
    return strokes;
}

// A character without a case has no strokes, so digitAt never finds a point on it.
std::vector<Polyline> strokesOf(char numeral) {
    switch (numeral) {
        case '0':
            return {arc(0.5, 0.8, 0.5, 0.8, 0, 360)};
        case '1':
            return {{{0.2, 0.3}, {0.55, 0}, {0.55, 1.6}}};
        case '2':
            return {joined(arc(0.5, 0.45, 0.45, 0.45, 170, 400), {{0.0, 1.6}, {1.0, 1.6}})};
        case '3':
            return {arc(0.5, 0.4, 0.42, 0.4, 200, 450), arc(0.5, 1.17, 0.48, 0.43, 270, 520)};
        case '4':
            return {{{0.75, 1.6}, {0.75, 0}, {0.0, 1.1}, {1.0, 1.1}}};
        case '5':
            return {joined({{0.9, 0}, {0.15, 0}, {0.1, 0.7}}, arc(0.47, 1.1, 0.48, 0.5, 220, 510))};
        case '6':
            return {arc(0.5, 1.1, 0.45, 0.5, 0, 360), arc(0.9, 1.05, 0.85, 1.05, 250, 180)};
        case '7':
            return {{{0, 0}, {1, 0}, {0.35, 1.6}}};
        case '8':
            return {arc(0.5, 0.4, 0.38, 0.4, 0, 360), arc(0.5, 1.17, 0.47, 0.43, 0, 360)};
        case '9':
            return turnedOver(strokesOf('6'));
        default:
            return {};
    }
}

// Projects the point onto the line through a and b, clamps the projection to the segment, and
// measures what remains. A zero-length segment is measured as the point a.
double distanceToSegment(double px, double py, const std::array<double, 2>& a,
                         const std::array<double, 2>& b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0 ? ((px - a[0]) * dx + (py - a[1]) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a[0] + t * dx), py - (a[1] + t * dy));
}

// Taking the distance to each segment gives the strokes round ends and round joints. A polyline
// with a single point has no segment and is never hit.
bool onStroke(const std::vector<Polyline>& strokes, double x, double y) {
    for (const Polyline& stroke : strokes)
        for (std::size_t i = 0; i + 1 < stroke.size(); ++i)
            if (distanceToSegment(x, y, stroke[i], stroke[i + 1]) <= strokeHalfWidth) return true;
    return false;
}

struct Dot {
    double x, y, radius;
};

constexpr double centre = plateSize / 2.0;
constexpr double discRadius = 245;
constexpr double smallestDot = 3.5;
constexpr double largestDot = 10.5;
constexpr double gapBetweenDots = 1.5;

// Dots of random size packed into the disc, larger ones first, none touching.
std::vector<Dot> scatterDots(Draws& draws) {
    // The count is of attempts, not of dots. The largest radius allowed shrinks linearly over the
    // attempts, so large dots are placed early and small ones fill the gaps: at attempt 20000 the
    // limit is 10.5 - 7 × 0.5 = 7. Taking the square root of a uniform draw spreads the centres
    // evenly over the disc's area. Subtracting the radius keeps each dot inside discRadius.
    std::vector<Dot> dots;
    constexpr int attempts = 40000;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const double progress = static_cast<double>(attempt) / attempts;
        const double largest = largestDot - (largestDot - smallestDot) * progress;
        const double radius = draws.uniform(smallestDot, largest);
        const double angle = draws.uniform(0, 2 * std::numbers::pi);
        const double reach = (discRadius - radius) * std::sqrt(draws.uniform(0, 1));
        const Dot dot{centre + reach * std::cos(angle), centre + reach * std::sin(angle), radius};
        // Each attempt is compared with every dot already kept, and needs gapBetweenDots of paper
        // between the two rims.
        const bool free = std::none_of(dots.begin(), dots.end(), [&](const Dot& other) {
            return std::hypot(dot.x - other.x, dot.y - other.y) <
                   dot.radius + other.radius + gapBetweenDots;
        });
        if (free) dots.push_back(dot);
    }
    return dots;
}

// Which digit of the numeral a point of the plate falls on, or -1.
int digitAt(const PlateDesign& design, double x, double y) {
    // Digits sit side by side, centred on the plate. Two digits span (1.45 + 1) × 145 ≈ 355
    // pixels, starting at x ≈ 78.4. The point is mapped into each digit's box in turn, and the
    // first digit whose strokes it touches wins.
    constexpr double scale = 145;     // pixels per unit of the digit box
    constexpr double spacing = 1.45;  // from one digit's left edge to the next's
    const double count = static_cast<double>(design.digits.size());
    const double width = (count - 1) * spacing + 1;
    const double left = centre - width * scale / 2;
    const double top = centre - digitHeight * scale / 2;
    for (std::size_t i = 0; i < design.digits.size(); ++i) {
        const double u = (x - left) / scale - static_cast<double>(i) * spacing;
        const double v = (y - top) / scale;
        if (onStroke(strokesOf(design.digits[i].numeral), u, v)) return static_cast<int>(i);
    }
    return -1;
}

// Background and numeral colours (linear RGB) of one confusion. The numeral
// moves from the background along one cone only, far enough to be plain to a
// normal viewer and still inside the gamut at the brightest jitter.
struct Colours {
    Vec3 background;
    std::vector<Vec3> digits;
};

// Goes to cone space, shifts one cone and comes back, so the result differs from the background in
// that cone's response alone. Index 0 is L and 1 is M, as in the row order of rgbToLms.
Vec3 alongCone(const Vec3& background, int cone, double coneChange) {
    Vec3 lms = times(rgbToLms, background);
    lms[cone] += coneChange;
    return times(lmsToRgb, lms);
}

Colours coloursOf(const PlateDesign& design) {
    // Only the first digit chooses the background. A plate that opens with a demonstration digit
    // gets the demonstration background, and every other plate shares the other one.
    const bool demonstration = design.digits.front().confusion == Confusion::Demonstration;
    Colours colours;
    colours.background = demonstration ? linearOf(236, 170, 90) : linearOf(150, 160, 110);
    for (const Digit& digit : design.digits) {
        // Colours are indexed like design.digits, so plate 175 puts a deutan digit and a protan
        // digit on one background.
        switch (digit.confusion) {
            case Confusion::Demonstration:
                colours.digits.push_back(linearOf(40, 80, 160));
                break;
            case Confusion::Protan:
                colours.digits.push_back(alongCone(colours.background, 0, 5.5));
                break;
            case Confusion::Deutan:
                colours.digits.push_back(alongCone(colours.background, 1, -2.2));
                break;
        }
    }
    return colours;
}

// Each dot's colour scaled by a random factor: the same shade, lighter or
// darker, and still on the same confusion line.
constexpr double darkestJitter = 0.55;
constexpr double lightestJitter = 1.0;

}  // namespace

// Built on the first call and returned by reference afterwards.
const std::vector<PlateDesign>& platesInShowingOrder() {
    static const std::vector<PlateDesign> plates{
        {172, {{'1', Confusion::Demonstration}, {'2', Confusion::Demonstration}}, 172001},
        {170, {{'7', Confusion::Protan}, {'4', Confusion::Protan}}, 170001},
        {173, {{'2', Confusion::Deutan}, {'9', Confusion::Deutan}}, 173001},
        {171, {{'4', Confusion::Protan}, {'5', Confusion::Protan}}, 171001},
        {174, {{'5', Confusion::Deutan}, {'7', Confusion::Deutan}}, 174001},
        {175, {{'3', Confusion::Deutan}, {'6', Confusion::Protan}}, 175001},
    };
    return plates;
}

DrawnPlate drawPlate(const PlateDesign& design) {
    // Jitters are drawn from the same engine after scattering, one per dot in dot order. Any
    // change to the draws in scatterDots therefore changes every dot's jitter as well.
    Draws draws(design.seed);
    const std::vector<Dot> dots = scatterDots(draws);
    const Colours colours = coloursOf(design);
    const QRgb paper = qRgb(250, 247, 240);
    const Vec3 paperLinear = linearOf(250, 247, 240);

    DrawnPlate plate{QImage(plateSize, plateSize, QImage::Format_RGB32),
                     QImage(plateSize, plateSize, QImage::Format_Grayscale8)};
    plate.picture.fill(paper);
    plate.labels.fill(paperLabel);

    // Cover is the share of a 4×4 grid of sample points that falls inside the circle. With 8 of 16
    // the pixel is the mean of dot and paper in linear light, and it is encoded to sRGB
    // afterwards.
    constexpr int samples = 4;  // per pixel side, for the dots' smooth rims
    constexpr double rimWidth = 1.5;
    for (const Dot& dot : dots) {
        const int digit = digitAt(design, dot.x, dot.y);
        const Vec3 base = digit < 0 ? colours.background : colours.digits[digit];
        const double jitter = draws.uniform(darkestJitter, lightestJitter);
        const Vec3 colour{base[0] * jitter, base[1] * jitter, base[2] * jitter};
        // Label 2 is the first digit and 3 the second.
        const auto label =
            static_cast<std::uint8_t>(digit < 0 ? backgroundLabel : firstDigitLabel + digit);

        // The dot's bounding box, clipped to the image in the loops below so that dots near the
        // edge stay inside the scanlines.
        const int x0 = static_cast<int>(std::floor(dot.x - dot.radius));
        const int x1 = static_cast<int>(std::ceil(dot.x + dot.radius));
        const int y0 = static_cast<int>(std::floor(dot.y - dot.radius));
        const int y1 = static_cast<int>(std::ceil(dot.y + dot.radius));
        for (int y = std::max(y0, 0); y <= std::min(y1, plateSize - 1); ++y) {
            auto* line = reinterpret_cast<QRgb*>(plate.picture.scanLine(y));
            std::uint8_t* labelLine = plate.labels.scanLine(y);
            for (int x = std::max(x0, 0); x <= std::min(x1, plateSize - 1); ++x) {
                int inside = 0;
                for (int sy = 0; sy < samples; ++sy)
                    for (int sx = 0; sx < samples; ++sx)
                        if (std::hypot(x + (sx + 0.5) / samples - dot.x,
                                       y + (sy + 0.5) / samples - dot.y) <= dot.radius)
                            ++inside;
                // Pixels of the box that no sample reaches keep what they already had.
                if (inside == 0) continue;
                const double cover = static_cast<double>(inside) / (samples * samples);
                line[x] = qRgb(toSrgb(colour[0] * cover + paperLinear[0] * (1 - cover)),
                               toSrgb(colour[1] * cover + paperLinear[1] * (1 - cover)),
                               toSrgb(colour[2] * cover + paperLinear[2] * (1 - cover)));
                // A pixel is labelled only if its centre lies at least rimWidth inside the rim. A
                // dot of radius 3.5 therefore labels only the pixels within 2.0 of its centre.
                if (std::hypot(x + 0.5 - dot.x, y + 0.5 - dot.y) <= dot.radius - rimWidth)
                    labelLine[x] = label;
            }
        }
    }
    return plate;
}

// The buffer writes into bytes, which are returned by value. When save reports false, the result
// is a failure instead of empty bytes.
Result<QByteArray> encodeJpeg(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPG", jpegQuality))
        return failure("Qt could not write JPEG (is its JPEG image format plug-in installed?)");
    return bytes;
}

}  // namespace quovis::plates
