#pragma once
// The unexpected-error dialog: where a failure happened, the host's status
// text at that moment, and the way to send the report to the maker.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QGroupBox;

namespace nodrava::shell {

class diaError : public QDialog {
    Q_OBJECT
public:
    explicit diaError(QWidget* parent = nullptr);

    void setDetails(const QString& line, const QString& description, const QString& procedure, const QString& module,
                    const QString& statusText);
    // Sending is offered only while the support service is reachable.
    void setSendEnabled(bool enabled);

    // "Line: ...^Error: ...^Procedure: ...^Module/Form: ...^Status: ...^"
    QString reportText() const;

    QLabel* lblReportError() const { return lblReportError_; }
    QLabel* lblLineNumber() const { return lblLineNumber_; }
    QLabel* lblDesc() const { return lblDesc_; }
    QLabel* lblProc() const { return lblProc_; }
    QLabel* lblMod() const { return lblMod_; }
    QLabel* lblStatusText() const { return lblStatusText_; }
    QPushButton* btnSend() const { return btnSend_; }
    QPushButton* btnClose() const { return btnClose_; }

public slots:
    void btnSend_Click();
    void btnClose_Click();

private:
    QLabel* lblReportError_;
    QGroupBox* frame_;
    QLabel* lblLineNumber_;
    QLabel* lblDesc_;
    QLabel* lblProc_;
    QLabel* lblMod_;
    QLabel* lblStatusText_;
    QPushButton* btnSend_;
    QPushButton* btnClose_;
};

}  // namespace nodrava::shell
