#pragma once
// The task manager's one window: the five steps of building a task.

#include <QMainWindow>

namespace quovis {

class TaskManagerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TaskManagerWindow(QWidget* parent = nullptr);
};

}  // namespace quovis
