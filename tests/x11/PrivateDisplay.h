#pragma once
// A private X server for the tests that need what only a real window system
// does (key auto-repeat, focus without a window manager, what is really on
// the screen): an Xvfb of the test's own, with or without a window manager,
// and input sent through the XTest extension as a keyboard and mouse would.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <string>
#include <vector>

namespace quovis::testing {

// Starts Xvfb on a free display of the given size and, when asked, openbox on
// it; sets DISPLAY for this process. Returns an empty string, or what failed.
std::string startPrivateDisplay(int width, int height, bool windowManager);
// Ends the window manager and the server started above.
void stopPrivateDisplay();
bool privateDisplayHasWindowManager();

// Keyboard and mouse on the private display, on a connection of their own.
// Each call is flushed to the server before it returns.
class XInput {
public:
    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    // Key names as X names them: "Left", "space", "Return", "Control_L", "F1".
    void keyDown(const char* name);
    void keyUp(const char* name);
    // Down and up, with the named modifier held (or none).
    void tap(const char* name, const char* modifier = nullptr);
    void type(const std::string& text);
    void click(QPoint global);
    // The pointer moved to a place on the screen; its first button down, up.
    void moveTo(QPoint global);
    void buttonDown();
    void buttonUp();
    // The viewable window of that title (WM_NAME), however deep a window
    // manager has put it; 0 while there is none.
    unsigned long findWindow(const std::string& title);
    // Where a window is on the screen; empty once it has gone.
    QRect placeOnScreen(unsigned long window);
    // Whether a client owns the named selection ("XdndSelection" while a
    // drag is under way).
    bool selectionOwned(const char* name);
    // Auto-repeat on, starting after delay and repeating every interval (ms).
    void setAutoRepeat(int delayMs, int intervalMs);
    // The whole screen as the server shows it.
    QImage grabScreen();
    // A rectangle of the screen, read in one request: the server shows no
    // change half made in it.
    QImage grabArea(const QRect& area);

private:
    struct Connection;
    Connection* x_;
};

// A program run beside the test on the private display (its output thrown
// away); ended when this goes if it has not ended by itself.
class ChildProgram {
public:
    // The arguments are bytes, handed over as they are.
    explicit ChildProgram(const std::vector<std::string>& arguments);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Whether it has ended (never blocks).
    bool ended();
    // Its exit code once ended; -1 when a signal ended it or it never started.
    int exitCode() const { return pid_ > 0 ? exitCode_ : -1; }

private:
    int pid_;
    int exitCode_ = -2;  // -2 while it runs
};

}  // namespace quovis::testing
