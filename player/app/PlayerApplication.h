#pragma once
// The player's QApplication: it catches every exception that reaches the
// event loop, so that one failing operation abandons the task instead of
// ending the program, and shows every dialog at least as wide as its title.

#include <QApplication>
#include <functional>

namespace quovis {

class PlayerApplication : public QApplication {
    Q_OBJECT

public:
    PlayerApplication(int& argc, char** argv);

    // Delivers the event; an exception out of it is handed to the handler
    // (or, without one, written to standard error) and the loop goes on.
    bool notify(QObject* receiver, QEvent* event) override;

    // Called on the user-interface thread after an exception was caught.
    void setExceptionHandler(std::function<void()> handler) { handler_ = std::move(handler); }

private:
    std::function<void()> handler_;
};

}  // namespace quovis
