/*
 * Carries out the Help menu's actions. showHelp shows the help window and falls back to an error
 * box only when that fails. showAbout builds a modal dialog on the stack: the owner's icon beside
 * a title and a version label, the homepage button on the left and Ok on the right. The address
 * actions pass build-time macros to QDesktopServices, which opens them with the desktop's default
 * handler. The #error check stops a build that does not define all three macros.
 */
#include "taskmanager/app/HelpAbout.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "desktop/HelpWindow.h"
#include "taskmanager/app/EditorMessages.h"

#if !defined(QUOVIS_HOMEPAGE_URL) || !defined(QUOVIS_METHODS_URL) || \
    !defined(QUOVIS_FEEDBACK_ADDRESS)
#error "The build passes QUOVIS_HOMEPAGE_URL, QUOVIS_METHODS_URL and QUOVIS_FEEDBACK_ADDRESS"
#endif

namespace quovis {

namespace {

// The bool that openUrl returns is ignored, so an address the desktop cannot open fails without a
// message.
void openAddress(const QString& address) {
    QDesktopServices::openUrl(QUrl(address));
}

}  // namespace

void showHelp(QWidget* owner) {
    // The empty caption makes showEditorMessage use the program's title.
    if (!showHelpWindow(owner)) {
        showEditorMessage(owner, QStringLiteral("Help file not found!"), {}, QMessageBox::Critical);
    }
}

void showAbout(QWidget* owner) {
    QDialog box(owner);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setWindowTitle(QStringLiteral("KEV Quovis ver. 1.0 - About"));

    auto* title = new QLabel(QStringLiteral("KEV Quovis Tool - task manager"), &box);
    title->setObjectName(QStringLiteral("aboutTitle"));
    title->setTextFormat(Qt::PlainText);
    auto* version = new QLabel(QStringLiteral("Version:                1.0"), &box);
    version->setObjectName(QStringLiteral("aboutVersion"));
    version->setTextFormat(Qt::PlainText);

    auto* ok = new QPushButton(QStringLiteral("Ok"), &box);
    ok->setObjectName(QStringLiteral("aboutOk"));
    // Ok is the default button, so Return closes the box. Turning autoDefault off on the homepage
    // button keeps it from taking Return when it has the focus.
    ok->setDefault(true);
    auto* homepage = new QPushButton(QStringLiteral("Go to tool homepage"), &box);
    homepage->setObjectName(QStringLiteral("aboutHomepage"));
    homepage->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    // Opening the homepage leaves the about box open.
    QObject::connect(homepage, &QPushButton::clicked, &box, [] { openHomepage(); });

    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(version);
    auto* top = new QHBoxLayout;
    // The program's own icon, when it has one.
    const QIcon icon = owner ? owner->windowIcon() : QApplication::windowIcon();
    if (!icon.isNull()) {
        auto* picture = new QLabel(&box);
        picture->setObjectName(QStringLiteral("aboutIcon"));
        picture->setPixmap(icon.pixmap(32, 32));
        // Top alignment keeps the 32x32 picture level with the title instead of centred beside the
        // two labels.
        top->addWidget(picture, 0, Qt::AlignTop);
    }
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(homepage);
    // The stretch pushes the homepage button to the left edge and Ok to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(top);
    // When the box grows, the extra height goes to this stretch, which keeps the buttons at the
    // bottom.
    layout->addStretch(1);
    layout->addLayout(buttons);

    box.setModal(true);
    // exec blocks until the box is closed. The labels, buttons and layouts belong to the stack
    // dialog and are destroyed with it when the function returns.
    box.exec();
}

void openHomepage() {
    openAddress(QString::fromUtf8(QUOVIS_HOMEPAGE_URL));
}

void openMethodsInfo() {
    openAddress(QString::fromUtf8(QUOVIS_METHODS_URL));
}

void sendFeedback() {
    // The mailto: scheme sends the address to the default mail program as the recipient.
    openAddress(QStringLiteral("mailto:") + QString::fromUtf8(QUOVIS_FEEDBACK_ADDRESS));
}

}  // namespace quovis
