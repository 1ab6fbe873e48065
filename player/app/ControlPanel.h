#pragma once
// The control panel at the bottom of the main window: the status fields, the
// five buttons, the progress bar and the reminder of the hot keys. Its
// buttons never take the keyboard focus, so every key reaches the main
// window. It only shows what it is given and reports clicks.

#include <QWidget>

class QGroupBox;
class QLabel;
class QProgressBar;
class QToolButton;

namespace quovis {

class ControlPanel : public QWidget {
    Q_OBJECT

public:
    explicit ControlPanel(QWidget* parent = nullptr);

    QLabel* statusText() const { return statusText_; }
    QLabel* expertText() const { return expertText_; }
    QLabel* taskNameText() const { return taskNameText_; }
    QLabel* testNumberText() const { return testNumberText_; }
    QToolButton* backButton() const { return backButton_; }
    QToolButton* playButton() const { return playButton_; }
    QToolButton* pauseButton() const { return pauseButton_; }
    QToolButton* restartSequenceButton() const { return restartSequenceButton_; }
    QToolButton* restartTaskButton() const { return restartTaskButton_; }
    QProgressBar* progressBar() const { return progressBar_; }
    QGroupBox* hotKeysGroup() const { return hotKeysGroup_; }
    // The label pairs of the hot-key reminder, enabled by the keys they name.
    void setVoteLabelsEnabled(bool on);
    void setPlayPauseLabelsEnabled(bool on);
    void setRewindLabelsEnabled(bool on);

signals:
    void backClicked();
    void playClicked();
    void pauseClicked();
    void restartSequenceClicked();
    void restartTaskClicked();

protected:
    // A click on the panel is the panel's own; it never toggles play.
    void mousePressEvent(QMouseEvent* event) override;

private:
    QToolButton* makeButton(const char* name, const char* icon, int tooltipId);

    QLabel* statusText_ = nullptr;
    QLabel* expertText_ = nullptr;
    QLabel* taskNameText_ = nullptr;
    QLabel* testNumberText_ = nullptr;
    QToolButton* backButton_ = nullptr;
    QToolButton* playButton_ = nullptr;
    QToolButton* pauseButton_ = nullptr;
    QToolButton* restartSequenceButton_ = nullptr;
    QToolButton* restartTaskButton_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QGroupBox* hotKeysGroup_ = nullptr;
    QLabel* voteLabels_[4] = {};
    QLabel* playPauseLabels_[2] = {};
    QLabel* rewindLabels_[4] = {};
};

}  // namespace quovis
