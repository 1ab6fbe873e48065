#pragma once
// The playback control's modal questions as Qt dialogs owned by the main
// window: message boxes with the player's caption, the enter-name and
// names-conflict dialogs, the choice after a failed save, and the file and
// folder choosers. Each call returns when the expert has answered.

#include <QDialog>
#include <optional>
#include <string>

#include "player/control/PlayerQuestions.h"

class QLineEdit;

namespace quovis {

// "KEV Quovis - enter name": OK or Exit; no close box, Escape does nothing.
class NameDialog : public QDialog {
    Q_OBJECT

public:
    NameDialog(const QString& current, QWidget* parent);
    QString name() const;
    bool exitPressed() const { return exitPressed_; }
    void reject() override {}  // Escape and closing do nothing

private:
    QLineEdit* edit_ = nullptr;
    bool exitPressed_ = false;
};

// "KEV Quovis - names conflict!": overwrite or change the name; no close
// box, Escape does nothing.
class NamesConflictDialog : public QDialog {
    Q_OBJECT

public:
    explicit NamesConflictDialog(QWidget* parent);
    NamesConflictChoice choice() const { return choice_; }
    void reject() override {}

private:
    NamesConflictChoice choice_ = NamesConflictChoice::Overwrite;
};

class QtPlayerQuestions : public PlayerQuestions {
public:
    explicit QtPlayerQuestions(QWidget* owner);

    bool confirm(int messageId, const std::string& text) override;
    void showMessage(int messageId, const std::string& text) override;
    std::optional<std::string> askExpertName(const std::string& current) override;
    NamesConflictChoice askNamesConflict() override;
    ResumeChoice askResume(const std::string& text, const std::string& resumeButton) override;
    SaveFailedChoice askSaveFailed(const std::string& text) override;
    std::optional<std::string> chooseFolder(const std::string& startFolder) override;
    std::optional<std::string> chooseTaskFile() override;

private:
    QWidget* owner_;
};

}  // namespace quovis
