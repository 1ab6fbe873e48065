/*
 * Builds the main window's widgets and menu and translates input into its signals. The constructor
 * lays out the video area over the control panel, creates the panels, video windows and strips as
 * unmanaged children of the video area, forwards the control panel's and video windows' signals,
 * and adds the session screen. An event filter reports the video area's resizes. Key, mouse, close
 * and state-change handlers emit signals, consult the close guard, or put the window back to
 * maximised.
 */
#include "player/app/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "desktop/HelpWindow.h"
#include "player/app/ControlPanel.h"
#include "player/app/ObjectNames.h"
#include "player/app/Panels.h"
#include "player/app/SessionScreenWidget.h"
#include "player/app/TableTextQt.h"
#include "player/app/VideoWindow.h"
#include "player/methods/StringTable.h"

// The icons are compiled into this library; a static library's resources are
// registered by hand.
static void initResources() {
    // It is called from a function outside any namespace because the macro cannot be used inside
    // one.
    Q_INIT_RESOURCE(player);
}

namespace quovis {

namespace on = objectNames;

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    initResources();
    setObjectName(on::mainWindow);
    setWindowTitle(qtTableText(IdPlayerCaption));
    setWindowIcon(QIcon(":/icons/player.png"));
    // Strong focus lets the window itself hold the keyboard focus, so the keys handled in
    // keyPressEvent reach it.
    setFocusPolicy(Qt::StrongFocus);

