#pragma once
// Where each link sits in Project::links, which grows only at its end and loses
// links anywhere. A link keeps the number it was given; its place is that number
// less the links taken out before it (counted in a Fenwick tree), so taking a
// link out renumbers no other link.

#include <vector>

namespace nodrava::host {

class LinkNumbers {
public:
    // Links 0..count-1, numbered as they sit.
    void reset(int count);
    // The number of a link appended at the end.
    int add();
    // Its index in Project::links now.
    int place(int number) const;
    // The link is taken out.
    void remove(int number);

private:
    void grow(int capacity);
    int next_ = 0;
    std::vector<int> tree_;  // 1-based Fenwick tree of removed numbers
    std::vector<char> removed_;
};

}  // namespace nodrava::host
