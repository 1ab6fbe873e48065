#pragma once
// A private X server for the tests that need what only a real window system
// does (key auto-repeat, focus without a window manager, what is really on
// the screen): an Xvfb of the test's own, with or without a window manager,
// and input sent through the XTest extension as a keyboard and mouse would.

#include <QImage>
#include <QPoint>
#include <string>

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
    // Auto-repeat on, starting after delay and repeating every interval (ms).
    void setAutoRepeat(int delayMs, int intervalMs);
    // The whole screen as the server shows it.
    QImage grabScreen();

private:
    struct Connection;
    Connection* x_;
};

}  // namespace quovis::testing