    auto* central = new QWidget(this);
    videoArea_ = new QWidget(central);
    videoArea_->setObjectName(on::videoArea);
    videoArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    videoArea_->installEventFilter(this);
    controlPanel_ = new ControlPanel(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(videoArea_, 1);
    // Stretch 1 against 0 gives the video area all the spare height; the panel keeps its own size,
    // centred at the bottom.
    layout->addWidget(controlPanel_, 0, Qt::AlignHCenter | Qt::AlignBottom);
    setCentralWidget(central);

    // These are children of the video area but in none of its layouts, so they keep whatever
    // geometry they are given later.
    hintPanel_ = new HintPanel(videoArea_);
    instructionPanel_ = new InstructionPanel(videoArea_);
    videoWindows_[0] =
        new VideoWindow(on::firstVideoWindow, qtTableText(IdFirstWindowTitle), videoArea_);
    videoWindows_[1] =
        new VideoWindow(on::secondVideoWindow, qtTableText(IdSecondWindowTitle), videoArea_);
    captions_[0] = new CaptionStrip(on::leftCaption, videoArea_);
    captions_[1] = new CaptionStrip(on::rightCaption, videoArea_);
    flashStrips_[0] = new VoteFlashStrip(on::leftFlash, videoArea_);
    flashStrips_[1] = new VoteFlashStrip(on::rightFlash, videoArea_);
    for (VideoWindow* window : videoWindows_)
        connect(window, &VideoWindow::clicked, this, &MainWindow::togglePlayRequested);

    connect(controlPanel_, &ControlPanel::backClicked, this, &MainWindow::backRequested);
    connect(controlPanel_, &ControlPanel::playClicked, this, &MainWindow::playRequested);
    connect(controlPanel_, &ControlPanel::pauseClicked, this, &MainWindow::pauseRequested);
    connect(controlPanel_, &ControlPanel::restartSequenceClicked, this,
            &MainWindow::restartSequenceRequested);
    connect(controlPanel_, &ControlPanel::restartTaskClicked, this,
            &MainWindow::restartTaskRequested);

    buildMenu();

    // Created last, as a child of the window itself rather than of the video area.
    sessionScreen_ = new SessionScreenWidget(this);
    connect(sessionScreen_, &SessionScreenWidget::continueClicked, this,
            &MainWindow::continueRequested);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenu() {
    QMenu* file = menuBar()->addMenu(qtTableText(IdMenuFile));
    file->setObjectName(on::fileMenu);
    // The text after a tab is what the menu shows as the shortcut.
    openTaskAction_ = file->addAction(qtTableText(IdMenuOpenTask));
    openTaskAction_->setObjectName(on::openTaskAction);
    openTaskAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    restartTaskAction_ = file->addAction(qtTableText(IdMenuRestartTask));
    restartTaskAction_->setObjectName(on::restartTaskAction);
    restartTaskAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    quitTaskAction_ = file->addAction(qtTableText(IdMenuQuitTask));
    quitTaskAction_->setObjectName(on::quitTaskAction);
    QAction* exit = file->addAction(qtTableText(IdMenuExit));
    exit->setObjectName(on::exitAction);
    connect(openTaskAction_, &QAction::triggered, this, &MainWindow::openTaskRequested);
    connect(restartTaskAction_, &QAction::triggered, this, &MainWindow::restartTaskRequested);
    connect(quitTaskAction_, &QAction::triggered, this, &MainWindow::quitTaskRequested);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    // Restart sequence has a key but no menu item.
    auto* restartSequence = new QAction(this);
    restartSequence->setObjectName(on::restartSequenceAction);
    restartSequence->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // Window context: the key works wherever the focus is in this window, although the action sits
    // in no menu.
    restartSequence->setShortcutContext(Qt::WindowShortcut);
    addAction(restartSequence);
    connect(restartSequence, &QAction::triggered, this, &MainWindow::restartSequenceRequested);

    // F1 shows the help document in a window of the player; like Restart
    // sequence it has no menu item.
    auto* help = new QAction(this);
    help->setObjectName(on::helpAction);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    addAction(help);
    connect(help, &QAction::triggered, this, [this] {
        // A false result from showHelpWindow is shown as a critical message box titled with the
        // window's caption.
        if (!showHelpWindow(this))
            QMessageBox::critical(this, windowTitle(), QStringLiteral("Help file not found!"));
    });
}

void MainWindow::showOnWholeScreen() {
    const QScreen* screen = this->screen();
    // The available area is set only when the window is not already maximised, so a maximised
    // window is not resized before showMaximized.
    if (screen && !(windowState() & Qt::WindowMaximized)) setGeometry(screen->availableGeometry());
    showMaximized();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Modified keys, such as Ctrl+T, are left to the base class.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Left && key != Qt::Key_Right &&
        key != Qt::Key_Backspace && key != Qt::Key_Tab) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // Accepted before the repeat check, so even a flagged repeat of these keys is consumed here.
    event->accept();
    // Repeats the platform flags are ignored here too, for a window used
    // without the application's guard.
    if (event->isAutoRepeat()) return;
    switch (key) {
        case Qt::Key_Space:
            emit togglePlayRequested();
            break;
        case Qt::Key_Left:
            emit voteRequested(0, event->timestamp());
            break;
        case Qt::Key_Right:
            emit voteRequested(1, event->timestamp());
            break;
        case Qt::Key_Backspace:
            emit backRequested();
            break;
        case Qt::Key_Tab:
            emit switchRequested();
            break;
    }
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    // Only the left button toggles play; other buttons go to the base class.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit togglePlayRequested();
        return;
    }
    QMainWindow::mousePressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open; the guard is asked on every close, including the
    // one from the Exit item.
    if (mayClose_ && !mayClose_()) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
    // The base handles the change first; a restore or un-maximise then queues showOnWholeScreen,
    // so the maximising runs after this state change has been handled rather than inside it.
    QMainWindow::changeEvent(event);
    // Restored from minimised, or un-maximised by the window manager: back to
    // maximised.
    if (event->type() == QEvent::WindowStateChange && isVisible() &&
        !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        QMetaObject::invokeMethod(this, &MainWindow::showOnWholeScreen, Qt::QueuedConnection);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on after the signal, so the resize still reaches the video area.
    if (watched == videoArea_ && event->type() == QEvent::Resize) emit videoAreaResized();
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::focusNextPrevChild(bool) {
    // Returning false stops Tab from moving the focus and lets it reach keyPressEvent as a key
    // press.
    return false;
}

}  // namespace quovis
