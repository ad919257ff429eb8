#pragma once
// The message window through which every notice reaches the user. It beeps
// whenever it becomes active; its OK button opens the update page while the
// update notice is shown; closing it by any means clears its text.

#include "shell/Presenter.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace nodrava::shell {

class frmMessage : public QDialog, public Activatable {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* parent = nullptr);

    QLabel* lblInfo() const { return lblInfo_; }
    QPushButton* bntOK() const { return bntOK_; }

    // The message as handed over, line breaks as given (the label shows them
    // as lines).
    const QString& message() const { return message_; }
    // Sets the caption of lblInfo and sizes the label to its text as an
    // auto-sizing label does: without word wrap it grows sideways and breaks
    // only at line breaks; with it, it keeps its width and grows downwards.
    void setMessage(const QString& text, bool wordWrap);
    // Width and word wrap changed after the text was set: resize to fit again.
    void fitLabel(bool wordWrap);

    void Form_Activate() override;

public slots:
    void bntOK_Click();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void Form_QueryUnload();

    QLabel* lblInfo_;
    QPushButton* bntOK_;
    QString message_;
    // The window system's activation that follows one the presenter already ran.
    bool skipNextActivation_ = false;
};

}  // namespace nodrava::shell
