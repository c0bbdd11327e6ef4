#pragma once
#include <string>

// The look library's selection as the look pane shows it: which look is current and its name.
class LibrarySelection {
public:
    const std::string& GetSelectedLookName() const { return selectedName_; }
    void SetSelected(int category, int index, const std::string& name) {
        category_ = category;
        index_ = index;
        selectedName_ = name;
    }
    // The file of a look; empty when there is none.
    std::string GetLookFileName(int, int) const { return {}; }
    bool FindLookByFile(const std::string&, int& category, int& index) const {
        category = index = -1;
        return false;
    }
    int SelectedCategory() const { return category_; }
    int SelectedIndex() const { return index_; }

private:
    std::string selectedName_;
    int category_ = -1, index_ = -1;
};
