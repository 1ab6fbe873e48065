#include "tests/x11/PrivateDisplay.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quovis::testing {

namespace {

pid_t serverPid = -1;
pid_t managerPid = -1;

pid_t spawn(const std::vector<std::string>& arguments, int keepFd = -1) {
    // Made before the fork: the test's other threads may hold the allocator's
    // lock when it happens, and the child must not wait on it.
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // The child ends with the test, even one killed for running too long,
    // so no server outlives its test.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The child: quiet, and only the descriptor it is meant to write to.
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
    execvp(argv[0], argv.data());
    _exit(127);
}

void end(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Polls a condition about the server; false when it did not come within a
// minute (a broken set-up, not a slow machine).
template <class Condition>
bool pollFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool managerRunning(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &items, &after, &data);
    const bool running = status == Success && type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return running;
}

// Whether the window manager takes a new window into a frame of its own.
// Openbox announces itself before it has finished starting and drops a map
// request that comes in between, leaving that window unmapped for good; so a
// probe window is mapped again each time this is asked until it is framed,
// and then goes.
bool managesWindows(Display* display, Window& probe) {
    if (probe == None) {
        probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        // Never given the keyboard, so that its going moves no focus.
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = False;
        XSetWMHints(display, probe, &hints);
    }
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, probe, &root, &parent, &children, &count);
    if (children) XFree(children);
    const bool framed = parent != root;
    if (framed) {
        XDestroyWindow(display, probe);
        probe = None;
    } else {
        XMapWindow(display, probe);
    }
    XSync(display, False);
    return framed;
}

}  // namespace

std::string startPrivateDisplay(int width, int height, bool windowManager) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "no pipe for the display number";
    serverPid = spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                       std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                       "tcp", "-noreset"},
                      pipeFds[1]);
    close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (number.empty()) {
        end(serverPid);
        return "Xvfb did not start";
    }
    const std::string name = ":" + number;
    setenv("DISPLAY", name.c_str(), 1);
    if (!windowManager) return {};

    managerPid = spawn({"openbox", "--sm-disable"});
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return "cannot open " + name;
    Window probe = None;
    const bool running = pollFor([&] { return managerRunning(display); }) &&
                         pollFor([&] { return managesWindows(display, probe); });
    XCloseDisplay(display);
    return running ? std::string() : "openbox did not start";
}

void stopPrivateDisplay() {
    end(managerPid);
    end(serverPid);
}

bool privateDisplayHasWindowManager() {
    return managerPid > 0;
}

struct XInput::Connection {
    Display* display = nullptr;
};

XInput::XInput() : x_(new Connection) {
    x_->display = XOpenDisplay(nullptr);
    if (!x_->display) throw std::runtime_error("no X display for the test's input");
}

XInput::~XInput() {
    XCloseDisplay(x_->display);
    delete x_;
}

namespace {

void sendKey(Display* display, const char* name, bool down) {
    const KeySym symbol = XStringToKeysym(name);
    if (symbol == NoSymbol) throw std::runtime_error(std::string("no key named ") + name);
    // A press a millisecond after whatever came before: a person cannot
    // release and press a key within one, and a release and a press with one
    // time stamp is how X sends auto-repeat.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False,
                      down ? 1 : CurrentTime);
    XSync(display, False);
}

}  // namespace

void XInput::keyDown(const char* name) {
    sendKey(x_->display, name, true);
}

void XInput::keyUp(const char* name) {
    sendKey(x_->display, name, false);
}

void XInput::tap(const char* name, const char* modifier) {
    if (modifier) keyDown(modifier);
    keyDown(name);
    keyUp(name);
    if (modifier) keyUp(modifier);
}

void XInput::type(const std::string& text) {
    for (char c : text) {
        const std::string name(1, c);
        tap(name.c_str());
    }
}

void XInput::click(QPoint global) {
    XTestFakeMotionEvent(x_->display, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(x_->display, 1, True, CurrentTime);
    XTestFakeButtonEvent(x_->display, 1, False, CurrentTime);
    XSync(x_->display, False);
}

void XInput::setAutoRepeat(int delayMs, int intervalMs) {
    XAutoRepeatOn(x_->display);
    XkbSetAutoRepeatRate(x_->display, XkbUseCoreKbd, unsigned(delayMs), unsigned(intervalMs));
    XSync(x_->display, False);
}

void XInput::moveTo(QPoint global) {
    XTestFakeMotionEvent(x_->display, -1, global.x(), global.y(), CurrentTime);
    XSync(x_->display, False);
}

void XInput::buttonDown() {
    XTestFakeButtonEvent(x_->display, 1, True, CurrentTime);
    XSync(x_->display, False);
}

void XInput::buttonUp() {
    XTestFakeButtonEvent(x_->display, 1, False, CurrentTime);
    XSync(x_->display, False);
}

namespace {

// Windows come and go while the tree is walked; an error about one that has
// gone is an answer ("not there"), not a reason to end the test program.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

Window findViewable(Display* display, Window window, const std::string& title) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return None;
    char* name = nullptr;
    const bool named = XFetchName(display, window, &name) && name && title == name;
    if (name) XFree(name);
    if (named) return window;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return None;
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; ++i)
        found = findViewable(display, children[i], title);
    if (children) XFree(children);
    return found;
}

}  // namespace

unsigned long XInput::findWindow(const std::string& title) {
    const auto previous = XSetErrorHandler(ignoreError);
    const Window found = findViewable(x_->display, DefaultRootWindow(x_->display), title);
    XSync(x_->display, False);
    XSetErrorHandler(previous);
    return found;
}

QRect XInput::placeOnScreen(unsigned long window) {
    const auto previous = XSetErrorHandler(ignoreError);
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    Window child = None;
    QRect place;
    if (XGetWindowAttributes(x_->display, window, &attributes) &&
        XTranslateCoordinates(x_->display, window, DefaultRootWindow(x_->display), 0, 0, &x, &y,
                              &child))
        place = QRect(x, y, attributes.width, attributes.height);
    XSync(x_->display, False);
    XSetErrorHandler(previous);
    return place;
}

bool XInput::selectionOwned(const char* name) {
    return XGetSelectionOwner(x_->display, XInternAtom(x_->display, name, False)) != None;
}

ChildProgram::ChildProgram(const std::vector<std::string>& arguments) : pid_(spawn(arguments)) {}

ChildProgram::~ChildProgram() {
    if (!ended()) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

bool ChildProgram::ended() {
    if (pid_ <= 0 || exitCode_ != -2) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

QImage XInput::grabScreen() {
    XWindowAttributes attributes{};
    XGetWindowAttributes(x_->display, DefaultRootWindow(x_->display), &attributes);
    return grabArea(QRect(0, 0, attributes.width, attributes.height));
}

QImage XInput::grabArea(const QRect& area) {
    Display* display = x_->display;
    const Window root = DefaultRootWindow(display);
    XImage* image = XGetImage(display, root, area.x(), area.y(), unsigned(area.width()),
                              unsigned(area.height()), AllPlanes, ZPixmap);
    if (!image) return {};
    QImage screen(area.width(), area.height(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(screen.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            line[x] = qRgb(int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff), int(pixel & 0xff));
        }
    }
    XDestroyImage(image);
    return screen;
}

}  // namespace quovis::testing
