// The colour-vision screening dialog: no way out but answering; the plate
// square and its resize rule; plates drawn stretched into the square, and a
// plate that cannot be decoded leaving an empty square, its answer still
// taken and its identifier logged.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "player/methods/IshiharaTest.h"
#include "player/app/ObjectNames.h"
#include "player/app/ScreeningDialog.h"
#include "tests/support/ScratchFolder.h"

namespace quovis {
namespace {

namespace on = objectNames;

// The plate warnings the dialog logs while a test runs.
std::vector<std::string>* loggedWarnings = nullptr;

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Only the dialog's own: the platform's notices are no concern here.
    if (type == QtWarningMsg && loggedWarnings && text.contains("plate"))
        loggedWarnings->push_back(text.toStdString());
}

class ScreeningDialogTest : public ::testing::Test {
protected:
    ScreeningDialogTest() {
        loggedWarnings = &warnings;
        previousHandler = qInstallMessageHandler(keepWarning);
    }
    ~ScreeningDialogTest() override {
        qInstallMessageHandler(previousHandler);
        loggedWarnings = nullptr;
    }

    // The dialog on screen, its plates read through the given files.
    ScreeningDialog& open(ScreeningDialog::PlateFile plateFile) {
        dialog = std::make_unique<ScreeningDialog>(nullptr, std::move(plateFile));
        dialog->show();
        edit = dialog->findChild<QLineEdit*>(on::screeningEdit);
        next = dialog->findChild<QPushButton*>(on::screeningNextButton);
        EXPECT_NE(edit, nullptr);
        EXPECT_NE(next, nullptr);
        return *dialog;
    }

    // A plate of the fixture's colours: left half red, right half blue.
    QString twoColourPlate() {
        const QString path = QString::fromStdString(folder.file("plate.jpg"));
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
        EXPECT_TRUE(image.save(path, "JPG", 100));
        return path;
    }

    QString missingPlate() const { return QString::fromStdString(folder.file("missing.jpg")); }

    void type(const QString& text, bool enter) {
        QTest::keyClicks(edit, text);
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            QTest::mouseClick(next, Qt::LeftButton);
    }

    testing::ScratchFolder folder{"screening"};
    std::vector<std::string> warnings;
    QtMessageHandler previousHandler = nullptr;
    std::unique_ptr<ScreeningDialog> dialog;
    QLineEdit* edit = nullptr;
    QPushButton* next = nullptr;
};

TEST_F(ScreeningDialogTest, TextsAndTheDefaultButton) {
    ScreeningDialog& d = open([this](int) { return missingPlate(); });
    EXPECT_EQ(d.windowTitle(), "Ishihara test for color blindeness");
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(next->text(), "Next >");
    EXPECT_TRUE(next->isDefault());
    auto* text = d.findChild<QWidget*>(on::screeningText);
    auto* label = d.findChild<QWidget*>(on::screeningLabel);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(text->property("text").toString(),
              "Please, write in the box below number that you see on the screen.");
    EXPECT_EQ(label->property("text").toString(), "Number that you see:");
}

TEST_F(ScreeningDialogTest, SixAnswersTypedDigitsOnlyAndNoOtherWayOut) {
    ScreeningDialog& d = open([this](int) { return missingPlate(); });
    type("12", true);
    type("", true);  // an empty box is 0
    EXPECT_EQ(d.answers(), (std::vector<int>{12, 0}));
    EXPECT_TRUE(edit->text().isEmpty());

    // Escape and closing leave the dialog on the third plate.
    QTest::keyClick(edit, Qt::Key_Escape);
    d.close();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.plateIndex(), 2);
    EXPECT_EQ(d.result(), QDialog::Rejected);  // not finished either

    type("a5-b", false);  // only the digit gets into the box
    type("42", true);
    type("7", false);
    EXPECT_TRUE(d.isVisible());
    type("3", true);
    EXPECT_EQ(d.answers(), (std::vector<int>{12, 0, 5, 42, 7, 3}));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(ScreeningDialogTest, PlateSquareOnOpeningAndAfterASizeChange) {
    const QString plate = twoColourPlate();
    ScreeningDialog& d = open([&](int) { return plate; });
    // 312 x 247 dialog units; the square's half side is (2 x 401 / 3) / 2.
    ASSERT_EQ(d.size(), QSize(468, 401));
    EXPECT_EQ(d.plateSquare(), QRect(QPoint(101, 67), QSize(266, 266)));

    // The plate fills the square, stretched; outside it the dialog shows.
    const QColor background = d.palette().color(QPalette::Window);
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) <
               60;
    };
    QImage shown = d.grab().toImage();
    EXPECT_TRUE(near(shown.pixelColor(103, 200), Qt::red));
    EXPECT_TRUE(near(shown.pixelColor(364, 200), Qt::blue));
    EXPECT_TRUE(near(shown.pixelColor(180, 69), Qt::red));
    EXPECT_TRUE(near(shown.pixelColor(180, 330), Qt::red));
    EXPECT_EQ(shown.pixelColor(99, 200), background);
    EXPECT_EQ(shown.pixelColor(368, 200), background);
    EXPECT_EQ(shown.pixelColor(234, 65), background);

    // Smaller, though still as wide as its title.
    d.resize(400, 200);
    EXPECT_EQ(d.plateSquare(), QRect(QPoint(160, 60), QSize(80, 80)));
    shown = d.grab().toImage();
    EXPECT_TRUE(near(shown.pixelColor(162, 100), Qt::red));
    EXPECT_TRUE(near(shown.pixelColor(237, 100), Qt::blue));
    EXPECT_EQ(shown.pixelColor(158, 100), background);
    EXPECT_EQ(shown.pixelColor(241, 100), background);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ScreeningDialogTest, APlateThatCannotBeDecodedLeavesAnEmptySquareAndIsLogged) {
    // The second plate is missing, the third is not a JPEG at all.
    const QString good = twoColourPlate();
    const QString notJpeg = QString::fromStdString(folder.file("broken.jpg"));
    {
        QFile file(notJpeg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    ScreeningDialog& d = open([&](int id) {
        return id == 170 ? missingPlate() : id == 173 ? notJpeg : good;
    });
    const QColor background = d.palette().color(QPalette::Window);
    const QPoint centre = d.plateSquare().center();
    EXPECT_NE(d.grab().toImage().pixelColor(centre), background);

    type("8", true);
    EXPECT_EQ(d.grab().toImage().pixelColor(centre), background);
    d.grab();  // painted again: logged once
    type("6", true);
    EXPECT_EQ(d.grab().toImage().pixelColor(centre), background);
    type("", true);
    EXPECT_NE(d.grab().toImage().pixelColor(centre), background);

    EXPECT_EQ(d.answers(), (std::vector<int>{8, 6, 0}));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("170"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("173"), std::string::npos) << warnings[1];
}

TEST_F(ScreeningDialogTest, TheShippedPlatesAreDecodedAndDrawn) {
    ScreeningDialog& d = open(ScreeningDialog::plateResource);
    const QColor background = d.palette().color(QPalette::Window);
    for (int plate : IshiharaTest::plates) {
        EXPECT_FALSE(QImage(ScreeningDialog::plateResource(plate), "JPG").isNull()) << plate;
        const QImage shown = d.grab().toImage();
        EXPECT_NE(shown.pixelColor(d.plateSquare().center()), background) << plate;
        type("1", true);
    }
    EXPECT_EQ(d.answers(), std::vector<int>(6, 1));
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace quovis
