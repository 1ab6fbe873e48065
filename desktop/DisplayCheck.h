#pragma once
// Whether a program's window can open at all, found before its application
// object is made: without a display Qt's platform plugin ends the process
// with an abort and a page about plugins, where a user wants one line saying
// what to do instead.
//
// Two steps. An environment that names no display at all (no DISPLAY, no
// WAYLAND_DISPLAY and no QT_QPA_PLATFORM choosing a platform) is refused
// before Qt is touched. A display that is named but cannot be reached (an X
// server that is gone) is only found by the plugin itself: while the
// application object is made, Qt's messages are held back, and the fatal one
// the plugin ends with is turned into the same line and exit code instead of
// an abort. Messages held back are passed on once the application exists.

namespace quovis {

// The exit code of a window program started without a display.
inline constexpr int kNoDisplayExitCode = 2;

class DisplayCheck {
public:
    // program names the messages: "<program>: needs a display; ...".
    explicit DisplayCheck(const char* program);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // False when the environment names no display; the line is printed
    // already and the caller exits with kNoDisplayExitCode. When true, the
    // caller makes its application object next and then calls made().
    bool displayNamed();
    // The application object exists: Qt's messages go their usual way again.
    void made();

    // Whether this environment names a display, by its variables alone.
    static bool environmentNamesDisplay();

private:
    const char* program_;
    bool held_ = false;  // Qt's messages are held back until made()
};

}  // namespace quovis
