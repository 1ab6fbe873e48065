#pragma once
// Drawing of the colour-vision screening plates. The tool that writes the
// shipped JPEG files and the test that checks them both use this code, so the
// test knows which dot belongs to which numeral without reading it back from
// the picture.

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Result.h"

namespace quovis::plates {

// Along which cone the numeral's dots differ from the background's. A protan
// viewer lacks the long-wave (L) cones and a deutan viewer the middle-wave (M)
// cones, so a change in that cone alone is lost to them; a demonstration
// numeral differs in lightness and blue as well, and everyone reads it.
enum class Confusion { Protan, Deutan, Demonstration };

struct Digit {
    char numeral = '0';
    Confusion confusion = Confusion::Demonstration;
};

struct PlateDesign {
    int id = 0;  // the plate's name in the program's resources
    std::vector<Digit> digits;
    std::uint32_t seed = 0;
};

// The six plates in the order the screening shows them.
const std::vector<PlateDesign>& platesInShowingOrder();

inline constexpr int plateSize = 512;
inline constexpr int jpegQuality = 90;

// Values of DrawnPlate::labels: paper, a background dot, or a dot of the digit
// at index (label - firstDigitLabel) of the design.
inline constexpr std::uint8_t paperLabel = 0;
inline constexpr std::uint8_t backgroundLabel = 1;
inline constexpr std::uint8_t firstDigitLabel = 2;

struct DrawnPlate {
    QImage picture;  // RGB32, plateSize square
    // Grayscale8, same size: the label of each pixel well inside a dot (a dot's
    // rim, where it blends into the paper, is paperLabel).
    QImage labels;
};

DrawnPlate drawPlate(const PlateDesign& design);

// The picture as the JPEG bytes the program ships.
Result<QByteArray> encodeJpeg(const QImage& picture);

}  // namespace quovis::plates
