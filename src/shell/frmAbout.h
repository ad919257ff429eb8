#pragma once
// The About window: product, version, the maker's web site and support
// address, the credits, and the system information program.

#include <QDialog>

class QLabel;
class QPushButton;

namespace nodrava::shell {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblAboutHeader() const { return lblAboutHeader_; }
    QLabel* lblVersion() const { return lblVersion_; }
    QLabel* lblCpy() const { return lblCpy_; }
    QLabel* lblWebLink() const { return lblWebLink_; }
    QLabel* lblEmailLink() const { return lblEmailLink_; }
    QPushButton* btnAboutOK() const { return btnAboutOK_; }
    QPushButton* btnAboutSysInfo() const { return btnAboutSysInfo_; }
    QPushButton* btnMoreInfo() const { return btnMoreInfo_; }

    // "Special Thanks to the following:" and the menu author's lines, joined
    // by single carriage returns.
    static std::string creditsText();

public slots:
    void btnAboutOK_Click();
    void btnAboutSysInfo_Click();
    void btnMoreInfo_Click();
    void lblEmailLink_Click();
    void lblWebLink_Click();

private:
    void Form_Load();

    QLabel* lblAboutHeader_;
    QLabel* lblVersion_;
    QLabel* lblCpy_;
    QLabel* lblWebLink_;
    QLabel* lblEmailLink_;
    QPushButton* btnAboutOK_;
    QPushButton* btnAboutSysInfo_;
    QPushButton* btnMoreInfo_;
};

}  // namespace nodrava::shell
