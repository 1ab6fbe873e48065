#include "taskmanager/app/TaskManagerWindow.h"

namespace quovis {

TaskManagerWindow::TaskManagerWindow(QWidget* parent) : QMainWindow(parent) {}

}  // namespace quovis
