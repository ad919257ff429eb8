#include "WindowProbe.h"

#include "shell/Pointer.h"

namespace nodrava::testing {

WindowProbe::WindowProbe()
    : presenter_([this](QDialog& w) {
          SeenWindow s{w.objectName(), w.windowTitle(), {}, shell::twipsGeometry(w), shell::mousePointer()};
          if (auto* info = w.findChild<QLabel*>(QStringLiteral("lblInfo"))) s.text = info->text();
          seen_.push_back(s);
          auto it = answers_.find(w.objectName());
          if (it != answers_.end()) it->second(w);
          else w.close();
      }) {}

WindowProbe::~WindowProbe() = default;

std::vector<QString> WindowProbe::names() const {
    std::vector<QString> out;
    for (const auto& s : seen_) out.push_back(s.name);
    return out;
}

std::vector<QString> WindowProbe::messages() const {
    std::vector<QString> out;
    for (const auto& s : seen_)
        if (s.name == QLatin1String("frmMessage")) out.push_back(s.text);
    return out;
}

void runModal(QDialog& window) { window.exec(); }

void press(QDialog& window, const char* button) {
    auto* b = window.findChild<QPushButton*>(QLatin1String(button));
    if (b) b->click();
}

}  // namespace nodrava::testing
