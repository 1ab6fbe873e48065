#include "desktop/DisplayCheck.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace quovis {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// The one check in progress. Only the main thread makes the application
// object, before any other thread of the program exists, so the handler and
// this state are touched by that thread alone.
const char* checkingProgram = nullptr;
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage>* heldMessages = nullptr;

void printNoDisplay(const char* program) {
    std::fprintf(stderr, "%s: needs a display; see --help for the command-line uses\n", program);
    std::fflush(stderr);
}

void replay(QtMessageHandler handler, const HeldMessage& m) {
    const QMessageLogContext context(m.file.isEmpty() ? nullptr : m.file.constData(), m.line,
                                     m.function.isEmpty() ? nullptr : m.function.constData(),
                                     m.category.isEmpty() ? nullptr : m.category.constData());
    handler(m.type, context, m.text);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // The platform plugin could not start: no display it can reach. The
        // warnings that led there (which display failed) are the page of
        // noise the one line replaces.
        if (text.contains(QStringLiteral("platform plugin"))) {
            printNoDisplay(checkingProgram);
            std::_Exit(kNoDisplayExitCode);
        }
        // Any other fatal message ends the process as Qt would, with what
        // led to it.
        for (const HeldMessage& m : *heldMessages) replay(previousHandler, m);
        previousHandler(type, context, text);
        std::abort();
    }
    heldMessages->push_back(HeldMessage{type, QByteArray(context.file), context.line,
                                        QByteArray(context.function), QByteArray(context.category),
                                        text});
}

bool nonEmpty(const char* variable) {
    return !qEnvironmentVariableIsEmpty(variable);
}

}  // namespace

DisplayCheck::DisplayCheck(const char* program) : program_(program) {}

DisplayCheck::~DisplayCheck() {
    made();
}

bool DisplayCheck::environmentNamesDisplay() {
    // A platform chosen by name (offscreen, vnc, xcb on a display given by
    // other means) is left to the plugin to judge.
    return nonEmpty("QT_QPA_PLATFORM") || nonEmpty("DISPLAY") || nonEmpty("WAYLAND_DISPLAY");
}

bool DisplayCheck::displayNamed() {
    if (!environmentNamesDisplay()) {
        printNoDisplay(program_);
        return false;
    }
    if (!held_) {
        held_ = true;
        checkingProgram = program_;
        heldMessages = new std::vector<HeldMessage>;
        previousHandler = qInstallMessageHandler(holdMessage);
    }
    return true;
}

void DisplayCheck::made() {
    if (!held_) return;
    held_ = false;
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& m : *heldMessages) replay(previousHandler, m);
    delete heldMessages;
    heldMessages = nullptr;
    checkingProgram = nullptr;
    previousHandler = nullptr;
}

}  // namespace quovis
