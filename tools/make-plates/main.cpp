// Draws the colour-vision screening plates and writes them, as the program
// ships them, to the folder given (player/resources/plates in the sources).
//   make-plates <folder>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "tools/make-plates/PlateDrawing.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // finds the JPEG image format plug-in
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-plates <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const quovis::plates::PlateDesign& design : quovis::plates::platesInShowingOrder()) {
        const auto bytes = quovis::plates::encodeJpeg(quovis::plates::drawPlate(design).picture);
        if (!bytes) {
            std::fprintf(stderr, "%s\n", bytes.error().c_str());
            return 1;
        }
        QFile file(folder + QStringLiteral("/%1.jpg").arg(design.id));
        if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
