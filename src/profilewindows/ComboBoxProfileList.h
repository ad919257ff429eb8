#pragma once
// A window's cbProfile as the profile routines see it. Filling never fires the
// list's signals; a selection made by LoadProfiles calls onSelect, the same
// handler the window connects to the user's choice.

#include "profiles/ProfileSelection.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <functional>

namespace nodrava::profiles {

class ComboBoxProfileList : public ProfileListControl {
public:
    explicit ComboBoxProfileList(QComboBox& combo, std::function<void(const std::string&)> onSelect = {})
        : combo_(combo), onSelect_(std::move(onSelect)) {}
    void clear() override {
        const QSignalBlocker quiet(combo_);
        combo_.clear();
    }
    void addItem(const std::string& name) override {
        const QSignalBlocker quiet(combo_);
        const int before = combo_.currentIndex();
        combo_.addItem(QString::fromStdString(name));
        combo_.setCurrentIndex(before);  // adding selects nothing
    }
    void selectIndex(int index) override {
        {
            const QSignalBlocker quiet(combo_);
            combo_.setCurrentIndex(index);
        }
        if (onSelect_) onSelect_(text());
    }
    std::string text() const override {
        return combo_.currentIndex() < 0 ? std::string() : combo_.currentText().toStdString();
    }

private:
    QComboBox& combo_;
    std::function<void(const std::string&)> onSelect_;
};

}  // namespace nodrava::profiles
